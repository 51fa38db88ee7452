// CastMemberDialog: the mouse, presses outside, dragging the dialog, keys and
// typing, the list-box arrows, and the per-frame hover, tooltips and caret.

#include "dialogs/CastMemberDialog.h"

#include <algorithm>

#include "dialogs/DialogItem.h"
#include "dialogs/DialogSound.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "sprites/CastMemberTooltip.h"

namespace {

// Routes mouse and key input to the dialog's items and runs the work done in each frame.
// MouseDown() picks an item and keeps it in _pressedItem, MouseDrag() updates its look, and
// MouseUp() reports the click or closes the dialog; text fields take _focusedInput instead, which
// KeyDown() edits. A closing button passes ProcessDialogClosing(), then DetachDialog(), then the
// report to a listener saved beforehand. Animate() handles hover, tooltips and the caret, and
// leaves hover alone while an item is pressed.
constexpr int kNumLockBit = 0x1000;
constexpr int kCaretBlinkMs = 500;
constexpr int kHoverAlphaLimit = 230;

bool IsButtonKind(const DialogItem* item)
{
    return item->GetType() == DIALOGITEM_BUTTON || item->GetType() == DIALOGITEM_CUSTOMBUTTON;
}

} // namespace

// Stricter than RefuseMouse(): new presses and the Enter and Esc items need an unrotated dialog at
// full size, while releases and moves are refused only for rotation. A press can therefore still
// be released while the dialog is being scaled.
bool CastMemberDialog::AtRest()
{
    return GetRotation() == 0.0f && ScaleIsFullSize();
}

bool CastMemberDialog::RefuseMouse()
{
    return GetRotation() != 0.0f;
}

// The scroll controls have their own shown flags, kept by CheckArrows(), so MouseDown() must test
// these as well as GetVisible().
bool CastMemberDialog::HiddenScrollItem(DialogItem* item) const
{
    return (item == _upArrowItem && !_upArrowShown) || (item == _downArrowItem && !_downArrowShown) ||
           (item == _sliderItem && !_sliderShown);
}

// ---- mouse ----

bool CastMemberDialog::MouseDown(int x, int y, int button)
{
    if (!AtRest() || Fading())
        return false;
    // Searches from the back of _items, so where items overlap the later one gets the press.
    // Hidden and inactive items are skipped and let the press through to an item beneath.
    for (auto it = _items.rbegin(); it != _items.rend(); ++it) {
        DialogItem* item = *it;
        if (HiddenScrollItem(item) || !item->GetVisible() || item->GetInactive() || !item->Contains(x, y))
            continue;
        switch (item->GetType()) {
        case DIALOGITEM_BUTTON:
        case DIALOGITEM_CUSTOMBUTTON:
        case DIALOGITEM_CLICKABLETEXT:
            _pressedItem = item;
            item->SwapImages(false, false);
            item->SetState(true);
            break;
        case DIALOGITEM_SLIDER:
            _pressedItem = item;
            // The slider jumps to the pointer at once, and its value is set before SliderStart()
            // runs.
            item->SetSlider(x, y);
            SliderStart();
            break;
        case DIALOGITEM_TEXTINPUT:
            // Focus moves on the press, and such a field never becomes _pressedItem. Pressing
            // another kind of item leaves the focus where it was.
            _focusedInput = item;
            DrawCarets(true);
            RepaintAll(nullptr);
            break;
        default:
            // Other kinds decide for themselves, with the whole item list at hand. If Set()
            // declines, the press is handled as one on the dialog sprite.
            if (!item->Set(_items, item->GetState(), x, y)) {
                RepaintAll(nullptr);
                return CastMember::MouseDown(x, y, button);
            }
            break;
        }
        if (item->GetTooltip())
            item->GetTooltip()->Hide();
        RepaintAll(nullptr);
        return true;
    }
    if (_exitOnAnyClick) {
        EscKeyPressed();
        return false;
    }
    return CastMember::MouseDown(x, y, button);
}

// While an item is pressed the drag belongs to it and does not reach the sprite's own drag
// handling. A button looks pressed only while the pointer is over it, so sliding off and back
// shows whether a release would count.
bool CastMemberDialog::MouseDrag(int x, int y)
{
    if (!_pressedItem)
        return CastMember::MouseDrag(x, y);
    DialogItem* item = _pressedItem;
    if (!AtRest())
        item->SetState(false);
    else if (item->GetType() == DIALOGITEM_SLIDER)
        item->SetSlider(x, y);
    else
        item->SetState(item->Contains(x, y));
    item->SetDirty();
    if (IsButtonKind(item)) {
        Rectangle area{Sint16(item->GetX()), Sint16(item->GetY()), Sint16(item->GetFrameWidth()),
                       Sint16(item->GetFrameHeight())};
        RepaintAll(&area);
    } else {
        RepaintAll(nullptr);
    }
    return true;
}

