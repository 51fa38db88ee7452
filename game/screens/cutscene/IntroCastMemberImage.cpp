// A picture of the intro cut-scene (see IntroCastMemberImage.h).
#include "screens/cutscene/IntroCastMemberImage.h"

#include <vector>

#include "screens/CMTarsiScreen.h"
#include "screens/ScreenHost.h"

const char* const IntroCastMemberImage::kProjectorSheet = "img_projector";
const char* const IntroCastMemberImage::kCurtainSheet = "img_intro_curtain";

IntroCastMemberImage::IntroCastMemberImage(CMTarsiScreen* screen, int priority, const std::string& sheet,
                                           int x, int y)
    : CastMemberImage(screen->GetScreenHost()->GetCast(), sheet, x, y, priority, false),
      owner(screen),
      imageKey(sheet)
{
    SetName(sheet);
    if (imageKey == kProjectorSheet && GetNumFrames() > kProjectorLoopFrame) {
        // The projector plays its frames as a sequence, so that the end of a
        // pass can send the loop back to the running frames instead of 0.
        std::vector<int> frames;
        for (int i = 0; i < GetNumFrames(); ++i)
            frames.push_back(i);
        NewFrameSequence(frames.data(), static_cast<int>(frames.size()), true);
    }
}

void IntroCastMemberImage::OnLooped()
{
    if (imageKey == kProjectorSheet) {
        if (GetSequenceLength() > kProjectorLoopFrame)
            SetSequenceIndex(kProjectorLoopFrame);
    } else if (imageKey == kCurtainSheet) {
        Hide();
    }
}
