// CastMemberDialog: construction, the skin, showing and the automatic size,
// centring, closing and who is told what, fades and the dialog's own script.

#include "dialogs/CastMemberDialog.h"

#include "foundation/FatalAssert.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "dialogs/ControlButton.h"
#include "dialogs/DialogAttributes.h"
#include "dialogs/DialogItem.h"
#include "foundation/StringUtils.h"
#include "media/Canvas.h"
#include "media/CueCodes.h"
#include "media/Font.h"
#include "media/Image.h"
#include "media/SDL_VideoWrapper.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "scene/CastHost.h"
#include "scene/GameTime.h"

namespace {

// Takes a dialog from construction through showing to closing. Show prepares the state, adds the
// standard buttons, measures the items, creates the canvas, attaches the dialog to the scene, then
// places it and starts any fade. DetachDialog ends a showing, either at once or through a fade
// whose final cue comes back to Cue and empties the scene's slot. Meanwhile DoState runs a small
// timed script for the time-out and the flash of the Enter item. Role pointers such as _okButton
// only alias entries of _items, so item removal has to clear them as well.
constexpr int kMaxFadeMs = 5000;
constexpr int kMaxBorderWidth = 10;
constexpr int kMaxAutoWidth = 800;
constexpr int kMaxAutoHeight = 600;
constexpr int kFlashOnMs = 130;
constexpr int kDimMs = 100;

// Limits the width to 0..kMaxBorderWidth: 14 becomes 10 and -3 becomes 0.
int ClampBorder(int width)
{
    return std::min(std::max(width, 0), kMaxBorderWidth);
}

// The game clock of the framework's primary manager; 0 without one.
unsigned int DefaultClockNow(CastMember* member)
{
    AnimationManager* manager = member->GetDefaultAnimationManager();
    if (!manager || !manager->GetGameTime())
        return 0;
    return manager->GetGameTime()->Time();
}

} // namespace

// Shared by all dialogs: SetCenterOffset writes the pair and Center adds it to the middle
// position.
int CastMemberDialog::_centerOffsetX = 0;
int CastMemberDialog::_centerOffsetY = 0;
bool CastMemberDialog::s_bAlphaDialogBackgrounds_ = false;

CastMemberDialog::CastMemberDialog(Cast* scene, int id, DialogAttributes* attributes,
                                   DialogListener* listener)
    : DialogSprite(scene, 200, 200, 1),
      _initializing(true),
      _canvas(nullptr),
      _listener(nullptr),
      _attributes(nullptr),
      _foreColor(255, 255, 255, 255),
      _shadowColor(0, 0, 0, 255),
      _borderColor(255, 255, 255, 255),
      _innerBorderColor(0, 0, 0, 255),
      _textFont(nullptr),
      _textColor(255, 255, 255, 255),
      _shadowDepth(0),
      _textShadowColor(0, 0, 0, 255),
      _titleFont(nullptr),
      _titleColor(255, 255, 255, 255),
      _titleShadowDepth(0),
      _titleShadowColor(0, 0, 0, 255),
      _backImage(nullptr),
      _okImage(nullptr),
      _cancelImage(nullptr),
      _iconImage(nullptr),
      _checkBoxImage(nullptr),
      _radioImage(nullptr),
      _radioSetting(0),
      _timeOut(0),
      _modeless(false),
      _pressedItem(nullptr),
      _okButton(nullptr),
      _cancelButton(nullptr),
      _focusedInput(nullptr),
      _caretTime(0),
      _caretOn(false),
      _enterKeyItem(nullptr),
      _escKeyItem(nullptr),
      _upArrowItem(nullptr),
      _downArrowItem(nullptr),
      _sliderItem(nullptr),
      _listBoxItem(nullptr),
      _upArrowShown(false),
      _downArrowShown(false),
      _sliderShown(false),
      _borderWidth(1),
      _shown(false),
      _mode(0),
      _buttonRow(false),
      _fadeInAlpha(255),
      _fadeInTime(0),
      _fadeOutTime(1),
      _defaultFadeOutTime(0),
      _fadingToDetach(false),
      _savedModeless(false),
      _needsFullUpdate(true),
      _savedAlpha(255),
      _dimmedAlpha(191),
      _overlayImage(nullptr),
      _hasOverlay(false),
      _moveOnShowPending(false),
      _moveOnShowTime(0),
      _disposeOnOutsideClick(false),
      _exitOnAnyClick(false),
      _creationTime(0),
      _firstFadeIn(true),
      _sortControls(true),
      _detaching(false),
      _useScaledRect(true)
{
    // Taken before the rest of the set-up, so that the first FadeIn can measure how long building
    // the dialog took. The virtual calls below reach the versions of this class, not a derived
    // dialog's overrides, because the derived part does not exist yet.
    _creationTime = DefaultClockNow(this);
    SetName("Dialog");
    SetPauseable(false);
    Init();
    SetID(id);
    SetListener(listener);
    SetAttributes(attributes);
    AllowInput(true);
    AllowKeystrokes(true);
    // The host decides whether dialogs can be dragged; without a scene or a host, dragging is on.
    CastHost* host = scene ? scene->GetHost() : nullptr;
    AllowDragging(host ? host->CastDefaultDialogDragging() : true);
    // The script starts in state 0 in the first frame in a scene.
    ChangeState(0, 1);
}

