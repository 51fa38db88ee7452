/*
 * Turns pointer callbacks into frames of the button strip and passes them on to the listener under
 * the sprite's id. _enabled gates the pointer handlers and the blink, so a disabled button keeps
 * its frame and stays silent. Blinking is a small state machine: Blink stores the count and asks
 * for state 1, and DoBlinkState requests each following state through ChangeBlinkState.
 */
#include "sprites/CastMemberButton.h"

#include "sprites/ButtonListener.h"
#include "media/Image.h"
#include "media/ImageResource.h"

CastMemberButton::CastMemberButton(Cast* scene, int id, int x, int y, int priority, ImageResource* sheet)
    : CastMemberImage(scene, x, y, priority, sheet, 0, 0)
{
    // InitButton clears _givenSheet, so the sheet must be stored after it or the destructor would
    // not release it.
    InitButton();
    _givenSheet = sheet;
    SetID(id);
}

CastMemberButton::CastMemberButton(Cast* scene, const std::string& key, int id, int x, int y, int priority)
    : CastMemberImage(scene, key, x, y, priority, false)
{
    InitButton();
    SetID(id);
}

CastMemberButton::CastMemberButton(Cast* scene, Image* image, int id, int x, int y, int priority)
    : CastMemberImage(scene, image, x, y, priority, false)
{
    InitButton();
    SetID(id);
}

CastMemberButton::CastMemberButton() : CastMemberImage()
{
    InitButton();
    SetID(0);
}

CastMemberButton::CastMemberButton(const std::string& animConfig, ConfigFile* config, CueListener* listener,
                                   RemoveListener* removeListener)
    : CastMemberImage(animConfig, config, listener, removeListener)
{
    InitButton();
    SetID(0);
}

CastMemberButton::~CastMemberButton()
{
    // This body runs before the base destructor, so the permission is in place by the time the
    // base class lets go of the image.
    if (_givenSheet)
        _givenSheet->AllowImageDelete(true);
}

void CastMemberButton::InitButton()
{
    _type = kTypeButton;
    SetName("CastMemberButton");
    AllowInput(true);
    AllowClicks(true);
    _blinkOnTime = 100;
    _buttonListener = nullptr;
    _enabled = true;
    _hovering = false;
    _givenSheet = nullptr;
}

int CastMemberButton::GetClassMemberType()
{
    return kTypeButton;
}
bool CastMemberButton::GetEnabled()
{
    return _enabled;
}

// With a one-frame picture, disabling asks for frame 3, fails the test 3 < 1 and changes only the
// flag.
void CastMemberButton::ShowFrame(int frame)
{
    // A picture with fewer frames than the strip keeps what it shows.
    if (_img && frame < _img->GetNumFrames())
        SetFrame(frame, 0);
}

CastMemberButton* CastMemberButton::SetEnabled(bool enabled)
{
    _enabled = enabled;
    ShowFrame(enabled ? 0 : 3);
    return this;
}

CastMemberImage* CastMemberButton::SetButtonListener(ButtonListener* listener)
{
    _buttonListener = listener;
    return this;
}

void CastMemberButton::OnMouseDown(int x, int y, int button)
{
    (void)x;
    (void)y;
    (void)button;
    if (_enabled)
        ShowFrame(1);
}

void CastMemberButton::OnMouseExit(int x, int y)
{
    (void)x;
    (void)y;
    if (_enabled)
        ShowFrame(0);
}

void CastMemberButton::OnMouseEnter(int x, int y)
{
    (void)x;
    (void)y;
    if (_enabled)
        ShowFrame(1);
}

void CastMemberButton::OnMouseUp(int x, int y, int button)
{
    (void)x;
    (void)y;
    (void)button;
    if (!_enabled)
        return;
    ShowFrame(0);
    if (_buttonListener)
        _buttonListener->OnMouseUp(GetID());
}

bool CastMemberButton::Clicked(Receiver* receiver, int button)
{
    (void)receiver;
    // The result is false whether or not a listener was told, so callers cannot learn from it if
    // the click was delivered.
    if (_enabled && _buttonListener)
        _buttonListener->ButtonClicked(GetID(), button);
    return false;
}

void CastMemberButton::OnMouseOver(int x, int y, bool over)
{
    (void)x;
    (void)y;
    if (!_enabled)
        return;
    ShowFrame(over ? 2 : 0);
    // Stored before the listener is called, so IsHovering already gives the new answer inside the
    // callback.
    _hovering = over;
    if (_buttonListener)
        _buttonListener->OnButtonOver(GetID(), over);
}

CastMember* CastMemberButton::Blink()
{
    _blinkCount = 1;
    ChangeBlinkState(1);
    return this;
}

CastMember* CastMemberButton::Blink(int count)
{
    // A count of -1 blinks without end. A count of 0 still gives one press, because the counter is
    // compared only after it has been raised to 1.
    _blinkCount = count;
    ChangeBlinkState(1);
    return this;
}

CastMember* CastMemberButton::Blink(int count, int onTime)
{
    // The new time stays in force for later calls that pass none.
    _blinkOnTime = onTime;
    return Blink(count);
}

void CastMemberButton::DoBlinkState(int state)
{
    if (!_enabled)
        return;
    // For a count of 2 the states run 1, 2, 3, 2, 3, 0: the counter reaches 1 at the first release
    // and 2 at the second, which ends the blink. State 0 falls to the default and does nothing.
    switch (state) {
    case 1:
        _blinkCounter = 0;
        ChangeBlinkState(2, 1);
        break;
    case 2:
        ShowFrame(1);
        ChangeBlinkState(3, _blinkOnTime);
        break;
    case 3:
        ShowFrame(0);
        ++_blinkCounter;
        if (_blinkCount != -1 && _blinkCounter >= _blinkCount)
            ChangeBlinkState(0, 1);
        else
            ChangeBlinkState(2, _blinkOnTime);
        break;
    default:
        break;
    }
}
