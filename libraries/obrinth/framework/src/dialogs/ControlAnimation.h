#pragma once
// ControlAnimation: a frame animation of a dialog ("animation"): a sheet
// whose columns are cycled every "speed" ms, "loops" times, stopping on
// column 0; its sound plays once per cycle. The dialog that holds it steps it
// once per frame.
//
// Ownership: the picture is the control's.
//
// Bodies: ControlAnimation.cpp; when it next steps, for the idle frame loop,
// in CastMemberDialogDue.cpp.

#include <string>

#include "dialogs/Control.h"

class ControlAnimation : public Control {
public:
    ControlAnimation();
    ~ControlAnimation() override;

    void AddTo(CastMemberDialog* dialog) override;
    // One step when due: forwards through the columns, or backwards.
    virtual void Animate(unsigned int now, bool backwards);
    // Runs again from the current frame.
    void Reset(unsigned int now);
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* cfg, const std::string& section) override;

    // Set-up without a configuration section (the resizable dialog's centre
    // piece): takes the picture over, one row, frame (0, 0).
    void SetUp(Image* image, int frames, int speed, int loops, FrPoint pos, bool combine);
    void SetRunning(bool on) { _running = on; }
    bool IsRunning() const { return _running; }
    // The game time of the next step (now when one is due), or
    // CastMember::kNeverDue when none comes; running as if it ran when
    // forced (the centre piece, which its dialog starts every frame).
    unsigned int NextStepTime(unsigned int now, bool forced) const;
    int GetCurrentFrame() const { return _curFrame; }
    int GetFrames() const { return _frames; }
    Image* GetImage() const { return _image; }

private:
    bool _running;
    int _frames;
    int _frame;
    int _rows;
    int _row;
    Image* _image; // owned
    int _speed;
    std::string _sound;
    int _loops;
    int _repeatStart;
    int _repeatEnd;
    int _loopCount;
    int _curFrame;
    unsigned int _nextTime;
};