// A slider ends wherever the pointer is let go; other items need the release inside them.
// Clickable text reports but never closes, while a button first asks ProcessDialogClosing(). If
// that refuses, the click is still reported and the dialog stays open.
bool CastMemberDialog::MouseUp(int x, int y, int button)
{
    if (RefuseMouse())
        return false;
    DialogItem* item = _pressedItem;
    if (item && item->GetType() == DIALOGITEM_SLIDER) {
        SliderStop();
    } else if (item && item->Contains(x, y)) {
        if (item->GetType() == DIALOGITEM_CLICKABLETEXT) {
            item->SetState(false);
            DialogButtonClicked(GetID(), item->GetID(), button);
            if (_listener)
                _listener->DialogButtonClicked(GetID(), item->GetID(), button);
        } else if (IsButtonKind(item)) {
            if (ProcessDialogClosing(item, button)) {
                item->SetState(false);
                DialogListener* listener = _listener;
                const int itemId = item->GetID();
                DetachDialog();
                ReportClosingClick(listener, itemId, 0, 0);
                _pressedItem = nullptr;
                return true;
            }
            DialogButtonClicked(GetID(), item->GetID(), button);
            if (_listener)
                _listener->DialogButtonClicked(GetID(), item->GetID(), button);
        }
    }
    if (_pressedItem)
        _pressedItem->SetState(false);
    _pressedItem = nullptr;
    RepaintAll(nullptr);
    return ReleaseAsSprite(x, y, button);
}

bool CastMemberDialog::ReleaseAsSprite(int x, int y, int button)
{
    // The drag flag and the depth to return to are read before the base class handles the release.
    // The depth is put back only if the dialog is not moving afterwards.
    const bool raised = _raiseOnDrag && IsDragging();
    const int depth = GetPrevPri();
    const bool result = CastMember::MouseUp(x, y, button);
    if (raised && !IsMoving() && GetPriority() != depth)
        SetPriority(depth, false);
    return result;
}

bool CastMemberDialog::MouseMove(int x, int y, bool entering)
{
    if (RefuseMouse())
        return false;
    return CastMember::MouseMove(x, y, entering);
}

void CastMemberDialog::MouseDownOutsideOfDialog()
{
    if (_disposeOnOutsideClick || _exitOnAnyClick) {
        EscKeyPressed();
        return;
    }
    // State 11 is above 1, so another outside press during it stops here and cannot overwrite
    // _savedAlpha with the dimmed value.
    if (GetState() > 1 || _modeless || Fading() || _detaching)
        return;
    _savedAlpha = GetAlpha();
    // Dims by 64 but never below 1: 255 becomes 191, 65 becomes 1, and anything lower also becomes
    // 1.
    _dimmedAlpha = _savedAlpha >= 65 ? _savedAlpha - 64 : 1;
    SetState(11);
    ChangeState(11, 1);
}

// The base class's answer is not used. The result is false when the dialog had to be pulled back
// on screen, or when there is no receiver and _moveBackOnNoReceiver is set.
bool CastMemberDialog::Dragged(Receiver* receiver)
{
    CastMember::Dragged(receiver);
    const bool pulledBack = ForceOnScreen(true);
    RepaintAll(nullptr);
    if (pulledBack)
        return false;
    if (!receiver && _moveBackOnNoReceiver)
        return false;
    return true;
}

void CastMemberDialog::MoveEnded()
{
    ForceOnScreen(true);
    CastMember::MoveEnded();
}

// ---- keys ----

