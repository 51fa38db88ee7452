// The update server's answer in the running menu: promotions, news lines,
// required and optional updates with their dialogs and buttons, and the
// links they open (through a fake browser launcher).
#include "framework/shell/ShellTestSupport.h"

#include "dialogs/CastMemberDialog.h"
#include "dialogs/DialogItem.h"
#include "platform/PlatformFakes.h"
#include "shell/ConfigFileMenu.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberText.h"

using shelltest::GameScriptDouble;
using shelltest::ShellFixture;
using State = AppScript::ShellState;

namespace {

// Each test first runs the shell to the menu's news state and then hands answers straight to the
// script through AnswerWebReply, so no server takes part. Clicks are given by dialog id and item
// number: on both dialogs item 1 accepts and item 2 declines.
class UpdateFixture : public ShellFixture {
protected:
    void ToMenu()
    {
        Start("fullscreen=0\nallowloadingthread=0\n");
        // ASSERT_TRUE leaves only ToMenu when it fails; the calling test still runs on.
        ASSERT_TRUE(RunUntil(State::SHELL_MENU_NEWS));
    }
    // Gives 0 when no dialog is up, so a comparison with a dialog constant fails cleanly instead
    // of following a null pointer.
    int DialogId()
    {
        CastMemberDialog* dialog = _script->GetUpdateDialog();
        return dialog ? dialog->GetID() : 0;
    }
    // Compares whole item texts, not parts of them: Shows("x") stays false for a longer message
    // that merely contains an x.
    bool Shows(const std::string& text)
    {
        CastMemberDialog* dialog = _script->GetUpdateDialog();
        if (!dialog)
            return false;
        for (DialogItem* item : dialog->GetItems())
            if (item->GetText() == text)
                return true;
        return false;
    }
    // As a member it is in place before SetUp and outlives TearDown, so it covers the whole life
    // of the framework.
    platform::ScopedFakeLinkLauncher _browser;
};

TEST_F(UpdateFixture, APromotionIsOfferedOnceARunAndItsLinkOpensOnAccept)
{
    ToMenu();
    _script->AnswerWebReply("promo*Hello*https://example.org/offer*");
    EXPECT_EQ(DialogId(), AppScript::kPromoDialog);
    EXPECT_TRUE(Shows("Hello"));
    EXPECT_EQ(_script->GetUpdateUrl(), "https://example.org/offer");
    EXPECT_FALSE(_script->UpdateRequired());
    // Declining comes first to show that the offer survives it: the accept that follows still
    // opens the link.
    _script->DialogButtonClicked(AppScript::kPromoDialog, 2, 1);
    EXPECT_TRUE(_browser.Opened().empty()) << "declining a promotion opens nothing";
    _script->DialogButtonClicked(AppScript::kPromoDialog, 1, 1);
    ASSERT_EQ(_browser.Opened().size(), 1u);
    EXPECT_EQ(_browser.Opened()[0], "https://example.org/offer");

    // The pointer is compared because a newly built promotion would carry the same kPromoDialog
    // id.
    CastMemberDialog* first = _script->GetUpdateDialog();
    _script->AnswerWebReply("promo*Hello*https://example.org/offer*");
    EXPECT_EQ(_script->GetUpdateDialog(), first) << "the same promotion is not shown twice in a run";
}

struct NewsCase {
    const char* answer;
    const char* news;
};

TEST_F(UpdateFixture, NewsTextsAreTakenBetweenTheStarsOrAfterTheToken)
{
    ToMenu();
    // The token may stand anywhere in the answer. The text runs to the next star, so "xx
    // news*A*B*" gives "A", or to the end when no star follows.
    const NewsCase cases[] = {
        {"news*Tonight only*", "Tonight only"},
        {"news*abc", "abc"},
        {"xx news*A*B*", "A"},
    };
    for (const NewsCase& c : cases) {
        _script->AnswerWebReply(c.answer);
        EXPECT_EQ(_script->GetMenuConfig()->_newsText, c.news) << c.answer;
    }
    // The last case of the loop left "A" behind; finding it still there shows that the "N" of this
    // answer was not taken.
    _script->AnswerWebReply("promo*P*https://example.org/*news*N*");
    EXPECT_EQ(DialogId(), AppScript::kPromoDialog) << "a promotion wins over news";
    EXPECT_EQ(_script->GetMenuConfig()->_newsText, "A");
}

TEST_F(UpdateFixture, NewsLinesStandOneBelowTheOtherAndAreNotDoubledAfterAGame)
{
    ToMenu();
    _script->GetMenuConfig()->SetNews("The desert wind carries news of a hidden temple beyond the oasis");
    _script->MakeNewsLines();
    // Plain auto copies the vector, so the comparison after the second build is against the
    // pointers of the first one.
    const auto lines = _script->GetNewsLines();
    ASSERT_GE(lines.size(), 2u) << "wrapped at the line length";
    EXPECT_EQ(lines[1]->GetY(), lines[0]->GetY() + lines[0]->GetH());
    EXPECT_EQ(lines[0]->GetName(), "newsCastMember 0");
    _script->MakeNewsLines(); // state 11 again, after a game
    EXPECT_EQ(_script->GetNewsLines(), lines);
    for (CastMemberText* line : lines)
        EXPECT_TRUE(_script->GetMenuCast()->Contains(line));
}

TEST_F(UpdateFixture, DecliningARequiredUpdateQuits)
{
    ToMenu();
    // A required update names its link before its message, the reverse of a promotion.
    _script->AnswerWebReply("oof*https://example.org/new/*Please update now*");
    EXPECT_EQ(DialogId(), AppScript::kUpdateDialog);
    EXPECT_TRUE(_script->UpdateRequired());
    EXPECT_TRUE(Shows("Please update now"));
    EXPECT_EQ(_script->GetUpdateUrl(), "https://example.org/new/");
    _script->DialogButtonClicked(AppScript::kUpdateDialog, 2, 1);
    EXPECT_TRUE(RunUntilEntered(State::SHELL_QUIT_REQUEST, 500));
}

TEST_F(UpdateFixture, AnOptionalUpdateWithAShortMessageUsesTheMenuTextAndDecliningShowsTheButton)
{
    ToMenu();
    ASSERT_FALSE(_script->GetUpdateButton()->IsVisible());
    // The one-letter message is too short to be shown, so the dialog falls back on the menu's own
    // text.
    _script->AnswerWebReply("ood*https://example.org/new/*x*");
    EXPECT_EQ(DialogId(), AppScript::kUpdateDialog);
    EXPECT_FALSE(_script->UpdateRequired());
    EXPECT_TRUE(Shows("A newer version of Zelmora is available."));
    EXPECT_FALSE(Shows("x"));
    _script->DialogButtonClicked(AppScript::kUpdateDialog, 2, 1);
    EXPECT_TRUE(_script->GetUpdateButton()->IsVisible());
    EXPECT_TRUE(_browser.Opened().empty());

    // Item 5 accepts like item 1; the update button re-offers the same answer.
    _script->ButtonClicked(AppScript::kUpdateButton, 1);
    // No new answer was given since the decline; the button rebuilds the dialog from the
    // remembered one.
    EXPECT_EQ(DialogId(), AppScript::kUpdateDialog);
    _script->DialogButtonClicked(AppScript::kUpdateDialog, 5, 1);
    ASSERT_EQ(_browser.Opened().size(), 1u);
    EXPECT_EQ(_browser.Opened()[0], "https://example.org/new/");

    // A later answer without tokens shows the remembered offer's button again.
    _script->GetUpdateButton()->Hide();
    // The button was hidden just before, so only this empty answer can have made it visible.
    _script->AnswerWebReply("");
    EXPECT_TRUE(_script->GetUpdateButton()->IsVisible());
}

TEST_F(UpdateFixture, OnlyHttpAndHttpsLinksAreOpened)
{
    ToMenu();
    const char* refused[] = {"javascript:x", "file:///etc/passwd", ""};
    for (const char* link : refused) {
        _script->AnswerWebReply(std::string("promo*Look*") + link + "*");
        _script->DialogButtonClicked(AppScript::kPromoDialog, 1, 1);
    }
    EXPECT_TRUE(_browser.Opened().empty());
    // The counterpart to the refusals: it shows that the fake launcher does record a link that is
    // let through, so the empty list above means something.
    _script->ShowURL("http://example.org/");
    EXPECT_EQ(_browser.Opened().size(), 1u);
}

} // namespace