CastMemberDialog::~CastMemberDialog()
{
    Clear();
    // The scenes' slots are plain pointers; a dialog deleted while it still
    // sits in one (even of a scene it has left) must not leave it dangling.
    Cast::ForgetDialogEverywhere(this);
}

int CastMemberDialog::GetClassMemberType()
{
    return kTypeDialog;
}
bool CastMemberDialog::IsADialog()
{
    return true;
}

// Resets flags and role pointers but deletes nothing: the items stay in _items, which still owns
// them.
void CastMemberDialog::Init()
{
    _moveOnShowPending = false;
    _shown = false;
    _buttonRow = false;
    _modeless = false;
    _savedModeless = false;
    _hasOverlay = false;
    _disposeOnOutsideClick = false;
    _caretOn = false;
    _upArrowShown = _downArrowShown = _sliderShown = false;
    _okButton = _cancelButton = _pressedItem = nullptr;
    _overlayImage = nullptr;
    _enterKeyItem = _escKeyItem = _upArrowItem = _downArrowItem = _sliderItem = _listBoxItem = nullptr;
    _rect.Set(0, 0, 0, 0);
    _caretTime = 0;
    _needsFullUpdate = true;
    _moveOnShowOffset = FrPoint(0, 0);
    _moveOnShowTime = 0;
    _fadeInAlpha = 255;
    _useScaledRect = true;
}

// ---- skin and look ----

void CastMemberDialog::SetKeyEquivalentsFromConfig()
{
    // A later button overwrites an earlier one, so if two controls claim the same key, the last in
    // _controls gets it. The kind is tested before the cast to ControlButton, and controls without
    // an item are passed over.
    for (Control* control : _controls) {
        if (control->GetKind() != CONTROL_BUTTON || !control->GetItem())
            continue;
        ControlButton* button = static_cast<ControlButton*>(control);
        if (button->IsEsc())
            SetEscKeyItem(button->GetItem());
        if (button->IsEnter())
            SetEnterKeyItem(button->GetItem());
    }
}

Control* CastMemberDialog::GetBackgroundControl()
{
    for (Control* control : _controls)
        if (control->GetKind() == CONTROL_BACKGROUND)
            return control;
    return nullptr;
}

void CastMemberDialog::SetTransparency(Image* image)
{
    if (image)
        image->UseTransparency(true, false);
}

void CastMemberDialog::Clear()
{
    // These two lists only alias entries of _items, so they are emptied without deleting; the
    // items themselves are freed once, further down.
    _buttons.clear();
    _textInputs.clear();
    for (Control* control : _controls)
        delete control;
    _controls.clear();
    ++_controlsChanged;
    for (ButtonInfo* info : _buttonInfos)
        delete info;
    _buttonInfos.clear();
    for (DialogItem* item : _items)
        delete item;
    _items.clear();
    delete _canvas;
    _canvas = nullptr;
    // The map describes the pixels of the canvas just deleted, so its kept answers must go too.
    _opacity.ForgetAll();
    // Nothing may point at a deleted item afterwards.
    _pressedItem = _focusedInput = _okButton = _cancelButton = nullptr;
    _enterKeyItem = _escKeyItem = _upArrowItem = _downArrowItem = _sliderItem = _listBoxItem = nullptr;
    _upArrowShown = _downArrowShown = _sliderShown = false;
}

void CastMemberDialog::SetListener(DialogListener* listener)
{
    // The dialog's own operations are already called first for each event. Storing the dialog as
    // its own listener would deliver every event to it twice, so that case is stored as null.
    _listener = listener == static_cast<DialogListener*>(this) ? nullptr : listener;
}

