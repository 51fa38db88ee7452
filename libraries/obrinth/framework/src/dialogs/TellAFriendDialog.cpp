// TellAFriendDialog: the items and the address check.

#include "dialogs/TellAFriendDialog.h"

#include "dialogs/ConfigFileTellAFriendDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/MultiType.h"
#include "foundation/StringUtils.h"

// Null goes to the base class in the place where RulesDialog hands over its attributes.
// SetupDialog is virtual, but called from here it runs this class's version.
TellAFriendDialog::TellAFriendDialog(ConfigFileTellAFriendDialog* reader, Cast* scene, int id,
                                     DialogListener* listener)
    : CastMemberDialogResizable(reader, scene, id, nullptr, listener, 0, true),
      _cfg(reader),
      _fromInput(nullptr),
      _toInput(nullptr),
      _titleItem(nullptr),
      _fromLabel(nullptr),
      _toLabel(nullptr)
{
    SetupDialog(reader);
}

// Keeps the reader because CheckEMail later takes the not-valid text from it. A further call would
// overwrite the item pointers that the getters hand out.
void TellAFriendDialog::SetupDialog(ConfigFileTellAFriendDialog* reader)
{
    SetName("TellAFriendDialog");
    _cfg = reader;
    // Both labels share the shadow and justification of the first label's group. A shadow colour
    // with any nonzero alpha counts as depth 1, alpha 0 as no shadow.
    const int labelShadow = reader->info.shadowColour.GetA() != 0 ? 1 : 0;
    const int labelJustify = MultiType::ToInt(reader->Value("info", "justify", 1.0));

    Color text = reader->textInput.colour;
    Color back = reader->textInput.backColour;
    _fromInput = AddTextInput("", reader->textInput.pos.x, reader->textInput.pos.y, reader->textInput.dim.w,
                              reader->textInput.dim.h, kFromId, reader->textInput.font, text, back,
                              reader->textInput.limit, false, 0);
    Color text2 = reader->textInput2.colour;
    Color back2 = reader->textInput2.backColour;
    _toInput = AddTextInput("", reader->textInput2.pos.x, reader->textInput2.pos.y, reader->textInput2.dim.w,
                            reader->textInput2.dim.h, kToId, reader->textInput2.font, text2, back2,
                            reader->textInput2.limit, false, 0);

    const DialogTextGroup& body = reader->bodyText;
    // The title and both labels start as a single blank and get their real text from
    // SetTextProperties, together with the shadow depth.
    _titleItem = AddText(" ", body.pos.x, body.pos.y, 0, body.colour, body.font, body.justify, body.dim.w);
    if (_titleItem)
        _titleItem->SetTextProperties(reader->title, body.font, body.colour, body.shadowDepth);
    const DialogLabelGroup& from = reader->info;
    _fromLabel = AddText(" ", from.pos.x, from.pos.y, 0, from.colour, from.font, labelJustify, from.width);
    if (_fromLabel)
        _fromLabel->SetTextProperties(reader->from, from.font, from.colour, labelShadow);
    const DialogLabelGroup& to = reader->info2;
    _toLabel = AddText(" ", to.pos.x, to.pos.y, 0, to.colour, to.font, labelJustify, to.width);
    if (_toLabel)
        _toLabel->SetTextProperties(reader->to, to.font, to.colour, labelShadow);
}

std::string TellAFriendDialog::GetFrom()
{
    // Blanks around the typed address are trimmed, and a missing input reads as an empty address.
    return _fromInput ? StringUtils::Trim(_fromInput->GetText()) : "";
}
std::string TellAFriendDialog::GetTo()
{
    return _toInput ? StringUtils::Trim(_toInput->GetText()) : "";
}

bool TellAFriendDialog::CheckEMail()
{
    const std::string address = GetTo();
    const bool accepted = !address.empty() && address.find('@', 1) != std::string::npos &&
                          address.find('.') != std::string::npos;
    // The message replaces the label's own text, and a later successful check does not put that
    // text back.
    if (!accepted && _toLabel)
        _toLabel->SetText(_cfg->notValid);
    return accepted;
}

bool TellAFriendDialog::ValidateCloseDialog(int itemId)
{
    (void)itemId;
    // Closing is allowed for every item and does not depend on CheckEMail.
    return true;
}
