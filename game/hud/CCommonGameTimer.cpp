// The left panel's countdown clock (see CCommonGameTimer.h).
#include "hud/CCommonGameTimer.h"

#include <algorithm>
#include <cstdio>

#include "hud/CGameTimerConfigFile.h"
#include "hud/HudHost.h"
#include "scene/Cast.h"
#include "sprites/CastMemberImage.h"
#include "state/CGameTime.h"
#include "state/GameStateHost.h"

namespace {

const char* const kConfigPath = "cfg/commonobjects.cfg";
const char* const kEffectScript = "cfg/animations/Common/timer_sfx.cfg";
const char* const kDigitSheet = "img_timer_digits";
const char* const kRedDigitSheet = "img_timer_digitsRED";
const char* const kEffectSheet = "img_timer_sfx";
const int kLastSecondsMs = 10999;
const int kTimeUpMs = 999;
// The clock has two digits of minutes.
const int kMaxShownSeconds = 99 * 60 + 59;

// The whole seconds, within what four digits show, of a number of them.
int Shown(int seconds)
{
    return std::min(std::max(seconds, 0), kMaxShownSeconds);
}

// Minutes and seconds of a number of whole seconds, within what four digits
// show.
std::string SecondsText(int seconds)
{
    seconds = Shown(seconds);
    char text[8];
    std::snprintf(text, sizeof text, "%02d%02d", seconds / 60, seconds % 60);
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

CCommonGameTimer::CCommonGameTimer(HudHost* hudHost, CGameTime* pool)
    : HudCounter(hudHost, "GameTimer", kEffectScript), timePool(pool)
{
    if (timePool)
        timePool->AddTimer(this);
    config = new CGameTimerConfigFile(kConfigPath);
    Move(config->pos.GetX(), config->pos.GetY(), true);
}

CCommonGameTimer::~CCommonGameTimer()
{
    if (timePool)
        timePool->RemoveTimer(this);
    // The rest of the sprites go with the counter (HudCounter).
    if (GetCast())
        ReleaseRow(redDigits);
    delete config;
}

int CCommonGameTimer::GetTimeRemained() const
{
    return timePool ? timePool->GetTime() : 0;
}

std::string CCommonGameTimer::TimeText(int ms)
{
    return SecondsText(ms / 1000);
}

void CCommonGameTimer::SizeDigits(std::vector<CastMemberImage*>& list, const std::string& key, size_t n)
{
    while (list.size() > n) {
        ReleaseImage(list.back());
        list.pop_back();
    }
    while (list.size() < n)
        list.push_back(new CastMemberImage(scene, key, 0, 0, kDigitPriority, false));
}

void CCommonGameTimer::UpdateText()
{
    rolling = false;
    rollSteps = kRollSteps;
    const std::string text = TimeText(GetTimeRemained());
    SizeDigits(digits, kDigitSheet, text.size());
    SizeDigits(redDigits, kRedDigitSheet, text.size());
    const int n = static_cast<int>(text.size());
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<CastMemberImage*>& list = pass == 0 ? digits : redDigits;
        const bool shown = IsVisible() && (pass == 0) != red;
        for (int i = 0; i < n; ++i) {
            CastMemberImage* image = list[i];
            const char c = text[i];
            const int d = c - '0';
            image->SetFrame(IsDigit(c) ? (pass == 0 ? 50 - 5 * d : 5 * d) : 0, 0);
            const int w = image->GetW();
            const int h = image->GetH();
            const int offsets[4] = {5, w + 2, 2 * w + 6, 3 * w + 3};
            if (i < 4)
                image->Move(GetX() + offsets[i] - (w * n) / 2, GetY() - h / 2 - 1, false);
            image->Show(shown);
        }
    }
}

void CCommonGameTimer::Start()
{
    elapsedMs = 0;
    stopped = false;
    lastTime = GetCurTime();
    UpdateText();
    animRemaining = 0;
    UpdateText();
}

void CCommonGameTimer::Stop()
{
    elapsedMs = 0;
    stopped = true;
    lastTime = GetCurTime();
    UpdateText();
}

void CCommonGameTimer::Pause()
{
    if (GetTimeRemained() > 0)
        stopped = true;
    UpdateText();
}

void CCommonGameTimer::Resume()
{
    if (!stopped)
        return;
    resync = true;
    stopped = false;
}

void CCommonGameTimer::IncreaseElapsedTime(int seconds)
{
    if (stopped || !timePool || GetTimeRemained() <= 0)
        return;
    PlayEffect(kEffectSheet, GetX(), GetY());
    host->PlaySound("AU_TIME_DEDUCTION");
    elapsedMs += seconds * 1000;
    jumped = true;
    UpdateText();
}

void CCommonGameTimer::StartAnimation()
{
    animRemaining = 0;
    UpdateText();
    animRemaining = config->animationTime;
    animValue = GetTimeRemained();
}

void CCommonGameTimer::UnInitialize()
{
    Stop();
    animRemaining = 0;
    if (timePool)
        timePool->RemoveTimer(this);
    SizeDigits(digits, kDigitSheet, 0);
    SizeDigits(redDigits, kRedDigitSheet, 0);
    ReleaseImage(sfxImage);
    sfxImage = nullptr;
    // The readers stay: a later redraw or penalty may still read them.
}

void CCommonGameTimer::OnResume()
{
    resync = true;
}

void CCommonGameTimer::RollTextsFor(int ms)
{
    // The roll's texts come from the time itself, never from the texts of
    // an earlier second: kept from second to second they were a clock of
    // their own, which a tool-tip's reset or a penalty set apart from the
    // time, and the drums then rolled the tens without the units (07:30
    // rolled to 07:20 before it showed 07:29).
    currentText = TimeText(ms);
    previousText = SecondsText(ms / 1000 + 1);
    nextText = SecondsText(ms / 1000 - 1);
}

void CCommonGameTimer::RollStep()
{
    const int n = static_cast<int>(digits.size());
    for (int i = 0; i < n && i < 4; ++i) {
        const std::string& other = i == 3 ? previousText : nextText;
        if (static_cast<size_t>(i) >= currentText.size() || static_cast<size_t>(i) >= other.size() ||
            currentText[i] == other[i])
            continue;
        CastMemberImage* image = digits[i];
        const int frame = image->GetFrame();
        if (i == 2)
            image->SetFrame(frame < 54 ? frame + 1 : 25, 0);
        else
            image->SetFrame(frame < 51 ? frame + 1 : 0, 0);
    }
}

bool CCommonGameTimer::OnTimedScreen()
{
    const int screen = host->GetCurrentScreenId();
    return screen == GameStateHost::kSearchScreen || screen == GameStateHost::kZovorBoardScreen ||
           screen == GameStateHost::kMatch3Screen;
}

void CCommonGameTimer::Animate(unsigned int now)
{
    CastMember::Animate(now);
    if (resync) {
        resync = false;
        lastTime = now;
    }
    if (OnTimedScreen()) {
        const bool noToolTips = host->NoToolTipsUp();
        if (running && !stopped && noToolTips) {
            active = true;
            const int t0 = GetTimeRemained();
            elapsedMs += static_cast<int>(now - lastTime);
            // The pool sums its clocks: asked once for this frame.
            const int t = GetTimeRemained();
            if (!timePool || t <= kTimeUpMs) {
                elapsedMs = 0;
                stopped = true;
                host->ClockTimeUp(this);
                return;
            }
            // The text changes with the seconds it shows (asked every frame).
            if (Shown(t / 1000) != Shown(t0 / 1000)) {
                ++secondsTicked;
                UpdateText();
                rollSteps = 0;
                rolling = true;
                lastRollStep = now;
                RollTextsFor(t);
                if (t > kTimeUpMs && t <= kLastSecondsMs)
                    host->PlaySound("AU_CLOCK_TICK");
                rollStart = now + kRollDelayMs;
            }
            if (rolling && now > lastRollStep + kRollStepMs) {
                if (jumped) {
                    RollTextsFor(t);
                    jumped = false;
                } else if (now > rollStart) {
                    // The roll waits out its delay, then steps; it ends with
                    // its last step, which leaves the new digits standing.
                    lastRollStep = now;
                    RollStep();
                    if (++rollSteps >= kRollSteps) {
                        rollSteps = 0;
                        rolling = false;
                    }
                }
            }
        } else if (active && !noToolTips) {
            // A tool-tip holds the game: the roll is dropped and the digits
            // show the exact time.
            for (CastMemberImage* image : digits)
                image->SetFrame(image->GetFrame() % 5, 0);
            for (CastMemberImage* image : redDigits)
                image->SetFrame(image->GetFrame() % 5, 0);
            currentText.clear();
            nextText.clear();
            previousText.clear();
            UpdateText();
            active = false;
        }
    }
    if (animRemaining > 0) {
        int r = animRemaining - static_cast<int>(now - lastTime);
        if (r < 0)
            r = 0;
        const float share = static_cast<float>(animRemaining - r) / static_cast<float>(animRemaining);
        animValue = static_cast<int>(static_cast<float>(animValue) +
                                     static_cast<float>(GetTimeRemained() - animValue) * share);
        animRemaining = r < 1 ? 0 : r;
        UpdateText();
    }
    lastTime = now;
}