void CastMemberDialog::SetAttributes(DialogAttributes* attributes)
{
    // A null skin leaves the present look unchanged.
    if (!attributes)
        return;
    _attributes = attributes;
    _foreColor = attributes->GetColor(0);
    _shadowColor = attributes->GetColor(1);
    _borderColor = attributes->GetColor(2);
    _innerBorderColor = attributes->GetColor(3);
    _borderWidth = ClampBorder(attributes->GetBorderWidth());
    _textFont = attributes->GetTextFont();
    _titleFont = attributes->GetTitleFont();
    _shadowDepth = attributes->GetShadowDepth();
    _backImage = attributes->GetImage(DialogAttributes::kBackImage);
    // Goes through the setter rather than the fields, so that standard buttons which already exist
    // change their pictures too.
    SetButtonImages(attributes->GetImage(DialogAttributes::kOkImage),
                    attributes->GetImage(DialogAttributes::kCancelImage));
    _checkBoxImage = attributes->GetImage(DialogAttributes::kCheckBoxImage);
    _radioImage = attributes->GetImage(DialogAttributes::kRadioImage);
    _iconImage = attributes->GetImage(DialogAttributes::kIconImage);
    SetTransparency(_checkBoxImage);
    SetTransparency(_radioImage);
    SetTransparency(_iconImage);
    Repaint();
}

void CastMemberDialog::SetButtonImages(Image* ok, Image* cancel)
{
    _okImage = ok;
    _cancelImage = cancel;
    SetTransparency(ok);
    SetTransparency(cancel);
    if (_okButton)
        _okButton->SetImage(ok);
    if (_cancelButton)
        _cancelButton->SetImage(cancel);
    Repaint();
}

void CastMemberDialog::SetBackImage(Image* image)
{
    _backImage = image;
    UpdateBackground();
    RepaintAll(nullptr);
}

void CastMemberDialog::SetOverlayImage(Image* image, int x, int y)
{
    _overlayImage = image;
    // A coordinate of zero or less keeps its earlier value: (0, 40) changes only y.
    if (x > 0)
        _overlayPos.x = x;
    if (y > 0)
        _overlayPos.y = y;
    _hasOverlay = true;
    _needsFullUpdate = true;
}

Color CastMemberDialog::GetForeColor()
{
    return _foreColor;
}
int CastMemberDialog::GetFontSize()
{
    return _textFont ? _textFont->GetH() : 0;
}

DialogItem* CastMemberDialog::GetItemByID(int id)
{
    // Several items can share an id, as the radio buttons of one group do; the first in list order
    // is returned.
    for (DialogItem* item : _items)
        if (item->GetID() == id)
            return item;
    return nullptr;
}

DialogItem* CastMemberDialog::GetActiveRadioItem(int id)
{
    // Radio buttons of a group share the id and differ in sub id. The search stops at the first
    // one that is on, and null means that none is. An item of another type met under this id
    // before that point trips the assertion.
    for (DialogItem* item : _items) {
        if (item->GetID() != id)
            continue;
        FATAL_ASSERT(item->GetType() == DIALOGITEM_RADIO, "item->GetType() == DIALOGITEM_RADIO", "");
        if (item->GetState())
            return item;
    }
    return nullptr;
}

int CastMemberDialog::GetActiveRadioItemSubID(int id)
{
    DialogItem* item = GetActiveRadioItem(id);
    // -1 stands for "none selected", so a radio button should not use -1 as its own sub id.
    return item ? item->GetSubID() : -1;
}

// ---- showing ----

bool CastMemberDialog::PreShow()
{
    Cast* scene = GetCast();
    if (!scene)
        return false;
    // A dialog shown again while it still holds the slot is taken out first, so that the new
    // showing attaches it afresh.
    if (scene->GetDialog() == this)
        scene->AttachDialog(nullptr, false, false);
    SetAlpha(255);
    // Cue sets the current fade-out time to 0 when a closing fade ends; the default brings back
    // the configured time for this showing.
    _fadeOutTime = _defaultFadeOutTime;
    _modeless = _savedModeless;
    AllowInput(true);
    // While this flag is set, the fade methods return without doing anything, so leaving it on
    // would block the fade-in of the next showing.
    _fadingToDetach = false;
    _fadingIn = _fadingOut = false;
    // Lets AutoSize reserve the button row again; with the flag still set, it would leave out the
    // row's height.
    _buttonRow = false;
    return true;
}

