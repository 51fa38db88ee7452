// CastMemberImage, the frames that run by themselves: timed loops, frame
// sequences and timed cycles, and the frame a step of theirs shows, which
// repaints only the part of the sprite that changes.

#include "sprites/CastMemberImage.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/ConfigFile.h"
#include "foundation/FatalAssert.h"
#include "foundation/MultiType.h"
#include "foundation/StringUtils.h"
#include "media/Image.h"
#include "media/ImageResource.h"

namespace {

// Far beyond any animation; bounds what a frame-sequence text can allocate.
const size_t kMaxSequenceLength = 65536;

} // namespace

// True when what the screen shows is a current scaled copy of one sheet frame, with no mirroring,
// turn, skew, blend, shadow or justify offset. Only then does a changed rectangle of the scaled
// copy map to the screen by adding the sprite's scaled position. It also proves _scaledSurface is
// set, which ShowScaledLoopFrame reads without a check.
bool CastMemberImage::PaintsScaledSheetFrame()
{
    return _img && _img->GetImageResource() && _scaledSurface && !_scaledSurfaceStale && _canScale &&
           PaintsFrameAsIs() && _img->GetNumFrames() * _img->GetNumRows() > 1 &&
           !_img->IsMirroredHorizontal() && !_img->IsMirroredVertical() && _rotation == 0.0f && _skew == 0 &&
           _blendMode == 0 && _shadowDx == 0 && _shadowDy == 0 && !ShowDropShadow() && JustifyOffset() == 0;
}

// Call only after PaintsScaledSheetFrame has returned true. The new frame is scaled into a second
// surface and compared with the one on screen, so that only the pixels that differ are marked
// dirty.
void CastMemberImage::ShowScaledLoopFrame(int frame, int row)
{
    SDL_Surface* before = _scaledSurface;
    PutFrame(frame, row);
    if (!_scaledSurfaceStale)
        return; // the frame it showed: nothing changes
    SDL_Surface* after = CreateScaledSurface(_rotation, _scaleX, _scaleY, _smoothing);
    if (!after || after->w != before->w || after->h != before->h) {
        // Another size: rebuilt and repainted whole, as SetFrame does.
        if (after)
            SDL_FreeSurface(after);
        Repaint();
        return;
    }
    // Both surfaces must still exist here, so the old one is freed only after the comparison.
    const Rectangle part = _scaledFrames.Difference(before, after);
    SDL_FreeSurface(before);
    _scaledSurface = after;
    _scaledSurfaceStale = false;
    RefactorDropShadow();
    // The difference is in the surface's own coordinates: a part at (4, 2) of a sprite scaled to
    // (100, 50) lies at (104, 52) on screen. An empty difference marks nothing dirty.
    if (part.w > 0 && part.h > 0)
        SetPartDirty(Rectangle(Sint16(part.x + GetScaledX()), Sint16(part.y + GetScaledY()), part.w, part.h));
}

// Shows a frame for StepFrameLoop and HandleCycle by the cheapest way that is still exact:
// comparing scaled copies, then comparing frames on the sheet, and otherwise a plain SetFrame.
void CastMemberImage::ShowLoopFrame(int frame, int row)
{
    if (PaintsScaledSheetFrame()) {
        ShowScaledLoopFrame(frame, row);
        return;
    }
    if (!PaintsSheetFrame()) {
        SetFrame(frame, row);
        return;
    }
    ImageResource* sheet = _img->GetImageResource();
    // The sheet's range rule: a frame outside it is its first.
    const int toFrame = frame >= 0 && frame < sheet->GetNumFrames() ? frame : 0;
    const int toRow = row >= 0 && row < sheet->GetNumRows() ? row : 0;
    // Must come before PutFrame, since the frame being left is read from the picture's current
    // frame and row.
    const Rectangle part = sheet->FrameDifference(_img->GetFrame(), _img->GetRow(), toFrame, toRow);
    PutFrame(frame, row);
    if (part.w > 0 && part.h > 0)
        SetPartDirty(OnScreen(part));
}

// ---- loops ----

CastMemberImage* CastMemberImage::Loop()
{
    // The count of -1 runs without end: a pass lowers only counts above 0, and the loop stops only
    // at exactly 0.
    return Loop(1, -1, 0, 0);
}
CastMemberImage* CastMemberImage::Loop(int speed)
{
    return Loop(speed, -1, 0, 0);
}

