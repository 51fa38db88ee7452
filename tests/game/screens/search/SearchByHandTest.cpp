// The search screen as a player meets it, through the real main loop: what
// a resume keeps of a search, the endings with their clock, donations and
// hints, the hand-over after the loading splash on every way in, the
// first-time balloons and the clicks they let through, the scenery under a
// result dialog, and a window closed in the middle of a search.

#include "game/screens/search/SearchByHandSupport.h"

#include "dialogs/EndMatchDialog.h"
#include "screens/search/ANIMPROPCastMemberImage.h"
#include "state/CGameDonations.h"
#include "state/CGameHints.h"
#include "state/Search_GameStateData.h"

using namespace searchbyhand;

namespace {

class ByHand : public SearchByHand {
protected:
    // The first jewel and coin of the camp.
    std::string JewelId() { return Search()->jewels.empty() ? "" : Search()->jewels.front()->GetITEMID(); }
    std::string CoinId() { return Search()->coins.empty() ? "" : Search()->coins.front()->GetITEMID(); }
    // Back from the main menu: Play resumes the save.
    void Resume()
    {
        PressPlay();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(_script->CurrentScreen, TheScript::SCREEN_SEARCH) << "the save resumes in the search";
        ASSERT_TRUE(WaitForPlay());
    }
};

TEST_F(ByHand, ATakenJewelAndCoinStayTakenAcrossTheMainMenuAndTheCoinPlacesShowTheCoinsHeld)
{
    EnterCamp();
    ASSERT_FALSE(HasFatalFailure());
    const std::string jewel = JewelId();
    const std::string coin = CoinId();
    ASSERT_TRUE(Take(jewel)) << jewel;
    ASSERT_TRUE(Take(coin)) << coin;
    const int jewels = _script->numJewels;
    ASSERT_EQ(_script->numCoins, 1);
    EXPECT_EQ(CoinPlacesShown(), 1);

    LeaveForMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    Resume();
    ASSERT_FALSE(HasFatalFailure());
    CSearchScreen* screen = Search();
    EXPECT_EQ(screen->MyLookupItemForId(jewel), nullptr) << "the taken jewel is not offered again";
    EXPECT_EQ(screen->MyLookupItemForId(coin), nullptr) << "the taken coin is not offered again";
    EXPECT_EQ(_script->numJewels, jewels);
    EXPECT_EQ(_script->numCoins, 1);
    EXPECT_EQ(CoinPlacesShown(), 1) << "the coin places show the coin held";

    const std::string second = CoinId();
    ASSERT_FALSE(second.empty());
    ASSERT_TRUE(Take(second));
    EXPECT_EQ(_script->numCoins, 2);
    EXPECT_EQ(CoinPlacesShown(), 2);
}

} // namespace