bool CastMemberDialog::Show(int mode, int timeOut, int x, int y, bool stacked)
{
    const bool prepared = PreShow();
    // If the dialog is already shown, the call returns true after PreShow's resets: the mode,
    // time-out, position and buttons stay as they were.
    if (!prepared || _shown)
        return prepared;
    _mode = mode;
    _timeOut = timeOut;
    // The only button has id 1, the id for which ProcessDialogClosing commits the item values,
    // although it is kept in _cancelButton.
    if (mode == 2) {
        _cancelButton = AddButton(_okImage, -1, -1, 1, 1);
        SetEscKeyItem(_cancelButton);
    } else if (mode != 0) {
        // The -1 positions are placeholders, since AutoSize places the buttons.
        _cancelButton = AddButton(_cancelImage, -1, -1, 2, 2);
        _okButton = AddButton(_okImage, -1, -1, 1, 1);
    }
    // Has to come before the canvas is created, because the canvas takes the size found here. An
    // existing canvas is kept.
    AutoSize();
    if (!_canvas)
        _canvas = CreateCanvas(GetW(), GetH());
    InitCanvas();
    bool result = false;
    if (AttachDialog(stacked)) {
        if (stacked)
            SetPriority(-1, true);
        // Moves the dialog to the manager's current scene if there is one; otherwise it keeps its
        // own.
        if (GetAnimationManager())
            SetCast(GetAnimationManager()->GetCast() ? GetAnimationManager()->GetCast() : GetCast());
        if (x == -1 && y == -1)
            Center();
        else
            Move(x, y, false);
        _shown = true;
        // With a fade, the alpha starts at 0 and rises to _fadeInAlpha. Without one, the dialog
        // appears at 255 and _fadeInAlpha is not used.
        if (_fadeInTime > 0) {
            SetAlpha(0);
            FadeIn(_fadeInAlpha, static_cast<unsigned int>(_fadeInTime), nullptr);
        } else {
            SetAlpha(255);
        }
        // Only the fade-in of the first showing waits for the time the dialog
        // took to be built; a later fade (the dimming after an outside press)
        // must not wait for the dialog's age.
        _firstFadeIn = false;
        result = CastMember::Show() != nullptr;
    }
    _moveOnShowPending = true;
    _initializing = false;
    return result;
}

// Works in two passes. The first finds the furthest right and bottom edges of the items and
// reserves one row for buttons. The second widens the dialog for the buttons where needed and
// places them from right to left in list order. Button positions given earlier are overwritten.
void CastMemberDialog::AutoSize()
{
    int w = 0;
    int h = 0;
    for (DialogItem* item : _items) {
        int iw = 0;
        int ih = 0;
        if (!item->GetText().empty() && item->GetFont()) {
            const Dimension d = item->GetFont()->TextDim(item->GetText());
            // A text with an image gets 17 extra pixels of width. At x = 30, a text 120 wide with
            // an image takes 137 and reaches 167.
            iw = d.w + (item->GetImage() ? 17 : 0);
            ih = d.h;
        } else if (item->GetType() == DIALOGITEM_TEXTINPUT || item->GetType() == DIALOGITEM_LISTBOX) {
            iw = item->GetBoxDim().w;
            ih = item->GetBoxDim().h;
        } else if (item->GetType() == DIALOGITEM_BUTTON) {
            // Only the first button adds height, on top of what the items before it need: with
            // text down to 100 and a button 24 high, h becomes 100 + 24 + 17 = 141. Items after it
            // raise h only if they reach lower than that.
            if (!_buttonRow) {
                h += item->GetFrameHeight() + 17;
                _buttonRow = true;
            }
        } else if (item->GetType() == DIALOGITEM_TEXT) {
            // A text emptied after it was added takes no room.
        } else {
            iw = item->GetFrameWidth();
            ih = item->GetFrameHeight();
        }
        w = std::max(w, item->GetX() + iw);
        h = std::max(h, item->GetY() + ih);
    }
    // The caps apply before the margin is added, so a dialog of full width comes out 820 wide
    // rather than 800.
    w = std::min(w, kMaxAutoWidth);
    h = std::min(h, kMaxAutoHeight);
    w += 20;
    if (_buttonRow) {
        DialogItem* first = nullptr;
        int prevX = 0;
        for (DialogItem* item : _items) {
            if (item->GetType() != DIALOGITEM_BUTTON)
                continue;
            const int fw = item->GetFrameWidth();
            const int fh = item->GetFrameHeight();
            w = std::max(w, fw + 14);
            w = std::max(w, 2 * fw + 21);
            if (!first) {
                first = item;
                // The first button ends 15 pixels from the right edge and each further one sits 7
                // pixels to the left of the last. With w = 300 and buttons 80 wide, the positions
                // are 205 and 118.
                prevX = w - fw - 15;
                item->_x = prevX;
                // The button's lower edge lies on the dialog's height. In a dialog 141 high, a
                // button 24 high starts at 117, which leaves the 17 pixels reserved in the first
                // pass above it.
                item->_y = h - fh;
            } else {
                prevX = prevX - fw - 7;
                item->_x = prevX;
                // Later buttons line up with the top of the first one, whatever their own height.
                item->_y = first->_y;
            }
        }
    }
    SetDimensions(w, h);
}

bool CastMemberDialog::ValidateText(DialogItem* item)
{
    return item && !item->GetText().empty() && item->GetFont();
}

