// CSearchScreen: the ambient animations of a location (a flame, a swinging
// sign), read from the location's anims.cfg when the screen creates its
// objects, stilled when the search is won and removed when the objects go.
#include "screens/search/CSearchScreen.h"

#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"
#include "screens/search/ANIMPROPCastMemberImage.h"

namespace {

const char* const kSection = "Animation";

// Joins without a separator and puts the number before the name: Key("ScaleX", 2) gives
// "Anim2ScaleX".
std::string Key(const char* pattern, int n)
{
    return "Anim" + std::to_string(n) + pattern;
}

// An empty suffix gives the key that holds the step's mode, "Anim0SpecialStep1" for n 0 and s 1;
// with "Fade_Length" it becomes "Anim0SpecialStep1Fade_Length".
std::string StepKey(int n, int s, const char* suffix)
{
    return "Anim" + std::to_string(n) + "SpecialStep" + std::to_string(s) + suffix;
}

int Number(ConfigFile& file, const std::string& key, double def)
{
    return MultiType::ToInt(double(file.Value(kSection, key, def)));
}

} // namespace

std::string CSearchScreen::AmbientFile()
{
    return "cfg/animations/" + SearchFolder() + "/" + locationName + "/anims.cfg";
}

// Each sprite leaves through its scene, so the list is emptied straight after and keeps no pointer
// to a removed one. With an empty list this does nothing, which lets a build start with it.
void CSearchScreen::RemoveAmbientAnimations()
{
    for (ANIMPROPCastMemberImage* animation : ambientAnimations) {
        animation->StopLooping(0);
        RemoveSprite(animation);
    }
    ambientAnimations.clear();
}

void CSearchScreen::StillAmbientAnimations()
{
    for (ANIMPROPCastMemberImage* animation : ambientAnimations) {
        // Passing the current frame holds the picture where it is, where the removal passes 0. The
        // sprites stay in the list, so a later removal still finds them.
        animation->StopLooping(animation->GetFrame());
        animation->FadeStop();
    }
}

void CSearchScreen::BuildAmbientAnimations()
{
    RemoveAmbientAnimations();
    delete ambientReader;
    ambientReader = new ConfigFile(AmbientFile(), false, false);
    ambientReader->AllowFlushes(false);
    ConfigFile& file = *ambientReader;
    // Without a numAnims entry the count is 0 and the location simply gets no animations.
    const int count = Number(file, "numAnims", 0);
    for (int n = 0; n < count; ++n) {
        const std::string image = file.Value(kSection, Key("Image", n), "").Text();
        if (image.empty()) {
            DebugOut(-1, "%s: animation %d names no image; left out", AmbientFile().c_str(), n);
            // A gap doesn't renumber the rest: with numAnims 3 and no Anim1Image, animations 0 and
            // 2 are still built.
            continue;
        }
        ANIMPROPCastMemberImage* animation =
            new ANIMPROPCastMemberImage(this, image, Number(file, Key("X", n), 0),
                                        Number(file, Key("Y", n), 0), Number(file, Key("Depth", n), 0));
        ambientAnimations.push_back(animation);
        animation->SetScale(float(double(file.Value(kSection, Key("ScaleX", n), 1.0))),
                            float(double(file.Value(kSection, Key("ScaleY", n), 1.0))));
        animation->loopSpeed = Number(file, Key("LoopSpeed", n), 0);
        animation->beginLoopDelay = Number(file, Key("BeginLoopDelay", n), 0);
        animation->endLoopDelay = Number(file, Key("EndLoopDelay", n), 0);
        const int loopTimes = Number(file, Key("LoopTimes", n), 0);
        // The match is exact, so "true" or "1" selects the plain loop below.
        if (file.Value(kSection, Key("Special", n), "").Text() == "True") {
            const int steps = Number(file, Key("NumSpecialSteps", n), 1);
            for (int s = 0; s < steps; ++s) {
                SpecialLoop step;
                step.mode = file.Value(kSection, StepKey(n, s, ""), "").Text();
                if (step.mode == "Stop") {
                    step.stopOnFrame = Number(file, StepKey(n, s, "StopOnFrame"), 1);
                } else if (step.mode == "Fade") {
                    step.fadeFromFrame = Number(file, StepKey(n, s, "Fade_FromFrame"), 1);
                    step.fadeLength = Number(file, StepKey(n, s, "Fade_Length"), 1);
                    step.fadeFromAlpha = Number(file, StepKey(n, s, "Fade_FromAlpha"), 1);
                    step.fadeToAlpha = Number(file, StepKey(n, s, "Fade_ToAlpha"), 1);
                }
                // A step whose mode is neither Stop nor Fade is added too, with its other fields
                // as SpecialLoop sets them.
                animation->AddStep(step);
            }
            // Runs once the whole step list is in place. Only the repeat count is passed here;
            // speed and delays are left in the animation's fields set above.
            animation->StartSteps(loopTimes);
        } else {
            animation->Loop(animation->loopSpeed, loopTimes, animation->beginLoopDelay,
                            animation->endLoopDelay);
        }
    }
}