// A picture of fewer than two frames is refused, and a loop already running is left as it was.
// With speed 100, firstDelay 500 and loopDelay 50, the first step is due 600 after the start,
// later ones 100 apart, and the one after a finished pass 150 later.
CastMemberImage* CastMemberImage::Loop(int speed, int times, int firstDelay, int loopDelay)
{
    if (!_img || _img->GetNumFrames() < 2)
        return this;
    _looping = true;
    _lastFrameTime = StepTime();
    NoteChange();
    _loopTimes = times;
    _loopSpeed = speed;
    _firstDelay = firstDelay;
    // The extra wait for the next step alone. StepFrameLoop clears it once that step is due and
    // sets it to _loopDelay when a pass ends.
    _pendingDelay = firstDelay;
    _loopDelay = loopDelay;
    return this;
}

// Hook for subclasses, called when a pass ends and before the next frame is shown. It may change
// the sequence, the frame or the picture: StepFrameLoop looks at them again afterwards.
void CastMemberImage::OnLooped() {}

// Shows the given frame of row 0 as the resting picture. The frame sequence and the remaining
// count stay as they are.
CastMemberImage* CastMemberImage::StopLooping(int frame)
{
    _looping = false;
    if (_img)
        SetFrame(frame, 0);
    return this;
}

bool CastMemberImage::GetLooping()
{
    return _looping;
}
int CastMemberImage::GetLoopTimes()
{
    return _loopTimes;
}
int CastMemberImage::GetLoopSpeed()
{
    return _loopSpeed;
}

// Takes at most one step and returns whether it took one. With a sequence set, the next frame
// comes from the sequence; otherwise it is the current frame plus step.by, kept from step.first up
// to but not including the end.
bool CastMemberImage::StepFrameLoop(unsigned int now, const FrameStep& step)
{
    // An unclocked step skips this block: it goes ahead whatever _looping and the time say, and
    // leaves _lastFrameTime alone.
    if (step.clocked) {
        // The loop's own fields decide most passes; the picture, further
        // away in memory, is looked at only once a step is due.
        if (!_looping || now < _lastFrameTime + unsigned(_loopSpeed) + unsigned(_pendingDelay) || !_img ||
            _img->GetNumFrames() < 2)
            return false;
        // Set to now, not to the moment the step was due, so a late call shows one frame and does
        // not hurry through those it missed.
        _lastFrameTime = now;
    }
    // Cleared before endPass can run, or the delay set there for the next pass would be lost.
    if (step.counted)
        _pendingDelay = 0;
    // The count goes down before OnLooped, so the hook sees the passes still to come. With two
    // passes asked for, the first end leaves 1 and the second 0, which stops the loop below.
    auto endPass = [this, &step]() {
        if (step.counted) {
            _pendingDelay = _loopDelay;
            if (_loopTimes > 0)
                --_loopTimes;
        }
        OnLooped();
    };
    int next = 0;
    if (_sequenceLength > 0 && _frameSequence) {
        // The index moves before it is read: after a new sequence 4,5,6 the first step shows 5,
        // then 6, then wraps to 4 and ends the pass.
        ++_sequenceIndex;
        if (_sequenceIndex >= _sequenceLength) {
            _sequenceIndex = 0;
            endPass();
        }
        // OnLooped may have changed the sequence; never read past its ends.
        if (_sequenceLength < 1 || !_frameSequence)
            return true;
        if (_sequenceIndex < 0 || _sequenceIndex >= _sequenceLength)
            _sequenceIndex = 0;
        next = _frameSequence[_sequenceIndex];
    } else {
        const int end = step.end == FrameStep::kAllFrames ? GetNumFrames() : step.end;
        next = GetFrame() + step.by;
        if (next >= end || next < step.first) {
            endPass();
            // GetFrame is asked after OnLooped has run, so a frame the hook put up stays.
            // Otherwise the pass restarts at step.afterPass.
            next = step.afterPass == FrameStep::kShownByOnLooped ? GetFrame() : step.afterPass;
        }
    }
    // OnLooped may have taken the picture away; the step still counts as taken.
    if (!_img)
        return true;
    ShowLoopFrame(next, step.row);
    // Comes after the frame is shown, so that the resting frame is the one that remains.
    if (step.counted && _loopTimes == 0)
        StopLooping(step.restFrame);
    return true;
}

