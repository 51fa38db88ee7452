// The controller as the heads-up display sees it (see TheScriptHudHost.h).
#include "controller/TheScriptHudHost.h"

#include "controller/TheConfigFile.h"
#include "controller/TheScript.h"
#include "hud/CCommonGameTimer.h"
#include "hud/CLeftPanel.h"
#include "hud/CLeftPanelConfigFile.h"
#include "media/Sound.h"
#include "screens/search/CSearchScreen.h"
#include "sprites/CastMember.h"
#include "state/CDKGameStateData.h"
#include "state/CGameTime.h"

namespace {

// The search screen's score roll counts in steps of 50 ms.
const Uint32 kScoreRollStepMs = 50;

} // namespace

TheScriptHudHost::TheScriptHudHost(TheScript* owner)
    : script(owner),
      layout(new CLeftPanelConfigFile(kLayoutFile)),
      panel(new CLeftPanel(this, layout,
                           PanelCounters{owner->score, owner->levelScore, owner->pendingScore,
                                         owner->numJewels, owner->levelNumJewels, owner->numCoins,
                                         owner->numSpecials, owner->intuitionLevel, owner->hintAdded}))
{}

TheScriptHudHost::~TheScriptHudHost()
{
    delete panel;
    delete layout;
}

Cast* TheScriptHudHost::GetHudCast()
{
    // The game's own scene holds the panel for the whole run, also while the
    // menu is shown in between games.
    Cast* scene = script->GetGameCast();
    return scene ? scene : script->GetCast();
}

int TheScriptHudHost::GetCurrentScreenId()
{
    return script->CurrentScreen;
}

bool TheScriptHudHost::NoToolTipsUp()
{
    return script->NoToolTipsUp();
}

void TheScriptHudHost::ClockTimeUp(CastMember* clock)
{
    script->Cue(clock, CCommonGameTimer::kTimeUpCue, 0);
}

void TheScriptHudHost::PlaySound(const std::string& name, int loops)
{
    Sound::Play(name, loops, nullptr, -1, 1);
}

void TheScriptHudHost::InitTarsiScreens()
{
    script->InitTarsiScreens();
}

CGameTime* TheScriptHudHost::GetTimePool()
{
    return script->gameState ? script->gameState->timePool.get() : nullptr;
}

Font* TheScriptHudHost::GetStatsFont()
{
    return script->gameConfig ? script->gameConfig->statsFont : nullptr;
}

ButtonListener* TheScriptHudHost::GetPanelButtonListener()
{
    return script;
}

void TheScriptHudHost::RestartSearchScoreRoll()
{
    CSearchScreen* search = script->searchScreen;
    if (!search)
        return;
    // The next roll step waits for the next 50 ms tick.
    search->scoreTickLast = CastMember::GetTicks() / kScoreRollStepMs;
    search->scoreTickNow = search->scoreTickLast + 1;
}

void TheScriptHudHost::SearchPickedUpZovor()
{
    if (script->searchScreen)
        script->searchScreen->PickedUpZovor();
}

void TheScriptHudHost::SearchPickedUpCoin()
{
    if (script->searchScreen)
        script->searchScreen->PickedUpCoin();
}
