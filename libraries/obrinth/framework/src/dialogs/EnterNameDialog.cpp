// EnterNameDialog: the items of the name entry, its checks and messages.

#include "dialogs/EnterNameDialog.h"

#include <cctype>

#include "dialogs/ConfigFileEnterNameDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/PlayerName.h"
#include "foundation/StringUtils.h"
#include "dialogs/DialogSound.h"

namespace {

// Shared by the name input and the location input, so the id alone does not tell them apart.
constexpr int kNameInputId = 6;

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

EnterNameDialog::EnterNameDialog(ConfigFileEnterNameDialog* reader, Cast* scene, int id,
                                 const std::string& initialName, const std::vector<std::string>& namesInUse,
                                 DialogListener* listener)
    : CastMemberDialogResizable(reader, scene, id, nullptr, listener, 0, true),
      _config(reader),
      _nameInput(nullptr),
      _bodyText(nullptr),
      _namesInUse(namesInUse),
      _type(kNameOnly),
      _locationInput(nullptr),
      _locationText(nullptr),
      _infoText(nullptr)
{
    // _type is already kNameOnly here, so SetupDialog stops before the location items and their
    // pointers stay null. The call is virtual, but in a constructor it runs this class's version,
    // not an override.
    SetupDialog(reader, initialName);
    // Clears the hint that SetupDialog has just put on the info line; DoState brings it back after
    // the first message.
    if (_infoText)
        _infoText->SetText("");
}

EnterNameDialog::EnterNameDialog(ConfigFileEnterNameDialog* reader, Cast* scene, int id,
                                 const std::string& initialName, const std::vector<std::string>& namesInUse,
                                 const std::string& location, DialogListener* listener)
    : CastMemberDialogResizable(reader, scene, id, nullptr, listener, 0, true),
      _config(reader),
      _nameInput(nullptr),
      _bodyText(nullptr),
      _namesInUse(namesInUse),
      _type(kNameAndLocation),
      _locationInput(nullptr),
      _locationText(nullptr),
      _infoText(nullptr)
{
    (void)location;
    // SetupDialog reads _type, so the initialiser must have set kNameAndLocation before this call
    // for the location items to be added.
    SetupDialog(reader, initialName);
    if (_infoText)
        _infoText->SetText("");
}

void EnterNameDialog::SetupDialog(ConfigFileEnterNameDialog* reader, const std::string& initialName)
{
    SetName("EnterNameDialog");
    _config = reader;
    _initialName = initialName;
    const ConfigFileEnterNameDialog::InputGroup& in = reader->textInput;
    Color text = in.colour;
    Color back = in.backColour;
    _nameInput = AddTextInput(initialName, in.pos.x, in.pos.y, in.dim.w, in.dim.h, kNameInputId, in.font,
                              text, back, in.limit, true, 0);
    if (_nameInput)
        _nameInput->GetIme(nullptr);

    const ConfigFileEnterNameDialog::TextGroup& body = reader->bodyText;
    _bodyText = AddText("", body.pos.x, body.pos.y, 0, body.colour, body.font, body.justify, body.dim.w);
    // The item is added empty; its words and shadow depth are given here.
    if (_bodyText)
        _bodyText->SetTextProperties(body.text, body.font, body.colour, body.shadowDepth);

    // The number is the name field's length limit from the layout: with a limit of 12 the hint
    // reads enter1, 12, enter2, parted by blanks. It is kept because DoState needs it again after
    // a message.
    _hint = reader->enter1 + " " + std::to_string(in.limit) + " " + reader->enter2;

    const ConfigFileEnterNameDialog::InfoGroup& info = reader->info;
    _infoText = AddText("", info.pos.x, info.pos.y, 0, info.colour, info.font, info.justify, info.width);
    if (_infoText)
        _infoText->SetTextProperties(_hint, info.font, info.colour, info.shadowColour.GetA() != 0 ? 1 : 0);

    // For other kinds the location pointers stay null, which is why the methods that use them test
    // first.
    if (_type != kNameAndLocation)
        return;
    const ConfigFileEnterNameDialog::TextGroup& where = reader->bodyTextLocation;
    _locationText =
        AddText("", where.pos.x, where.pos.y, 0, where.colour, where.font, where.justify, where.dim.w);
    if (_locationText)
        _locationText->SetTextProperties(where.text, where.font, where.colour, where.shadowDepth);
    const ConfigFileEnterNameDialog::InputGroup& loc = reader->textInputLocation;
    Color locText = loc.colour;
    Color locBack = loc.backColour;
    _locationInput = AddTextInput("", loc.pos.x, loc.pos.y, loc.dim.w, loc.dim.h, kNameInputId, loc.font,
                                  locText, locBack, loc.limit, true, 0);
    if (_locationInput)
        _locationInput->GetIme(nullptr);
}

std::string EnterNameDialog::GetTextInputString()
{
    // The text comes back trimmed, while the field itself keeps what was typed. A dialog without
    // the input gives an empty string.
    return _nameInput ? StringUtils::Trim(_nameInput->GetText()) : std::string();
}

void EnterNameDialog::SetTextInputString(const std::string& text)
{
    if (_nameInput)
        _nameInput->SetText(text);
}

std::string EnterNameDialog::GetLocationInputString()
{
    return _locationInput ? StringUtils::Trim(_locationInput->GetText()) : std::string();
}

void EnterNameDialog::ResetName()
{
    // Goes back to the name given at construction, not to the last one accepted.
    SetTextInputString(_initialName);
}

void EnterNameDialog::SetUppercaseOnly(bool on)
{
    if (_nameInput)
        _nameInput->SetUppercaseOnly(on);
}

void EnterNameDialog::ShowMessage(const std::string& message)
{
    // The message takes the hint's place on the info line. The timed state set below leads to
    // DoState, which clears it again.
    if (_infoText)
        _infoText->SetTextProperties(message, _config->info.font, _config->info.colour, 1);
    ChangeState(kMessageState, kMessageMs);
}

bool EnterNameDialog::ValidateCloseDialog(int itemId)
{
    (void)itemId;
    // Blanks typed at either end are no part of the name: " lead" is "lead",
    // and is refused when that name is in use.
    const std::string name = PlayerName::Normalised(GetTextInputString());
    // Compared with the already trimmed text, so the field is rewritten only when Normalised
    // changes more than the blanks at its ends.
    if (name != GetTextInputString())
        SetTextInputString(name);
    // Comes before the other checks, so that a field of blanks is reported as empty and not looked
    // up among the names in use.
    if (name.empty()) {
        ShowMessage(_config->cannotBeEmpty);
        return false;
    }
    for (const std::string& used : _namesInUse) {
        // Both sides are normalised and lowered, so "Lead" in the list refuses "LEAD" as well as
        // "lead".
        if (Lower(PlayerName::Normalised(used)) == Lower(name)) {
            ShowMessage(_config->alreadyInUse);
            return false;
        }
    }
    // The program's own files hold these names: taken, as a listed name is.
    if (PlayerName::IsProgramFileName(Lower(name))) {
        DebugOut(1, "name refused: the program keeps a file of that name");
        ShowMessage(_config->alreadyInUse);
        return false;
    }
    // Every name that enters the system passes the one player-name check.
    if (!PlayerName::IsValid(name)) {
        DebugOut(1, "name refused by the player-name check");
        ShowMessage(_config->cannotBeEmpty);
        return false;
    }
    // Reached only once the name has passed every check; a refused name leaves its input method as
    // it was.
    if (_nameInput)
        _nameInput->ReleaseIme();
    if (_type == kNameAndLocation) {
        const std::string location = _locationInput ? _locationInput->GetText() : std::string();
        // A missing location input reads as empty and is refused here, so the call on
        // _locationInput after this check never meets a null pointer.
        if (location.empty()) {
            ShowMessage(ConfigFile::GetString("CannotBeEmpty2"));
            return false;
        }
        _locationInput->ReleaseIme();
    }
    return true;
}

void EnterNameDialog::DoState(int state)
{
    // The base class handles every state first; only the end of a message needs more work here.
    CastMemberDialogResizable::DoState(state);
    if (state != kMessageState)
        return;
    if (_infoText) {
        _infoText->SetTextProperties(_hint, _config->info.font, _config->info.colour, 1);
        // The name-and-location kind gets a blank info line after a message instead of the name's
        // length hint.
        if (_type == kNameAndLocation)
            _infoText->SetText(" ");
    }
    // Leaves the message state, so the hint is not set again until another message has been shown.
    ChangeState(1);
}

bool EnterNameDialog::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric)
{
    // The click sounds before the base class sees the key, so it is heard whether or not the key
    // changes the text.
    if (_config && _config->playClick)
        DialogSound::Play("AU_KEY_CLICK");
    return CastMemberDialogResizable::KeyDown(key, mod, unicode, alphaNumeric);
}