bool CastMemberDialog::KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric)
{
    int code = static_cast<int>(key);
    // With Num Lock on, keypad digits become the ASCII digits: SDLK_KP5 is 261, and 261 - 208 =
    // 53, which is '5'. Setting unicode and alphaNumeric too lets them pass the typing checks
    // below.
    if ((static_cast<int>(mod) & kNumLockBit) && code >= SDLK_KP0 && code <= SDLK_KP9) {
        code -= 208;
        unicode = static_cast<unsigned short>(code);
        alphaNumeric = true;
    }
    Cast* scene = GetCast();
    if (!scene || scene->GetDialog() != this)
        return false;
    // These keys work without a focused field and count as handled even if the called method does
    // nothing. The keypad period is taken as Delete with or without Num Lock.
    switch (code) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        EnterKeyPressed();
        return true;
    case SDLK_ESCAPE:
        EscKeyPressed();
        return true;
    case SDLK_DELETE:
    case SDLK_KP_PERIOD:
        DelKeyPressed();
        return true;
    case SDLK_UP:
    case SDLK_DOWN:
    case SDLK_RIGHT:
    case SDLK_LEFT:
        ArrowKeyPressed(code);
        return true;
    default:
        break;
    }
    if (!_focusedInput)
        return false;
    if (code == SDLK_TAB && _textInputs.size() > 1) {
        // Wraps round: from the last field the iterator reaches the end and the first field is
        // chosen. A focused field missing from _textInputs leads to the first one too.
        auto it = std::find(_textInputs.begin(), _textInputs.end(), _focusedInput);
        if (it != _textInputs.end())
            ++it;
        _focusedInput = it == _textInputs.end() ? _textInputs.front() : *it;
        DrawCarets(true);
        return true;
    }
    if (code == SDLK_BACKSPACE) {
        std::string text = _focusedInput->GetText();
        if (!text.empty()) {
            text.pop_back();
            _focusedInput->SetText(text);
        }
        return true;
    }
    if (_focusedInput->AlphaNumericOnly() && !alphaNumeric)
        return false;
    std::string text = _focusedInput->GetText();
    // Only ASCII from 1 to 127 is added, and only below the field's character limit; anything else
    // is swallowed without a sound, since the method still returns true.
    if (unicode >= 1 && unicode <= 127 && static_cast<int>(text.size()) < _focusedInput->GetMaxChars()) {
        char ch = static_cast<char>(unicode);
        if (ch >= 'a' && ch <= 'z' && _focusedInput->GetUppercaseOnly())
            ch = static_cast<char>(ch - 'a' + 'A');
        text.push_back(ch);
        _focusedInput->SetText(text);
        DialogSound::Play("AU_TYPECLICK");
    }
    return true;
}

bool CastMemberDialog::KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric)
{
    (void)key;
    (void)mod;
    (void)unicode;
    (void)alphaNumeric;
    return false;
}

// Exit code 0 reports the click but keeps the dialog open, and so returns false, as does a close
// that ProcessDialogClosing() refuses. True means the dialog was detached.
bool CastMemberDialog::EnterKeyPressed()
{
    DialogItem* item = _enterKeyItem;
    if (!item || !AtRest() || !IsButtonKind(item))
        return false;
    const int itemId = item->GetID();
    if (item->GetExit() == 0) {
        ReportClosingClick(_listener, itemId, 0, 1);
        return false;
    }
    if (!ProcessDialogClosing(item, 0))
        return false;
    DialogListener* listener = _listener;
    DetachDialog();
    ReportClosingClick(listener, itemId, 0, 1);
    _pressedItem = nullptr;
    return true;
}

// Also serves outside presses and _exitOnAnyClick, so without a button set as the Esc item those
// do not close the dialog either. Unlike Enter, it detaches whatever ProcessDialogClosing()
// answers and whatever the exit code is.
bool CastMemberDialog::EscKeyPressed()
{
    DialogItem* item = _escKeyItem;
    if (!item || !AtRest() || !IsButtonKind(item))
        return false;
    const int itemId = item->GetID();
    ProcessDialogClosing(item, 0);
    DialogListener* listener = _listener;
    DetachDialog();
    ReportClosingClick(listener, itemId, 0, 1);
    _pressedItem = nullptr;
    return true;
}

bool CastMemberDialog::DelKeyPressed()
{
    return false;
}

bool CastMemberDialog::ArrowKeyPressed(int key)
{
    (void)key;
    return false;
}

void CastMemberDialog::SliderStart() {}
void CastMemberDialog::SliderStop() {}

// ---- list-box arrows and carets ----

