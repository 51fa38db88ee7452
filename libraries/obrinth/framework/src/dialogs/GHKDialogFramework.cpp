// GHKDialogFramework: the fixed texts and buttons, the place and the answer
// sound.

#include "dialogs/GHKDialogFramework.h"

#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"
#include "media/Channel.h"
#include "dialogs/DialogSound.h"

namespace {

const Color kTextColour(224, 206, 130, 255);
constexpr int kTextWidth = 200;
constexpr int kCentreX = 475;
constexpr int kCentreY = 300;
constexpr int kShowExtra = 200;

} // namespace

GHKDialogFramework::GHKDialogFramework(int kind, ConfigFile* layout, Cast* scene, int id,
                                       DialogAttributes* attributes, const std::string& playerName,
                                       DialogListener* listener, int value)
    : CastMemberDialogResizable(layout, scene, id, attributes, listener, value, true),
      _config(layout),
      _questionText(nullptr),
      _warningLine1(nullptr),
      _warningLine2(nullptr),
      _kind(kind),
      _playerName(playerName)
{
    SetName("GHKDialogFramework");
    // Every kind but the delete confirmation gets the OK button alone, and its question and
    // warning pointers stay null.
    if (kind != kDeletePlayer) {
        _okButton.Load(layout, "okbutton");
        _okButton.AddTo(this, 1, 1);
        return;
    }
    _questionText = AddFixedText("Delete Player " + playerName + "?", 100, 90, 2);
    // The warning is one sentence on two left-aligned lines: the second
    // starts flush with the first, without the blank between them.
    _warningLine1 = AddFixedText("WARNING! All player data will", 20, 130, 1);
    // 25 pixels below the first line and at the same x, which keeps the two flush.
    _warningLine2 = AddFixedText("be lost if player is deleted.", 20, 155, 1);
    _yesButton.Load(layout, "yesbutton");
    _yesButton.AddTo(this, 1, 1);
    _noButton.Load(layout, "nobutton");
    _noButton.AddTo(this, 2, 2);
}

GHKDialogFramework::~GHKDialogFramework()
{
    // The text items go with the dialog; their fonts must outlive them.
    Clear();
    // Has to follow Clear, since the items still use these fonts until then.
    for (Font* font : _fonts)
        ConfigFile::SafeFontDelete(font);
}

DialogItem* GHKDialogFramework::AddFixedText(const std::string& text, int x, int y, int justify)
{
    Font* font = _config->GetFont("background");
    // Kept before the item is made, so the destructor releases the font even when AddText fails.
    // Each text adds its own entry: three for the delete confirmation.
    if (font)
        _fonts.push_back(font);
    DialogItem* item = AddText(" ", x, y, 0, kTextColour, font, justify, kTextWidth);
    if (!item) {
        DebugOut(-1, "%s [background]: no font for the confirmation's texts", _config->GetPath().c_str());
        return nullptr;
    }
    // The item starts as a single blank; the real text and its shadow depth of 1 are set here.
    item->SetTextProperties(text, font, kTextColour, 1);
    return item;
}

bool GHKDialogFramework::Show(int mode, int timeOut, int x, int y, bool stacked)
{
    // Calls the image dialog's Show directly, passing over the resizable class, to hand it
    // kShowExtra. Centring comes afterwards, so the fixed centre wins over the x and y passed in,
    // and it is done whatever Show returns.
    const bool shown = CastMemberDialogImage::Show(mode, timeOut, x, y, stacked, kShowExtra);
    Center();
    return shown;
}

void GHKDialogFramework::Center()
{
    CenterAt(kCentreX, kCentreY, true);
}

void GHKDialogFramework::DialogButtonClicked(int dialogId, int itemId, int how)
{
    (void)dialogId;
    (void)itemId;
    (void)how;
    // Silence must come first; in the other order StopAll would cut off the select sound as well.
    Channel::StopAll();
    DialogSound::Play("AU_DIALOG_SELECT");
}
