// The intro cut-scene (see CCutsceneScreen.h).
#include "screens/cutscene/CCutsceneScreen.h"

#include <algorithm>
#include <string>

#include "hud/CLeftPanel.h"
#include "media/Channel.h"
#include "media/ImageResources.h"
#include "media/Sound.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/cutscene/IntroCastMemberImage.h"
#include "screens/ScreenHost.h"

namespace {

// The ticks of the 21 phases, in order.
constexpr int kPhaseTicks[CCutsceneScreen::kPhases] = {100, 200, 30, 300, 450, 50,  690, 50, 550, 50, 490,
                                                       50,  610, 50, 710, 50,  960, 50,  90, 260, 1};

// Stacking in the controller's scene: lower numbers lie nearer.
constexpr int kBackgroundPriority = 50;
constexpr int kProjectorPriority = 47;
constexpr int kFirstSlidePriority = 46;
constexpr int kCurtainPriority = 38;
constexpr int kMiddlePriority = 37;
constexpr int kTopPriority = 31;
constexpr int kArmPriority = 30;
// How far the slides and the projector move into the picture at the end of
// the first phase.
constexpr int kSlideShiftX = 128;
constexpr int kSlideShiftY = -68;
constexpr int kProjectorShiftX = 72;
constexpr int kProjectorShiftY = -191;
// The curtain is drawn at twice its size about its centre: half its frame
// further right and down, its doubled picture starts at (360, 73).
constexpr int kCurtainCentreShiftX = 103;
constexpr int kCurtainCentreShiftY = 64;
constexpr float kCurtainScale = 2.0f;
// Loops: passes of a slide, of the projector, the arm's waves.
constexpr int kSlidePasses = 100;
constexpr int kProjectorPasses = 10000;
constexpr int kArmWavePasses = 3;
constexpr int kArmWaveFirstDelay = 20;
constexpr int kArmWavePause = 153;
constexpr int kProjectorLoopRepeats = 20;
constexpr int kEndStateDelay = 500;

const char* const kSlideKeyPrefix = "img_slide";
// The stage's back wall. "img_background" is the framework's shared demo
// backdrop, so the cut-scene's own picture has a name of its own.
const char* const kBackgroundSheet = "img_intro_background";
// The registry group of the stage's sheets.
const char* const kIntroImageGroup = "cutscenescreen";

// Plays a sound once, with no listener.
void PlayOnce(const char* name)
{
    Sound::Play(name);
}

} // namespace

int CCutsceneScreen::PhaseTicks(int phase)
{
    return phase >= 0 && phase < kPhases ? kPhaseTicks[phase] : 0;
}

int CCutsceneScreen::TotalTicks()
{
    int total = 0;
    for (int ticks : kPhaseTicks)
        total += ticks;
    return total;
}

CCutsceneScreen::CCutsceneScreen(ScreenHost* owner) : CMTarsiScreen(owner)
{
    SetName("CCutsceneScreen");
    // A press anywhere on the screen reaches MouseDown: the skip.
    AllowInput(true);
    AllowClicks(true);
}

CCutsceneScreen::~CCutsceneScreen() = default;

