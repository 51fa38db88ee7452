// ControlAnimation: the animation keys, the image item and its stepping.

#include "dialogs/ControlAnimation.h"

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"
#include "media/Image.h"
#include "dialogs/DialogSound.h"

// Cycles the columns of an image sheet on a timer, as one item of a dialog. Load or SetUp supplies
// the picture and the timing, AddTo makes the item and starts the clock, and repeated Animate
// calls then advance _curFrame. When the counted cycles reach _loops, _running drops and stepping
// stops until Reset, SetRunning or AddTo turns it on again.
ControlAnimation::ControlAnimation()
    : Control(CONTROL_ANIMATION),
      _running(false),
      _frames(2),
      _frame(0),
      _rows(1),
      _row(0),
      _image(nullptr),
      _speed(100),
      _loops(1),
      _repeatStart(1),
      _repeatEnd(1),
      _loopCount(0),
      _curFrame(0),
      _nextTime(0)
{}

ControlAnimation::~ControlAnimation()
{
    delete _image;
}

bool ControlAnimation::Load(ConfigFile* cfg, const std::string& section)
{
    Control::Load(cfg, section);
    const bool perPixel = Switch(cfg, section, "perpixel", false);
    delete _image;
    _image = cfg->SmartNewImage(section, "imgname", "img", perPixel, 1, 1);
    if (!_image)
        Fatal(__FILE__, __LINE__, "_image", "img");
    if (!_image->GetCanvas())
        Fatal(__FILE__, __LINE__, "_image->GetCanvas()", "img");
    _frames = Number(cfg, section, "frames", _frames);
    _rows = Number(cfg, section, "rows", _rows);
    _frame = Number(cfg, section, "frame", _frame);
    _row = Number(cfg, section, "row", _row);
    _speed = Number(cfg, section, "speed", _speed);
    _sound = std::string(cfg->Value(section, "sound", _sound));
    _loops = Number(cfg, section, "loops", _loops);
    _repeatStart = Number(cfg, section, "repeatstart", 1);
    _repeatEnd = Number(cfg, section, "repeatend", 1);
    _combine = Switch(cfg, section, "combine", false);
    _running = _loops > 0;
    return true;
}

void ControlAnimation::AddTo(CastMemberDialog* dialog)
{
    DialogItem* item = dialog->AddImage(_image, _pos.x, _pos.y, _frames, _frame, true, _id, _rows, _row);
    if (!item) {
        NoItem("image");
        return;
    }
    SetItem(item);
    _running = _image != nullptr && _loops > 0;
    _curFrame = 0;
    _loopCount = 0;
    _nextTime = dialog->GetCurTime();
}

// The old picture is deleted first, so the image passed in must not be the one already held.
// _running is left as it was; AddTo, Reset or SetRunning decides it afterwards.
void ControlAnimation::SetUp(Image* image, int frames, int speed, int loops, FrPoint pos, bool combine)
{
    delete _image;
    _image = image;
    _frames = frames;
    _rows = 1;
    _frame = 0;
    _row = 0;
    _speed = speed;
    _loops = loops;
    _repeatStart = 0;
    _repeatEnd = 0;
    _combine = combine;
    _pos = pos;
}

void ControlAnimation::Reset(unsigned int now)
{
    _running = _image != nullptr && _loops > 0;
    _loopCount = 0;
    _nextTime = now;
}

void ControlAnimation::Animate(unsigned int now, bool backwards)
{
    // _nextTime is the earliest time of the next step, so extra calls before it change nothing.
    if (!_item || !_running || now < _nextTime || _frames < 1)
        return;
    // Tested before the step, so the sound starts as column 1 is left, not on the first step from
    // column 0.
    if (_curFrame == 1 && _sound != "none")
        DialogSound::Play(_sound);
    if (backwards) {
        if (--_curFrame < 0) {
            _curFrame = _frames - 1;
            ++_loopCount;
        }
    } else if (++_curFrame >= _frames) {
        // With 4 frames and 1 loop, forward steps show 1, 2, 3, 0; the wrap to 0 counts the loop
        // and ends the run.
        _curFrame = 0;
        ++_loopCount;
    }
    if (_loopCount >= _loops) {
        _loopCount = 0;
        _running = false;
    }
    _item->SetFrame(_curFrame, 0);
    // Counted from now, not from the missed due time: a step due at 1000 but made at 1030 with
    // speed 100 is followed by one at 1130, with no catching up.
    _nextTime = now + static_cast<unsigned int>(_speed);
}

int ControlAnimation::GetW()
{
    // Width of one column: a 200 pixel sheet with 4 frames gives 50. The test on _frames also
    // prevents a division by zero.
    return _image && _frames > 0 ? _image->GetW() / _frames : 0;
}
int ControlAnimation::GetH()
{
    return _image && _rows > 0 ? _image->GetH() / _rows : 0;
}