void CastMemberDialog::CheckArrows()
{
    if (!_listBoxItem)
        return;
    const int p = _listBoxItem->GetListBoxScrollPos();
    if (p == 0)
        _upArrowShown = false;
    else if (p > 0)
        _upArrowShown = true;
    // The range is the number of scroll positions past the top: 10 entries with 4 visible lines
    // give 6. Both arrows and the slider appear together as soon as scrolling is possible either
    // way.
    const int range = static_cast<int>(_listBoxEntries.size()) - _listBoxItem->GetListBoxNumLines();
    _downArrowShown = p < range;
    if (p < range || _upArrowShown) {
        _upArrowShown = _downArrowShown = _sliderShown = true;
        // The slider value runs downwards, 100 at the top and 0 at the end: with a range of 6,
        // position 3 gives 100 - 50 = 50. The range check also prevents a division by zero.
        if (_sliderItem && range > 0) {
            _sliderItem->SetSliderValue(100 - p * 100 / range);
            DebugVar2(1, "Range: %d   pos: %d   thumbPos: %d", range, p, p * 100 / range);
        }
    } else {
        _sliderShown = false;
    }
    RepaintAll(nullptr);
}

// Carets of all unfocused fields are cleared whatever is asked for, so a change of focus leaves
// none behind in the old field.
void CastMemberDialog::DrawCarets(bool on)
{
    for (DialogItem* input : _textInputs)
        if (input != _focusedInput)
            input->SetCaret(false);
    if (_focusedInput)
        _focusedInput->SetCaret(on);
}

// ---- per frame ----

void CastMemberDialog::Animate(unsigned int now)
{
    _curTime = now;
    Cast* scene = GetCast();
    if (!scene)
        return;
    // A hidden dialog, or one not shown yet, has nothing to show: no hover
    // frames, tool-tips or caret blinks, and nothing of it is marked for
    // painting. Its own moves and fades still run, so that it stands where
    // it should when shown.
    if (!_shown || !IsVisible()) {
        CastMember::Animate(now);
        return;
    }
    if (_moveOnShowPending) {
        _moveOnShowPending = false;
        if (_moveOnShowOffset.x != 0 || (_moveOnShowOffset.y != 0 && _moveOnShowTime > 0))
            MoveTo(GetX() + _moveOnShowOffset.x, GetY() + _moveOnShowOffset.y,
                   static_cast<unsigned int>(_moveOnShowTime), false, 10.0f);
    }
    // Hover and tooltips stand still while another object is being dragged or tracked.
    CastMember* other = scene->GetDragObj() ? scene->GetDragObj() : scene->GetTrackObj();
    AnimationManager* manager = GetAnimationManager();
    if ((!other || other == this) && manager) {
        if (RefuseMouse()) {
            if (_pressedItem) {
                _pressedItem->SetState(false);
                _pressedItem->SetDirty();
                RepaintAll(nullptr);
            } else {
                bool changed = false;
                // SwapImages() stands before the || so that it runs for each button, even after
                // one has already reported a change.
                for (DialogItem* button : _buttons)
                    changed = button->SwapImages(false, false) || changed;
                if (changed)
                    RepaintAll(nullptr);
            }
        } else if (!_pressedItem && !(Fading() && GetAlpha() <= kHoverAlphaLimit)) {
            // Reached only with nothing pressed and, during a fade, only above alpha 230.
            const int mx = manager->GetLastMouseX();
            const int my = manager->GetLastMouseY();
            for (DialogItem* item : _items) {
                const bool over = item->Contains(mx, my);
                if (IsButtonKind(item))
                    item->SwapImages(over, false);
                if (!item->GetTooltipCfg())
                    continue;
                if (over && !_detaching) {
                    // A tooltip is made the first time the pointer is over the item, then moved
                    // and shown again rather than rebuilt.
                    CastMemberTooltip* tip = static_cast<CastMemberTooltip*>(item->GetTooltip());
                    if (tip) {
                        tip->MoveWithOffsets(mx, my);
                        tip->SetPriority(1, false);
                        tip->Show();
                        tip->FadeIn(tip->GetFadeAlphaMax(), static_cast<unsigned int>(tip->GetFadeInSpeed()),
                                    nullptr);
                    } else {
                        item->SetTooltip(new CastMemberTooltip(scene, "", mx, my, 1, item->GetTooltipCfg()));
                    }
                } else if (item->GetTooltip()) {
                    item->GetTooltip()->Hide();
                }
            }
        }
    }
    if (_focusedInput) {
        RepaintAll(nullptr);
        // The unsigned difference stays right when the clock wraps round. _caretOn holds the state
        // to draw next, so it is flipped after drawing.
        if (now - _caretTime > static_cast<unsigned int>(kCaretBlinkMs)) {
            DrawCarets(_caretOn);
            _caretOn = !_caretOn;
            _caretTime = now;
        }
    }
    CastMember::Animate(now);
}