void CCutsceneScreen::CreateObjects()
{
    if (objectsCreated)
        return;
    // A level's start lets the stage's sheets go; a later show (another
    // player's first game in this run) loads them again.
    ImageResources::Load(kIntroImageGroup);
    CMTarsiScreen::CreateObjects();
    bgSprite = new IntroCastMemberImage(this, kBackgroundPriority, kBackgroundSheet, 0, 0);
    projectorSprite = new IntroCastMemberImage(
        this, kProjectorPriority, IntroCastMemberImage::kProjectorSheet, kProjectorX, kProjectorY);
    for (int k = 0; k < kSlides; ++k)
        slideSprites[k] = new IntroCastMemberImage(this, kFirstSlidePriority - k,
                                                   kSlideKeyPrefix + std::to_string(k), kSlideX, kSlideY);
    curtainSprite = new IntroCastMemberImage(this, kCurtainPriority, IntroCastMemberImage::kCurtainSheet,
                                             kCurtainX, kCurtainY);
    curtainSprite->Hide();
    curtainSprite->SetScale(kCurtainScale, kCurtainScale);
    curtainSprite->Move(kCurtainX, kCurtainY, false);
    curtainSprite->Move(kCurtainX + kCurtainCentreShiftX, kCurtainY + kCurtainCentreShiftY, false);
    curtainSprite->Show();
    middleSprite = new IntroCastMemberImage(this, kMiddlePriority, "img_middle", 0, 0);
    topSprite = new IntroCastMemberImage(this, kTopPriority, "img_top", 0, 0);
    armSprite = new IntroCastMemberImage(this, kArmPriority, "img_arm", kArmX, kArmY);
    for (IntroCastMemberImage* sprite : {bgSprite, middleSprite, topSprite, armSprite})
        sprite->Show();
    projectorSprite->Hide();
    for (IntroCastMemberImage* slide : slideSprites)
        slide->Hide();

    playing = true;
    finished = false;
    phase = 0;
    phaseTicks = kPhaseTicks[0];
    lastTick = GameTime::Ticks() / kTickMs;
    objectsCreated = true;
}

void CCutsceneScreen::DeleteObjects()
{
    objectsCreated = false;
}

void CCutsceneScreen::FinalDeleteObjects()
{
    DeleteObjects();
    IntroCastMemberImage** members[] = {&bgSprite,        &curtainSprite, &middleSprite,
                                        &projectorSprite, &topSprite,     &armSprite};
    for (IntroCastMemberImage** member : members) {
        IntroCastMemberImage* sprite = *member;
        *member = nullptr;
        if (!sprite)
            continue;
        sprite->DeleteOnRemovedFromCast(true);
        if (sprite->GetCast())
            sprite->SetCast(nullptr);
        else
            delete sprite;
    }
    for (IntroCastMemberImage*& slide : slideSprites) {
        IntroCastMemberImage* sprite = slide;
        slide = nullptr;
        if (!sprite)
            continue;
        sprite->DeleteOnRemovedFromCast(true);
        if (sprite->GetCast())
            sprite->SetCast(nullptr);
        else
            delete sprite;
    }
}

void CCutsceneScreen::OnActivateScreen(bool on)
{
    // A show asked for again after an earlier one ended, was skipped or was
    // stopped starts from the beginning with a stage of its own.
    if (on && !objectsCreated)
        CreateObjects();
    CMTarsiScreen::OnActivateScreen(on);
    // The stage fills the window: the left panel waits behind it.
    if (CLeftPanel* panel = screenHost->GetLeftPanel())
        panel->ShowLeftPanel(!on);
    if (!on)
        StopShow();
}

void CCutsceneScreen::StopShow()
{
    // Another screen took over while the show ran: its stage and its voices
    // go, and the story is not moved on from here.
    const bool running = playing;
    playing = false;
    if (objectsCreated || bgSprite)
        FinalDeleteObjects();
    if (running) {
        Channel::StopAll();
        projectorLoopChannel = -1;
    }
}

void CCutsceneScreen::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    switch (state) {
    case 1:
        GroupShow(true);
        screenHost->ShowLoadingIndicator(false, false);
        ChangeState(2);
        break;
    case 3:
        ChangeState(4, kEndStateDelay);
        break;
    case 4:
        DeleteObjects();
        screenHost->CutsceneEnded();
        break;
    default:
        break;
    }
}

void CCutsceneScreen::ButtonClicked(int /*id*/, int /*button*/) {}

void CCutsceneScreen::Animate(unsigned int now)
{
    CMTarsiScreen::Animate(now);
    if (!playing)
        return;
    const unsigned tick = GameTime::Ticks() / kTickMs;
    const unsigned passed = std::min(tick - lastTick, kMostTicksPerFrame);
    lastTick = tick;
    for (unsigned n = 0; n < passed && playing; ++n)
        Tick();
}

bool CCutsceneScreen::MouseDown(int /*x*/, int /*y*/, int /*button*/)
{
    Finish();
    return true;
}

