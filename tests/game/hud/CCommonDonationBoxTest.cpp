// The donation box: the digits of its two counters, the count animations,
// the pending amount and its flush, the effect and sound, hiding, and its
// place in the donation pool.
#include "HudTestSupport.h"

#include "hud/CCommonDonationBox.h"
#include "sprites/CastMemberImage.h"

using namespace hudtest;

namespace {

// [DonationBox] Pos of the shipped cfg/commonobjects.cfg.
const int kX = 75;
const int kY = 380;

class DonationBoxTest : public HudTest {
protected:
    CCommonDonationBox& Box(int base)
    {
        // The base is set before the box exists, so its first digits are already built from it.
        // Frame(0) then runs one pass without moving time on.
        _donations.SetBaseDonations(base);
        _box.reset(new CCommonDonationBox(&_host, &_donations));
        Frame(0);
        return *_box;
    }
    static std::vector<int> Frames(const std::vector<CastMemberImage*>& list)
    {
        std::vector<int> out;
        for (CastMemberImage* image : list)
            out.push_back(image->GetFrame());
        return out;
    }
    // The value the digits show (the separator and "$" left out).
    static int Shown(const std::vector<CastMemberImage*>& list)
    {
        // Frames 0 to 9 are the digits themselves, so 1, 11, 2, 3, 4 reads as 1234: the 11 is
        // skipped. An empty list also gives 0.
        int value = 0;
        for (CastMemberImage* image : list)
            if (image->GetFrame() < 10)
                value = value * 10 + image->GetFrame();
        return value;
    }

    std::unique_ptr<CCommonDonationBox> _box;
};

TEST_F(DonationBoxTest, TotalIsDrawnWithSeparatorCentredOnThePosition)
{
    CCommonDonationBox& box = Box(1234);
    ASSERT_EQ(5u, box.Digits().size());
    EXPECT_EQ((std::vector<int>{1, 11, 2, 3, 4}), Frames(box.Digits()));
    const int w = box.Digits()[0]->GetW();
    const int h = box.Digits()[0]->GetH();
    for (int i = 0; i < 5; ++i) {
        // The separator takes a full digit's width, so five images are centred. With a width of 10
        // the row would run from 75 - 25 = 50 to 100.
        EXPECT_EQ(kX + w * i - w * 5 / 2, box.Digits()[i]->GetX()) << i;
        EXPECT_EQ(kY - h / 2, box.Digits()[i]->GetY()) << i;
    }
    box.Show();
    Save("donationbox_1234.png");
}

TEST_F(DonationBoxTest, JewelCountStartsAtOneAndStandsAtItsFixedPlace)
{
    CCommonDonationBox& box = Box(0);
    EXPECT_EQ(1, box.GetNumJewels());
    ASSERT_EQ(1u, box.ZovorDigits().size());
    EXPECT_EQ(1, box.ZovorDigits()[0]->GetFrame());
    box.SetNumJewels(12);
    ASSERT_EQ(2u, box.ZovorDigits().size());
    const int w = box.ZovorDigits()[0]->GetW();
    const int h = box.ZovorDigits()[0]->GetH();
    EXPECT_EQ((std::vector<int>{1, 2}), Frames(box.ZovorDigits()));
    // Two digits centred on x 105 start one width to its left: 105 - 2 * w / 2. Move shifts the
    // box's own position, but this row has to stay where it is.
    EXPECT_EQ(105 - w, box.ZovorDigits()[0]->GetX());
    EXPECT_EQ(465 - h / 2, box.ZovorDigits()[0]->GetY());
    box.Move(300, 300, true);
    EXPECT_EQ(105 - w, box.ZovorDigits()[0]->GetX());
}

TEST_F(DonationBoxTest, DecreaseCountsDownToTheFloorAndFlushesToZero)
{
    CCommonDonationBox& box = Box(30);
    box.DecreaseDonations(50);
    EXPECT_EQ(30, Shown(box.Digits()));
    // The pending amount keeps the full -50, although just 30 can be taken. The floor applies to
    // what is shown and to the flushed base: 30 - 50 ends as 0, not -20.
    EXPECT_EQ(-50, box.GetPending());
    int last = 30;
    // 22 frames of 50 ms make 1100 ms, enough for the count to end. On the way the value may stand
    // still but must not rise or go below 0.
    for (int t = 0; t < 1100; t += 50) {
        Frame(50);
        const int shown = Shown(box.Digits());
        EXPECT_LE(shown, last);
        EXPECT_GE(shown, 0);
        last = shown;
    }
    EXPECT_EQ(0, Shown(box.Digits()));
    box.Flush();
    EXPECT_EQ(0, _donations.GetBaseDonations());
    EXPECT_EQ(0, box.GetPending());
    // A decrease is silent and makes no effect image, unlike an increase.
    EXPECT_EQ(0, _host.Count("AU_PLAYER_SCORE"));
    EXPECT_EQ(nullptr, box.EffectImage());
}

TEST_F(DonationBoxTest, IncreaseCountsUpWithEffectAndSound)
{
    CCommonDonationBox& box = Box(0);
    box.IncreaseDonations(100);
    // The digits still show the old total right after the call; they move with the frames that
    // follow, while sound and effect start at once.
    EXPECT_EQ(0, Shown(box.Digits()));
    ASSERT_EQ(1u, _host.sounds.size());
    EXPECT_EQ(std::make_pair(std::string("AU_PLAYER_SCORE"), 10), _host.sounds[0]);
    ASSERT_NE(nullptr, box.EffectImage());
    Run(500, 50);
    const int half = Shown(box.Digits());
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 100);
    Run(600, 50);
    EXPECT_EQ(100, Shown(box.Digits()));
    box.Flush();
    EXPECT_EQ(100, _donations.GetBaseDonations());
    // The flush moves the pending 100 into the base. Were it left pending as well, the total would
    // read 200.
    EXPECT_EQ(100, box.GetDonations());
}