void CastMemberDialog::Center()
{
    // Before the dialog is attached it may have no manager of its own, so the default one serves
    // instead. With neither, the dialog stays where it is.
    AnimationManager* manager = GetAnimationManager();
    if (!manager)
        manager = GetDefaultAnimationManager();
    if (!manager)
        return;
    const int sw = manager->GetW();
    const int sh = manager->GetH();
    const int w = GetW();
    const int h = GetH();
    // The offset is added before the limits, so it cannot push a dialog that fits off the screen:
    // on a screen 800 wide, a dialog 300 wide with offset 300 gives 550 and is pulled back to 500.
    // If the dialog is wider than the screen, the right limit wins and x goes negative: a width of
    // 820 gives -20.
    int x = std::max((sw - w) / 2 + _centerOffsetX, 0);
    if (x + w >= sw)
        x = sw - w;
    int y = std::max((sh - h) / 2 + _centerOffsetY, 0);
    if (y + h >= sh)
        y = sh - h;
    // This shift follows the clamping, so the limits above hold for the unshifted position.
    if (SDL_VideoWrapper::IsWideScreen()) {
        x -= SDL_VideoWrapper::GetOffsetX();
        y -= SDL_VideoWrapper::GetOffsetY();
    }
    Move(x, y, false);
}

void CastMemberDialog::PinAdjust(int margin, int extraTop, int extraBottom)
{
    PinAdjust(margin, margin, margin, margin, extraTop, extraBottom);
}

void CastMemberDialog::PinAdjust(int left, int right, int top, int bottom, int extraTop, int extraBottom)
{
    for (DialogItem* item : _items)
        item->PinAdjust(left, right, top, bottom, extraTop, extraBottom);
}

// ---- attaching and closing ----

bool CastMemberDialog::AttachDialog(bool stacked)
{
    Cast* scene = GetCast();
    if (!scene)
        return false;
    // Cleared before the scene receives the dialog, so that IsDetaching already answers false
    // during the attachment.
    _detaching = false;
    return scene->AttachDialog(this, _modeless, stacked);
}

bool CastMemberDialog::DetachDialog()
{
    // Input stops first, so that presses and keys cannot act on a dialog that is fading out.
    AllowInput(false);
    _detaching = true;
    // Kept because PreShow restores the mode from here for the next showing.
    _savedModeless = _modeless;
    for (DialogItem* item : _items)
        if (item->GetTooltipCfg() && item->GetTooltip())
            item->GetTooltip()->Hide();
    Repaint();
    // Without a fade time the slot is emptied here and the scene's answer returned. Otherwise true
    // means only that the closing fade is under way.
    if (_fadeOutTime < 1) {
        Cast* scene = GetCast();
        return scene ? scene->AttachDialog(nullptr, false, false) : false;
    }
    FadeOut(0, static_cast<unsigned int>(_fadeOutTime), this);
    // Set after the FadeOut call, because FadeOut refuses to start while the flag is on. From here
    // on no other fade can replace the closing one, and a second DetachDialog does not restart it.
    _fadingToDetach = true;
    return true;
}

void CastMemberDialog::Detach()
{
    // The dialog's own operation runs before the listener's. The listener is then dropped, so a
    // dialog used again needs a new SetListener call to report outside itself.
    DialogDetached(GetID());
    if (_listener)
        _listener->DialogDetached(GetID());
    _listener = nullptr;
}

void CastMemberDialog::Cue(CastMember* member, int code, int value)
{
    (void)member;
    (void)value;
    // Only a finished fade that ended at alpha 0 closes the dialog. The script's dimming stops at
    // _dimmedAlpha and so does not count.
    if (code != kCueAlphaFadeEnded || GetAlpha() != 0)
        return;
    // From here on another DetachDialog would finish at once instead of starting a second fade;
    // PreShow restores the time.
    _fadeOutTime = 0;
    _fadingToDetach = false;
    Cast* scene = GetCast();
    // The slot is emptied only if it still holds this dialog, so that a different one attached in
    // the meantime stays. The scene pointer was read beforehand because SetCast(nullptr) below
    // cuts the link.
    if (scene && scene->GetDialog() == this)
        scene->AttachDialog(nullptr, false, false);
    // Show does its work only when this is false, so clearing it allows the dialog to be shown
    // again.
    _shown = false;
    SetCast(nullptr);
}

// The listener comes as a parameter because closing may already have run Detach, which sets
// _listener to null. The two codes let the dialog and the listener be told of the same click with
// different values.
void CastMemberDialog::ReportClosingClick(DialogListener* listener, int itemId, int howToDialog,
                                          int howToListener)
{
    DialogButtonClicked(GetID(), itemId, howToDialog);
    if (listener)
        listener->DialogButtonClicked(GetID(), itemId, howToListener);
}

