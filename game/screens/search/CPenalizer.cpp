/*
 * Judges wrong clicks by the quiet time before them. Animate adds up that time in milliseconds
 * while ReportWrongClick reads and restarts it, and both do their counting only after
 * Activate(true).
 */
#include "screens/search/CPenalizer.h"

#include "screens/search/CPenalizerCfgFile.h"
#include "screens/search/CSearchScreen.h"

CPenalizer::CPenalizer(CSearchScreen* owner)
    : CastMember(owner->GetScreenCast(), 0, 0, 0),
      screen(owner),
      settings(new CPenalizerCfgFile("cfg/penalty.cfg", false))
{
    SetName("CPenalizer");
    quietTime = Period();
    lastFrameTime = int(GetCurTime());
}

CPenalizer::~CPenalizer()
{
    delete settings;
    settings = nullptr;
}

int CPenalizer::Period() const
{
    return settings->acceptablePeriod * 1000;
}

void CPenalizer::Reset()
{
    quickClicks = 0;
    quietTime = Period();
}

void CPenalizer::Activate(bool on)
{
    if (on == active)
        return;
    active = on;
    if (on) {
        // Animate leaves lastFrameTime alone while inactive, so the first active frame must renew
        // it or the whole pause would count as quiet time.
        resync = true;
        Reset();
    }
}

void CPenalizer::Animate(unsigned int now)
{
    CastMember::Animate(now);
    if (!active)
        return;
    if (resync) {
        resync = false;
        lastFrameTime = int(now);
    }
    if (quietTime < Period()) {
        quietTime += int(now) - lastFrameTime;
    } else if (quickClicks > 0) {
        quietTime = Period();
        quickClicks = 0;
    }
    lastFrameTime = int(now);
}

void CPenalizer::ReportWrongClick()
{
    if (!active)
        return;
    if (quietTime < Period())
        ++quickClicks;
    quietTime = 0;
    // With a count of 5, the first click leaves quickClicks at 0 and five quick ones raise it to
    // 5, all with sound; the next quick one is silent.
    if (quickClicks <= settings->acceptableCount)
        screen->PlaySound("AU_WRONG_ITEM");
}