void CastMemberImage::Animate(unsigned int now)
{
    _curTime = now;
    StepFrameLoop(now, FrameStep());
    CastMember::Animate(now);
}

// ---- frame sequences ----

int* CastMemberImage::GetFrameSequence()
{
    // Hands out the sprite's own array, not a copy; the next NewFrameSequence frees it.
    return _frameSequence;
}

// Without copy the sprite takes over the array, which must come from new int[], and frees it even
// when the count is refused. The old sequence is freed first, so never pass in the pointer
// GetFrameSequence returned. Null or a count below 1 leaves no sequence, and loops step through
// the frames in order again.
CastMemberImage* CastMemberImage::NewFrameSequence(int* frames, int count, bool copy)
{
    delete[] _frameSequence;
    _frameSequence = nullptr;
    _sequenceLength = 0;
    _sequenceIndex = 0;
    if (!frames || count <= 0) {
        if (frames && !copy)
            delete[] frames;
        return this;
    }
    if (copy) {
        _frameSequence = new int[size_t(count)];
        std::memcpy(_frameSequence, frames, sizeof(int) * size_t(count));
    } else {
        _frameSequence = frames;
    }
    _sequenceLength = count;
    return this;
}

// Reads items parted by commas, each a frame or count-frame: "3-5,7" gives 5,5,5,7. Text that is
// no number reads as 0. An item that begins with a dash has an empty count, which reads as 0 and
// fails the assertion.
CastMemberImage* CastMemberImage::NewFrameSequence(const std::string& text)
{
    std::vector<std::string> items;
    StringUtils::SplitString(text, ",", items);
    std::vector<int> frames;
    bool cut = false;
    for (const std::string& item : items) {
        const size_t dash = item.find('-');
        if (dash == std::string::npos) {
            if (frames.size() < kMaxSequenceLength)
                frames.push_back(MultiType::ToInt(double(std::strtol(item.c_str(), nullptr, 10))));
            else
                cut = true;
            continue;
        }
        const long count = std::strtol(item.substr(0, dash).c_str(), nullptr, 10);
        FATAL_ASSERT(count > 0, "count > 0", "");
        const int frame = MultiType::ToInt(double(std::strtol(item.substr(dash + 1).c_str(), nullptr, 10)));
        // A mistyped repeat count (a few billion) must not exhaust memory.
        const size_t room = kMaxSequenceLength - frames.size();
        // With 65530 frames already held there is room for 6, so "10-3" adds six 3s and notes the
        // cut.
        cut = cut || size_t(count) > room;
        frames.insert(frames.end(), std::min(size_t(count), room), frame);
    }
    if (cut)
        DebugOut(-1, "frame sequence cut to %d frames: %s", int(kMaxSequenceLength),
                 text.substr(0, 64).c_str());
    if (frames.empty())
        return NewFrameSequence(nullptr, 0, false);
    // Passed on with copy false, so the sprite owns the array and it must not be freed here.
    int* array = new int[frames.size()];
    std::copy(frames.begin(), frames.end(), array);
    return NewFrameSequence(array, int(frames.size()), false);
}

CastMemberImage* CastMemberImage::NewFrameSequence(ConfigFile* config, const std::string& section,
                                                   const std::string& key)
{
    if (!config)
        return NewFrameSequence(nullptr, 0, false);
    // A missing entry reads as the default "NoDefault": the one-entry
    // sequence 0.
    return NewFrameSequence(config->Value(section, key, "NoDefault").Text());
}

// Repeats are written out: a sequence read from "3-5" comes back as "5,5,5". "None" is for
// display; the text reader would take it as the single frame 0.
std::string CastMemberImage::GetFrameSequenceString()
{
    if (UsesDebugVar())
        DebugVar2(3, "GetFrameSequenceString");
    if (_sequenceLength <= 0 || !_frameSequence)
        return "None";
    std::string text;
    for (int i = 0; i < _sequenceLength; ++i) {
        if (i > 0)
            text += ",";
        text += std::to_string(_frameSequence[i]);
    }
    return text;
}