// Decides whether a button may close the dialog and settles the item values: id 1 commits them, id
// 2 rolls them back, and other ids close without doing either. False keeps the dialog open.
bool CastMemberDialog::ProcessDialogClosing(DialogItem* item, int button)
{
    (void)button;
    if (!item)
        return true;
    if (item->GetID() == 1) {
        // Asked before anything is committed or reported, so a refusal leaves the committed states
        // unchanged and the listener uninformed.
        if (!ValidateCloseDialog(1))
            return false;
        for (DialogItem* each : _items) {
            if (each->GetType() == DIALOGITEM_CHECKBOX || each->GetType() == DIALOGITEM_RADIO) {
                // The committed state is what id 2 returns to later, so a box accepted as on comes
                // back on if it is switched off and then cancelled in a later showing.
                each->SetCommittedState(each->GetState());
                DialogItemSet(GetID(), each->GetID(), each->GetSubID(), each->GetState());
                if (_listener)
                    _listener->DialogItemSet(GetID(), each->GetID(), each->GetSubID(), each->GetState());
            } else if (each->GetType() == DIALOGITEM_TEXTINPUT) {
                // Only the reported copy is trimmed; the item keeps its text as typed.
                const std::string text = StringUtils::Trim(each->GetText());
                DialogItemSet(GetID(), each->GetID(), each->GetSubID(), text);
                if (_listener)
                    _listener->DialogItemSet(GetID(), each->GetID(), each->GetSubID(), text);
            }
        }
    }
    if (item->GetID() == 2) {
        // Check boxes and radio buttons return to their last committed state, and nothing is
        // reported for them. Typed text is not restored; the inputs only release the IME.
        for (DialogItem* each : _items) {
            each->ReleaseIme();
            if (each->GetType() == DIALOGITEM_CHECKBOX || each->GetType() == DIALOGITEM_RADIO)
                each->SetState(each->GetCommittedState());
        }
    }
    return true;
}

// Accepts every close. A derived dialog returns false to keep itself open, for example when an
// input is not acceptable.
bool CastMemberDialog::ValidateCloseDialog(int itemId)
{
    (void)itemId;
    return true;
}

void CastMemberDialog::SliderSet(int itemId, int value)
{
    // The slider position travels in the sub id argument, and the state is a fixed false.
    DialogItemSet(GetID(), itemId, value, false);
    if (_listener)
        _listener->DialogItemSet(GetID(), itemId, value, false);
}

// Reports the new state at once but does not commit it, so closing with id 2 still puts the box
// back, without a second report.
void CastMemberDialog::ImmediateAction(DialogItem* item)
{
    DialogItemSet(GetID(), item->GetID(), item->GetSubID(), item->GetState());
    if (_listener)
        _listener->DialogItemSet(GetID(), item->GetID(), item->GetSubID(), item->GetState());
}

void CastMemberDialog::ForgetItem(DialogItem* item)
{
    _buttons.remove(item);
    _textInputs.remove(item);
    // Every role pointer to an item belongs in this table; one left out would dangle after
    // RemoveElementFromItems. One item can hold several roles, such as OK button and Enter item,
    // so the loop goes on after a match.
    DialogItem** refs[] = {&_pressedItem, &_okButton,    &_cancelButton,  &_focusedInput, &_enterKeyItem,
                           &_escKeyItem,  &_upArrowItem, &_downArrowItem, &_sliderItem,   &_listBoxItem};
    for (DialogItem** ref : refs)
        if (*ref == item)
            *ref = nullptr;
}

// Deletes the OK button and leaves the cancel button in place. The remaining items are not laid
// out again. Does nothing if there is no OK button.
void CastMemberDialog::ChangeToOKButton()
{
    if (!_okButton)
        return;
    DialogItem* ok = _okButton;
    RemoveElementFromButtons(ok);
    RemoveElementFromItems(ok);
    _okButton = nullptr;
    Repaint();
}

void CastMemberDialog::RemoveElementFromItems(DialogItem* item)
{
    // An item that is not in this dialog is ignored and not deleted. Otherwise it leaves the list
    // and all role pointers before it is freed, and the caller's pointer is invalid afterwards.
    auto it = std::find(_items.begin(), _items.end(), item);
    if (it == _items.end())
        return;
    _items.erase(it);
    ForgetItem(item);
    delete item;
}

void CastMemberDialog::RemoveElementFromButtons(DialogItem* item)
{
    // Only the alias goes; the item is still owned by _items and lives on.
    _buttons.remove(item);
}

void CastMemberDialog::SetModeless(bool modeless)
{
    _modeless = modeless;
}
bool CastMemberDialog::IsModeless()
{
    return _modeless;
}

// ---- fades ----

void CastMemberDialog::SetFadeInTime(int ms)
{
    // Limits the time to 0..5000 ms, so 8000 becomes 5000. Exactly 0 also cancels the allowance
    // for build time in the first fade.
    _fadeInTime = std::min(std::max(ms, 0), kMaxFadeMs);
    if (ms == 0)
        _firstFadeIn = false;
}

void CastMemberDialog::SetFadeOutTime(int ms)
{
    // Both values are set, because PreShow overwrites the current one with the default.
    _fadeOutTime = _defaultFadeOutTime = std::min(std::max(ms, 0), kMaxFadeMs);
}