TEST_F(DonationBoxTest, SecondDecreaseRestartsFromTheCurrentTotal)
{
    CCommonDonationBox& box = Box(1000);
    box.DecreaseDonations(500);
    Run(200, 50);
    EXPECT_GT(Shown(box.Digits()), 500);
    box.DecreaseDonations(100);
    // The new animation starts from the total, which includes the first decrease.
    EXPECT_EQ(500, Shown(box.Digits()));
    // The second decrease restarted the animation, so it needs its whole running time again. It
    // ends at 1000 - 500 - 100 = 400.
    Run(1100, 50);
    EXPECT_EQ(400, Shown(box.Digits()));
}

TEST_F(DonationBoxTest, PausedTimeIsNotCounted)
{
    CCommonDonationBox& box = Box(0);
    box.IncreaseDonations(100);
    Run(500, 50);
    const int shown = Shown(box.Digits());
    // Only the clock is moved, with no frame run. OnResume has to take these 5000 ms out of the
    // animation's time, or the next frame would find the count long finished and show 100.
    Ticks() += 5000; // the scene stood paused
    box.OnResume();
    Frame(0);
    EXPECT_EQ(shown, Shown(box.Digits()));
}

TEST_F(DonationBoxTest, AddZovorCountsTheJewels)
{
    CCommonDonationBox& box = Box(250);
    box.AddZovor();
    EXPECT_EQ(2, box.GetNumJewels());
    ASSERT_NE(nullptr, box.EffectImage());
    // The effect is compared by its centre, 75 + 30 = 105, which is the x the jewel digits are
    // centred on too.
    EXPECT_EQ(kX + 30, box.EffectImage()->GetX() + box.EffectImage()->GetW() / 2);
    EXPECT_EQ(kY - 41, box.EffectImage()->GetY() + box.EffectImage()->GetH() / 2);
    Run(1100, 50);
    EXPECT_EQ(2, Shown(box.ZovorDigits()));
    // The total is not disturbed by the jewels' animation.
    EXPECT_EQ(250, Shown(box.Digits()));
    // The count started at 1 and AddZovor made it 2, so removing 2 runs it down to exactly 0.
    box.RemoveJewels(2);
    Run(1100, 50);
    EXPECT_EQ(0, Shown(box.ZovorDigits()));
}

TEST_F(DonationBoxTest, HidingHidesBothCounters)
{
    CCommonDonationBox& box = Box(1234);
    box.Show();
    box.UpdateZovorText();
    for (CastMemberImage* image : box.Digits())
        EXPECT_TRUE(image->IsVisible());
    box.Hide();
    // The count goes on while the box is hidden, so the digits are redrawn from 1234 to 1224.
    // Redrawn digits have to stay hidden too, which is why the lists are fetched again after the
    // run.
    box.DecreaseDonations(10);
    Run(1100, 50);
    for (CastMemberImage* image : box.Digits())
        EXPECT_FALSE(image->IsVisible());
    for (CastMemberImage* image : box.ZovorDigits())
        EXPECT_FALSE(image->IsVisible());
}

TEST_F(DonationBoxTest, BoxLeavesItsPoolAndSurvivesThePool)
{
    CCommonDonationBox& box = Box(100);
    box.DecreaseDonations(30);
    // The pool's total takes in what its boxes have pending: 100 - 30 = 70, with the base still at
    // 100.
    EXPECT_EQ(70, _donations.GetDonations());
    _box.reset();
    // The unflushed amount goes with the box.
    EXPECT_EQ(0, _donations.NumDonationBoxes());
    EXPECT_EQ(100, _donations.GetDonations());

    std::unique_ptr<CGameDonations> pool(new CGameDonations());
    pool->SetBaseDonations(40);
    _box.reset(new CCommonDonationBox(&_host, pool.get()));
    // Now the pool goes first. The box must drop its link to it: it answers 0 rather than the
    // pool's 40, and a later increase and flush have to work without a pool.
    pool.reset();
    EXPECT_EQ(0, _box->GetDonations());
    _box->IncreaseDonations(5);
    _box->Flush();
    EXPECT_EQ(0, _box->GetPending());
}

TEST_F(DonationBoxTest, UnInitializeLetsEverythingGo)
{
    CCommonDonationBox& box = Box(1234);
    box.IncreaseDonations(1);
    box.UnInitialize();
    EXPECT_EQ(0, _donations.NumDonationBoxes());
    EXPECT_EQ(0, box.GetPending());
    EXPECT_TRUE(box.Digits().empty());
    EXPECT_TRUE(box.ZovorDigits().empty());
    // The scene lets go of the released sprites during a frame, so a pass is needed before its
    // size is counted.
    Frame(0);
    EXPECT_EQ(1, _scene.Size()); // the box itself
    _box.reset();
    Frame(0);
    EXPECT_EQ(0, _scene.Size());
}

} // namespace