// ---- cycles ----

CastMemberImage* CastMemberImage::Cycle(int duration, int loops, CycleType direction, CycleStopType stopType,
                                        int stopFrame)
{
    // Cleared so that HandleCycle does not end the new cycle at once because an earlier one had
    // finished.
    _cycleDone = false;
    FATAL_ASSERT(duration > 0, "_cycleDuration > 0", "");
    FATAL_ASSERT(loops >= 1, "loops >= 1", "");
    // The time for the whole cycle with its loops, not for one loop.
    _cycleDuration = unsigned(duration);
    _cycleStartTime = StepTime();
    NoteChange();
    _cycleLoops = loops;
    _cycleDirection = direction;
    const int n = GetNumFrames();
    switch (stopType) {
    case kCycleStopFirst:
        _cycleStopFrame = 0;
        break;
    case kCycleStopLast:
        _cycleStopFrame = n - 1;
        break;
    case kCycleStopAtFrame:
        _cycleStopFrame = stopFrame >= n ? n - 1 : stopFrame;
        break;
    default:
        break;
    }
    _cycleStartFrame = GetFrame();
    // The way from the start frame to the stop frame, plus a full round for each loop after the
    // first. Going forward from 2 to 7 of 10 frames with 3 loops makes 5 + 20 = 25 steps.
    _cycleSteps = std::abs(_cycleStopFrame - _cycleStartFrame) + n * (loops - 1);
    _cycling = true;
    return this;
}

// Works the frame out from the time passed rather than counting steps, so late calls skip frames
// and the cycle still ends on time. The end takes two calls: one shows the stop frame and reports
// progress, the next clears _cycling and calls CyclingEnded.
void CastMemberImage::HandleCycle()
{
    if (!_cycling)
        return;
    if (_cycleDone) {
        _cycling = false;
        if (_img)
            SetFrame(_cycleStopFrame, 0);
        CyclingEnded();
        return;
    }
    float progress = 0.0f;
    // The times are unsigned, so subtracting a later start would wrap to a huge progress and end
    // the cycle; progress stays 0 instead.
    if (StepTime() < _cycleStartTime) {
        DebugOut(-1, "ERROR: _curTime is < _cycleStartTime - THIS SHOULD NEVER HAPPEN");
        DebugFlush();
    } else {
        progress = float(StepTime() - _cycleStartTime) / float(_cycleDuration);
    }
    _cycleDone = progress >= 1.0f;
    const int n = GetNumFrames();
    if (_img && n > 0) {
        if (_cycleDone) {
            SetFrame(_cycleStopFrame, 0);
        } else {
            // With 25 steps, 10 frames and progress 0.5, 12 steps are done, which leaves 2 after
            // the full round; forward from frame 2 that shows frame 4.
            const int step = int(float(_cycleSteps) * progress) % n;
            if (_cycleDirection == kCycleForward) {
                ShowLoopFrame((_cycleStartFrame + step) % n, 0);
            } else if (_cycleDirection == kCycleBackward) {
                int frame = (_cycleStartFrame - step) % n;
                // The remainder of a negative number is negative in C++: from frame 2 back 5 of 10
                // frames gives -3, which becomes 7.
                if (frame < 0)
                    frame += n;
                ShowLoopFrame(frame, 0);
            }
        }
    }
    // Progress is not capped, so the last call may pass a little more than 1.
    OnCycle(progress);
}

void CastMemberImage::OnCycle(double progress)
{
    (void)progress;
}

// The cue flag is cleared before the listener is called, so a listener that asks for another cue
// from inside Cue keeps its request.
void CastMemberImage::CyclingEnded()
{
    _cycling = false;
    if (_cueListener && _cycleCue) {
        _cycleCue = false;
        _cueListener->Cue(this, kCueFrameCycleEnded, 0);
    }
}

// Good for one cue only: ask again for each cycle that should report its end.
CastMemberImage* CastMemberImage::SetCycleCue()
{
    _cycleCue = true;
    return this;
}

// Drops the cycle's cue as well as the base class's; a running cycle goes on, but ends without a
// cue.
CastMember* CastMemberImage::CancelAllCues()
{
    CastMember::CancelAllCues();
    _cycleCue = false;
    return this;
}