CastMember* CastMemberDialog::FadeIn(int alpha, unsigned int ms, CueListener* listener)
{
    // A closing fade must not be interrupted, or the cue that empties the slot might not come. The
    // dialog is returned as usual, so the caller cannot tell that the fade was refused.
    if (_fadingToDetach)
        return this;
    CastMember::FadeIn(alpha, ms, listener);
    if (_firstFadeIn) {
        // The first fade starts late by the time the dialog took to be built.
        const unsigned int now = DefaultClockNow(this);
        // A dialog created at 1000 that first fades in at 1400 gets 400 ms added to its fade
        // start, so the build time does not use up the fade. A creation time of 0 means that no
        // clock was available or that the time was already used.
        if (_creationTime != 0 && now > _creationTime)
            _fadeStart += now - _creationTime;
        _firstFadeIn = false;
    }
    _creationTime = 0;
    return this;
}

CastMember* CastMemberDialog::FadeOut(int alpha, unsigned int ms, CueListener* listener)
{
    if (_fadingToDetach)
        return this;
    return CastMember::FadeOut(alpha, ms, listener);
}

CastMember* CastMemberDialog::FadeShow(int alpha, unsigned int ms, CueListener* listener)
{
    if (_fadingToDetach)
        return this;
    return CastMember::FadeShow(alpha, ms, listener);
}

CastMember* CastMemberDialog::FadeHide(unsigned int ms, CueListener* listener)
{
    if (_fadingToDetach)
        return this;
    return CastMember::FadeHide(ms, listener);
}

// ---- priority and the script ----

CastMember* CastMemberDialog::SetPriority(int priority, bool allowBelowOne)
{
    (void)allowBelowOne;
    // The old priority is saved before it is overwritten. The new one is floored at -1 whatever
    // allowBelowOne says.
    SetPrevPri(GetPriority());
    _priority = std::max(priority, -1);
    Cast* scene = GetCast();
    // A visible dialog is taken out of its scene and added again, so that the scene can place it
    // by the new priority. Otherwise only the number changes.
    if (scene && IsVisible()) {
        scene->Remove(this, false);
        scene->Add(this);
    }
    Repaint();
    return this;
}

void CastMemberDialog::DoState(int state)
{
    // Worked out afresh in each call, since the Enter item can be removed between two states. The
    // lambda below does not test the item for null, so each use of it checks _enterKeyItem first.
    const bool buttonEnter = _enterKeyItem && _enterKeyItem->GetType() == DIALOGITEM_BUTTON;
    // The Enter item's flash: "on" forces the hover frame of a button, or
    // hides any other item.
    auto flash = [this, buttonEnter](bool on) {
        if (buttonEnter)
            _enterKeyItem->SwapImages(on, true);
        else
            _enterKeyItem->SetVisible(!on);
    };
    switch (state) {
    case 0:
        // The first second of the time-out passes here, which is why state 1 waits only for the
        // rest.
        ChangeState(1, 1000);
        break;
    case 1:
        // A time-out of 5000 waits 4000 more after the first second. Values from 1 to 1000 end
        // right away, so no time-out is shorter than about a second. With 0 or less the state
        // repeats every 125 ms, so a later SetTimeOut still takes effect.
        if (_timeOut > 1000)
            ChangeState(2, _timeOut - 1000);
        else if (_timeOut >= 1)
            ChangeState(2, 1);
        else
            ChangeState(1, 125);
        break;
    case 2:
        // Reported before DetachDialog, because the detachment can make the dialog forget its
        // listener. No next state is set, so the countdown does not run again.
        DialogTimesUp(GetID());
        if (_listener)
            _listener->DialogTimesUp(GetID());
        DetachDialog();
        break;
    case 11:
        // States 11 to 16 flash the Enter item three times: on in 11, 13 and 15, off in 12, 14 and
        // 16, each for kFlashOnMs. Without such an item the whole dialog dims and brightens once
        // instead, through 11, 12 and 17.
        if (_enterKeyItem) {
            if (buttonEnter)
                _enterKeyItem->SetSpecialMode(true);
            flash(true);
            ChangeState(12, kFlashOnMs);
        } else {
            FadeOut(_dimmedAlpha, kDimMs, nullptr);
            ChangeState(12, kDimMs);
        }
        break;
    case 12:
        if (_enterKeyItem) {
            flash(false);
            ChangeState(13, kFlashOnMs);
        } else {
            FadeIn(_savedAlpha, kDimMs, nullptr);
            ChangeState(17, kDimMs);
        }
        break;
    case 13:
    case 15:
        if (_enterKeyItem)
            flash(true);
        // Leads from 13 to 14 and from 15 to 16.
        ChangeState(state + 1, kFlashOnMs);
        break;
    case 14:
        if (_enterKeyItem)
            flash(false);
        ChangeState(15, kFlashOnMs);
        break;
    case 16:
        if (_enterKeyItem) {
            flash(false);
            // Special mode stays on through all three flashes and ends only after the last "off".
            _enterKeyItem->SetSpecialMode(false);
        }
        ChangeState(17, 1);
        break;
    case 17:
        // Back to the waiting state, where the countdown starts anew: with a time-out of 5000,
        // another 4000 ms pass before it ends.
        ChangeState(1, 1);
        break;
    default:
        break;
    }
}