void CCutsceneScreen::Finish()
{
    // The end and the skip move the story on once; a later press finds the
    // show finished and does nothing.
    if (finished)
        return;
    finished = true;
    playing = false;
    phase = 0;
    phaseTicks = 0;
    FinalDeleteObjects();
    Channel::StopAll();
    projectorLoopChannel = -1;
    ChangeState(3, endDelay);
}

void CCutsceneScreen::Tick()
{
    --phaseTicks;
    if (phaseTicks > 0)
        return;
    const int ending = phase;
    if (ending == kPhases - 1) {
        Finish();
        return;
    }
    EndPhase(ending);
    if (!playing)
        return;
    phase = ending + 1;
    phaseTicks = kPhaseTicks[phase];
}

void CCutsceneScreen::ShowSlide(int n)
{
    IntroCastMemberImage* slide = slideSprites[n];
    if (!slide)
        return;
    slide->Show();
    slide->Loop(kFrameMs, kSlidePasses, 0, 0);
}

void CCutsceneScreen::HideSlide(int n)
{
    IntroCastMemberImage* slide = slideSprites[n];
    if (!slide)
        return;
    slide->Hide();
    slide->StopLooping(0);
}

void CCutsceneScreen::EndPhase(int ending)
{
    switch (ending) {
    case 0:
        if (!curtainSprite) {
            playing = false;
            return;
        }
        bgSprite->Show();
        curtainSprite->Show();
        middleSprite->Show();
        projectorSprite->Hide();
        for (IntroCastMemberImage* slide : slideSprites)
            slide->Hide();
        topSprite->Show();
        armSprite->Show();
        for (IntroCastMemberImage* slide : slideSprites)
            slide->Move(slide->GetX() + kSlideShiftX, slide->GetY() + kSlideShiftY, false);
        curtainSprite->Loop(kFrameMs, 1, 0, 0);
        PlayOnce("AU_CURTAIN");
        break;
    case 1:
        curtainSprite->StopLooping(kCurtainOpenFrame);
        projectorSprite->Move(projectorSprite->GetX() + kProjectorShiftX,
                              projectorSprite->GetY() + kProjectorShiftY, false);
        projectorSprite->Show();
        projectorSprite->Loop(kFrameMs, kProjectorPasses, 0, 0);
        PlayOnce("AU_PROJECTOR_START");
        break;
    case 2:
        ShowSlide(0);
        break;
    case 3:
        ShowSlide(1);
        PlayOnce("AU_INTRO_CUTSCENE_VO_1");
        // The player answers 0 both for channel 0 and for "not played":
        // only a sound that exists gets its channel remembered, so stopping
        // it never stops another sound's channel 0.
        if (Sound::GetSound("AU_PROJECTOR_LOOP") && Sound::CheckSoundRecords("AU_PROJECTOR_LOOP"))
            projectorLoopChannel = Sound::Play("AU_PROJECTOR_LOOP", kProjectorLoopRepeats, nullptr, -1, 1);
        break;
    case 4:
    case 6:
    case 10:
    case 12:
    case 14:
    case 16:
        HideSlide(ending / 2 - 1);
        PlayOnce("AU_SLIDE_CHANGE");
        break;
    case 8:
        HideSlide(3);
        armSprite->Loop(kFrameMs, kArmWavePasses, kArmWaveFirstDelay, kArmWavePause);
        PlayOnce("AU_SLIDE_CHANGE");
        break;
    case 5:
    case 7:
    case 9:
    case 11:
    case 13:
        ShowSlide((ending - 1) / 2);
        PlayOnce(("AU_INTRO_CUTSCENE_VO_" + std::to_string((ending - 1) / 2)).c_str());
        break;
    case 15:
        ShowSlide(7);
        armSprite->Loop(kFrameMs, 1, 0, 0);
        PlayOnce("AU_INTRO_CUTSCENE_VO_7");
        break;
    case 17:
        ShowSlide(0);
        break;
    case 18:
        projectorSprite->Hide();
        projectorSprite->StopLooping(0);
        HideSlide(0);
        if (projectorLoopChannel >= 0)
            Channel::StopChannel(projectorLoopChannel);
        projectorLoopChannel = -1;
        break;
    default:
        break;
    }
}
