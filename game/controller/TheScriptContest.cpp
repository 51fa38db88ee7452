// TheScript: the hooks of a sweepstakes entry flow. The game ships without a
// contest: no holder (ZL3ContestInfo) is ever made, so each hook returns at
// once, except that a click on a search screen's marketing picture still
// raises contestActive. With a holder the hooks do what needs none of the
// flow's dialogs, which are not part of the game.

#include "controller/TheScript.h"

#include "controller/ZL3ContestInfo.h"
#include "state/SweepsRecord.h"
#include "hud/CCommonGameTimer.h"
#include "scene/Cast.h"
#include "sprites/CastMemberButton.h"

namespace {

const char* const kContestButtonImage = "img_enter_contest";
const int kContestButtonPriority = 5;
const int kHijackDelayMs = 1000;
const int kButtonStateEnabled = 100;
const int kButtonStateDisabled = 200;

} // namespace

void TheScript::CONTEST_AddContentToCast()
{
    if (!contestInfo)
        return;
    ZL3ContestInfo::TDestroyCastMember(contestInfo->contestButton);
    Cast* menu = GetMenuCast();
    if (contestInfo->entered || !menu)
        return;
    CastMemberButton* button = new CastMemberButton(menu, kContestButtonImage, ZL3ContestInfo::kContestButton,
                                                    0, 0, kContestButtonPriority);
    button->SetButtonListener(this);
    button->Hide();
    if (contestInfo->config)
        button->ContinueAnimation(contestInfo->config, nullptr, 0, 1);
    contestInfo->contestButton = button;
}

void TheScript::CONTEST_ClearContentFromCast()
{
    if (contestInfo)
        ZL3ContestInfo::TDestroyCastMember(contestInfo->contestButton);
}

void TheScript::CONTEST_EnableControls(bool enable)
{
    if (!contestInfo || !contestInfo->contestButton)
        return;
    CastMemberButton* button = contestInfo->contestButton;
    button->SetEnabled(enable);
    button->AllowMouseMoves(enable);
    button->AllowClicks(enable);
    button->AllowInput(enable);
    if (contestInfo->config)
        button->ContinueAnimation(contestInfo->config, nullptr,
                                  enable ? kButtonStateEnabled : kButtonStateDisabled, 1);
}

void TheScript::CONTEST_ButtonClicked(int id, int /*mouseButton*/)
{
    if (!contestInfo || id != ZL3ContestInfo::kContestButton)
        return;
    ForceDialogsDispose();
    DebugVar2(0, "contest: the entry dialogs are not part of this game");
}

void TheScript::CONTEST_HijackGameContentForContest()
{
    contestActive = true;
    if (contestInfo && contestInfo->hijackEnabled)
        ChangeState(kContestState, kHijackDelayMs);
}

void TheScript::CONTEST_DoState(int state)
{
    if (!contestInfo || state != kContestState)
        return;
    contestActive = false;
    ButtonClicked(ZL3ContestInfo::kContestButton, 1);
}

void TheScript::CONTEST_CloseAndResume()
{
    ForceDialogsDispose();
    if (leftPanel->gameTimer) {
        leftPanel->gameTimer->running = true;
        leftPanel->gameTimer->stopped = false;
    }
}

void TheScript::CONTEST_DialogButtonClicked(int dialogId, int button, int /*how*/)
{
    if (!contestInfo)
        return;
    // Only the answers that close the flow need no dialog of it.
    switch (dialogId) {
    case ZL3ContestInfo::kQuestionDialog:
    case ZL3ContestInfo::kInformationDialog:
        if (button == 2)
            CONTEST_CloseAndResume();
        break;
    case ZL3ContestInfo::kConfirmationDialog:
        if (button == 1) {
            contestInfo->entered = true;
            ZL3ContestInfo::TDestroyCastMember(contestInfo->contestButton);
            CONTEST_DisableContest(contestInfo);
            CONTEST_CloseAndResume();
        } else if (button == 2) {
            CONTEST_CloseAndResume();
        }
        break;
    default:
        break;
    }
}

void TheScript::CONTEST_DialogItemSet(int /*dialogId*/, int /*itemId*/, int /*value*/, bool /*flag*/)
{
    // The items reported here belong to the flow's dialogs, which the game
    // does not have.
}

void TheScript::CONTEST_DialogDetached(int dialogId)
{
    if (!contestInfo)
        return;
    bool known = false;
    CastMemberDialog*& dialog = contestInfo->DialogOf(dialogId, known);
    if (known)
        ZL3ContestInfo::TDestroyDialog(dialog);
}

void TheScript::CONTEST_DisableContest(ZL3ContestInfo* /*info*/)
{
    SweepsRecord::MarkContestEntered(GetPlayerName(0));
    toolTips.marketingDone = true;
}

void TheScript::CONTEST_Shutdown()
{
    delete contestInfo;
    contestInfo = nullptr;
}