// ---- the dialog's own listener operations ----

void CastMemberDialog::DialogTimesUp(int dialogId)
{
    (void)dialogId;
}
void CastMemberDialog::DialogButtonClicked(int dialogId, int itemId, int how)
{
    (void)dialogId;
    (void)itemId;
    (void)how;
}
void CastMemberDialog::DialogItemSet(int dialogId, int itemId, int subId, bool state)
{
    (void)dialogId;
    (void)itemId;
    (void)subId;
    (void)state;
}
void CastMemberDialog::DialogItemSet(int dialogId, int itemId, int subId, std::string text)
{
    (void)dialogId;
    (void)itemId;
    (void)subId;
    (void)text;
}
void CastMemberDialog::DialogDetached(int dialogId)
{
    (void)dialogId;
}

// ---- set-up before showing ----

void CastMemberDialog::InitBackground(Image* image, bool apply)
{
    // Only stores the image; unlike SetBackImage it neither updates the background nor repaints,
    // so it suits the time before showing.
    _backImage = image;
    if (apply)
        UseTransparentBackground();
}

void CastMemberDialog::InitOverlay(Image* image, FrPoint position)
{
    _overlayImage = image;
    // Takes both coordinates as given, including zero, where SetOverlayImage would keep the old
    // value.
    _overlayPos = position;
}

void CastMemberDialog::InitCheckBox(Image* image)
{
    (void)image;
    // The picture comes from the skin and the argument is not used. Without a skin it becomes
    // null. InitRadio and InitIcon work the same way.
    _checkBoxImage = _attributes ? _attributes->GetImage(DialogAttributes::kCheckBoxImage) : nullptr;
    SetTransparency(_checkBoxImage);
}

void CastMemberDialog::InitRadio(Image* image)
{
    (void)image;
    _radioImage = _attributes ? _attributes->GetImage(DialogAttributes::kRadioImage) : nullptr;
    SetTransparency(_radioImage);
}

void CastMemberDialog::InitIcon(Image* image)
{
    (void)image;
    _iconImage = _attributes ? _attributes->GetImage(DialogAttributes::kIconImage) : nullptr;
    SetTransparency(_iconImage);
}

void CastMemberDialog::InitTextFont(Font* font, Color text, int shadowDepth, Color shadow)
{
    _textFont = font;
    _textColor = text;
    // The text and shadow colours are each kept in two fields, and both are set so that they
    // agree. Calling SetAttributes afterwards replaces _foreColor and _shadowColor but not the
    // other two.
    _foreColor = text;
    _shadowDepth = shadowDepth;
    _textShadowColor = shadow;
    _shadowColor = shadow;
}

void CastMemberDialog::InitTitleFont(Font* font, Color colour, int shadowDepth, Color shadow)
{
    _titleFont = font;
    _titleColor = colour;
    _titleShadowDepth = shadowDepth;
    _titleShadowColor = shadow;
}

void CastMemberDialog::InitBorders(Color outer, Color inner, int width)
{
    _borderColor = outer;
    _innerBorderColor = inner;
    _borderWidth = ClampBorder(width);
}

void CastMemberDialog::InitMoveToOnShow(FrPoint offset, int ms)
{
    _moveOnShowOffset = offset;
    // The duration is at least 1 ms, so 0 or a negative value becomes 1.
    _moveOnShowTime = std::max(ms, 1);
}

void CastMemberDialog::InitFade(int fadeInMs, int fadeOutMs, int alpha)
{
    // The setters limit both times to 0..5000 ms; the alpha is stored unchecked.
    SetFadeInTime(fadeInMs);
    SetFadeOutTime(fadeOutMs);
    _fadeInAlpha = alpha;
}

void CastMemberDialog::InitButton(Image* image, FrPoint position, int id, int exitCode)
{
    // Clear deletes the record. It holds the image pointer without owning it, so the image must
    // stay alive until the button is made from it.
    _buttonInfos.push_back(new ButtonInfo(image, position, id, exitCode));
}

void CastMemberDialog::SetCenterOffset(int x, int y)
{
    // Affects dialogs centred from now on; one that is already placed does not move.
    _centerOffsetX = x;
    _centerOffsetY = y;
}
