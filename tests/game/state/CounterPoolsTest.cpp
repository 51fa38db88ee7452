// The counter pools: the time, hint and donation totals over their live
// agents, the limits they keep (never below 0, at most 8 hints through
// AddHint, three coins to a hint), single registration, and the rule that
// whichever of pool and agent dies first detaches the other.

#include "state/CGameDonations.h"
#include "state/CGameHints.h"
#include "state/CGameHintsAgent.h"
#include "state/CGamePoolAgent.h"
#include "state/CGameTime.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

// A clock or donation box as the HUD widgets will be: it registers with its
// pool, removes itself when it dies, and forgets the pool when told.
class TestAgent : public CGamePoolAgent {
public:
    // Either pool may be null. The members are set before the body runs, so the pointers are in
    // place by the time a pool receives this agent's address.
    TestAgent(CGameTime* time, CGameDonations* donations) : _time(time), _donations(donations)
    {
        if (_time)
            _time->AddTimer(this);
        if (_donations)
            _donations->AddDonationBox(this);
    }
    ~TestAgent() override
    {
        // Either removal clears both pointers: take them first.
        CGameTime* time = _time;
        CGameDonations* donations = _donations;
        // When the pool died first, ClearPoolPointer has already nulled the members, so both
        // copies are null and no call reaches a deleted pool.
        if (time)
            time->RemoveTimer(this);
        if (donations)
            donations->RemoveDonationBox(this);
    }
    int GetElapsedMs() const override { return elapsed; }
    int GetSecondsTicked() const override { return seconds; }
    int GetPendingAmount() const override { return pending; }
    // The callback doesn't say which pool let go, so both pointers are dropped. It must not call
    // back into the pool, which may be in the middle of its own destructor. The counter lets a
    // test tell one notice from none or from two.
    void ClearPoolPointer() override
    {
        ++cleared;
        _time = nullptr;
        _donations = nullptr;
    }
    bool Attached() const { return _time || _donations; }

    // The tests change these after registration and expect the totals to follow, so a pool has to
    // ask its agents when it is queried and not when they register.
    int elapsed = 0;
    int seconds = 0;
    int pending = 0;
    int cleared = 0;

private:
    CGameTime* _time;           // not owned; null once detached
    CGameDonations* _donations; // not owned; null once detached
};

} // namespace

TEST(TimePoolTest, RemainingTimeIsTheBaseLessTheClocksNeverBelowZero)
{
    struct Case {
        int base;
        std::vector<int> elapsed;
        int left;
    };
    // Example: base 1000 with clocks at 400 and 700 gives 1000 - 1100 = -100, which reads as 0. In
    // the last row INT_MAX - INT_MIN does not fit an int, so the pool has to work in a wider type
    // or check first, and the result stops at INT_MAX.
    const Case cases[] = {
        {60000, {}, 60000},
        {-5, {}, 0},
        {0, {}, 0},
        {60000, {1500}, 58500},
        {60000, {1500, 500}, 58000},
        {1000, {999}, 1},
        {1000, {1000}, 0},
        {1000, {400, 700}, 0},
        {INT_MAX, {INT_MIN}, INT_MAX}, // no overflow, whatever a clock reports
    };
    for (const Case& c : cases) {
        CGameTime pool;
        pool.SetBaseTime(c.base);
        // The pool holds the agents by address, so each clock has its own heap object that stays
        // put when the vector grows. The vector is declared after the pool and therefore dies
        // first, which lets the clocks unregister from a live pool.
        std::vector<std::unique_ptr<TestAgent>> clocks;
        for (int ms : c.elapsed) {
            clocks.emplace_back(new TestAgent(&pool, nullptr));
            clocks.back()->elapsed = ms;
        }
        EXPECT_EQ(c.left, pool.GetTime()) << "base " << c.base;
        EXPECT_EQ(c.base, pool.GetBaseTime()) << "the base itself is not clamped";
    }
}

TEST(TimePoolTest, TotalGameTimeSumsTheSecondsTickedWithoutTheBase)
{
    CGameTime pool;
    // A base this large would show at once if it leaked into the total: 40 + 2 must give 42, not
    // 90042.
    pool.SetBaseTime(90000);
    EXPECT_EQ(0, pool.GetTotalGameTime());
    TestAgent a(&pool, nullptr);
    TestAgent b(&pool, nullptr);
    a.seconds = 40;
    b.seconds = 2;
    EXPECT_EQ(42, pool.GetTotalGameTime());
    // The call returns the new base, 90000 - 100000 = -10000. The base may go negative here; the
    // limit of 0 is applied when GetTime reads it.
    EXPECT_EQ(-10000, pool.DecreaseBaseTime(100000));
    EXPECT_EQ(0, pool.GetTime());
    pool.Reset();
    EXPECT_EQ(0, pool.GetBaseTime());
}

TEST(TimePoolTest, AClockRegistersOnceAndLeavesDetached)
{
    CGameTime pool;
    TestAgent clock(&pool, nullptr);
    // The constructor has already registered the clock, so this call is refused with 0 and the
    // count below stays at 1.
    EXPECT_EQ(0, pool.AddTimer(&clock)) << "a second registration";
    EXPECT_EQ(0, pool.AddTimer(nullptr));
    EXPECT_EQ(1, pool.NumTimers());
    // FindTimer returns an index, so 0 means found in first place and -1 means not found, whereas
    // a 0 from AddTimer or RemoveTimer means that nothing was done.
    EXPECT_EQ(0, pool.FindTimer(&clock));
    EXPECT_EQ(&clock, pool.GetTimer(0));
    EXPECT_EQ(nullptr, pool.GetTimer(1));

    // This agent never joined the pool. Removing it must neither succeed nor notify it, or an
    // agent could lose its link to some other pool.
    TestAgent other(nullptr, nullptr);
    EXPECT_EQ(-1, pool.FindTimer(&other));
    EXPECT_EQ(0, pool.RemoveTimer(&other));
    EXPECT_EQ(0, other.cleared);
    // A successful removal calls ClearPoolPointer once. The clock's destructor then finds null
    // pointers and does not try to remove it a second time.
    EXPECT_EQ(1, pool.RemoveTimer(&clock));
    EXPECT_EQ(1, clock.cleared);
    EXPECT_FALSE(clock.Attached());
    EXPECT_EQ(0, pool.NumTimers());
}

TEST(PoolLifetimeTest, APoolDeletedFirstLeavesItsAgentsDetached)
{
    // The pools are on the heap so that the test can end them early, while the agents on the stack
    // live until the end of the test.
    std::unique_ptr<CGameTime> time(new CGameTime());
    std::unique_ptr<CGameDonations> donations(new CGameDonations());
    std::unique_ptr<CGameHints> hints(new CGameHints());
    TestAgent clock(time.get(), nullptr);
    TestAgent box(nullptr, donations.get());
    CGameHintsAgent hintAgent(nullptr, hints.get());
    hints->SetBaseHintsCount(4);
    EXPECT_EQ(4, hintAgent.GetHintsCount());

    time.reset();
    donations.reset();
    hints.reset();
    // Exactly one notice came from the dying pool. The hint agent has no such counter here, so its
    // null GetPool shows the same thing.
    EXPECT_EQ(1, clock.cleared);
    EXPECT_EQ(1, box.cleared);
    EXPECT_FALSE(clock.Attached());
    EXPECT_EQ(nullptr, hintAgent.GetPool());
    EXPECT_EQ(0, hintAgent.GetHintsCount());
    // Using a hint with no pool must not touch the deleted one. The use may still be counted, and
    // the Flush that follows brings that count back to 0.
    hintAgent.UseHint();
    hintAgent.Flush(); // without a pool: only zeroes its count
    EXPECT_EQ(0, hintAgent.GetUsedHints());
    // The agents' destructors now run without a pool to reach.
}

TEST(PoolLifetimeTest, AnAgentDeletedFirstLeavesItsPool)
{
    CGameTime time;
    CGameHints hints;
    CGameDonations donations;
    time.SetBaseTime(5000);
    hints.SetBaseHintsCount(2);
    {
        TestAgent clock(&time, nullptr);
        TestAgent box(nullptr, &donations);
        CGameHintsAgent agent(nullptr, &hints);
        // Each agent now holds something uncommitted: 5000 - 1000 leaves 4000 ms, 2 - 1 leaves 1
        // hint, and 0 + 70 makes 70 in donations. The block's end then destroys the agents before
        // the pools.
        clock.elapsed = 1000;
        agent.UseHint();
        box.pending = 70;
        EXPECT_EQ(4000, time.GetTime());
        EXPECT_EQ(1, hints.GetHintsCount());
        EXPECT_EQ(70, donations.GetDonations());
    }
    EXPECT_EQ(0, time.NumTimers());
    EXPECT_EQ(0, hints.NumHintsAgents());
    EXPECT_EQ(0, donations.NumDonationBoxes());
    EXPECT_EQ(5000, time.GetTime()) << "what an agent never committed goes with it";
    // The used hint was never flushed, so the base of 2 was not lowered and the full count
    // returns.
    EXPECT_EQ(2, hints.GetHintsCount());
    EXPECT_EQ(0, donations.GetDonations());
}

TEST(HintPoolTest, TheBaseAndTheCountNeverFallBelowZero)
{
    CGameHints pool;
    // Unlike the time pool, which stores a negative base as given, this setter clamps the base
    // itself.
    pool.SetBaseHintsCount(-5);
    EXPECT_EQ(0, pool.GetBaseHintsCount());
    pool.DecreaseBaseHintsCount();
    EXPECT_EQ(0, pool.GetBaseHintsCount());
    pool.SetBaseHintsCount(2);
    pool.DecreaseBaseHintsCount();
    EXPECT_EQ(1, pool.GetBaseHintsCount());

    CGameHintsAgent agent(nullptr, &pool);
    EXPECT_EQ(0, pool.AddHintsAgent(&agent)) << "the agent registered itself";
    EXPECT_EQ(0, pool.AddHintsAgent(nullptr));
    // Three uses against a base of 1 would make 1 - 3 = -2; the pool reports 0.
    agent.UseHint();
    agent.UseHint();
    agent.UseHint();
    EXPECT_EQ(0, pool.GetHintsCount());
    agent.Flush(); // used more than the base held
    EXPECT_EQ(0, pool.GetBaseHintsCount());
    EXPECT_EQ(0, agent.GetUsedHints());
}

TEST(HintPoolTest, AddHintStopsAtEight)
{
    struct Case {
        int base;
        int addHints;
        int shown;
    };
    // With a base of 0, twenty calls add eight hints and the other twelve do nothing. A base of 9
    // is already past the limit: it is kept as it is and AddHint leaves it alone, so the limit
    // binds AddHint and not the setter.
    const Case cases[] = {{7, 1, 8}, {8, 1, 8}, {9, 1, 9}, {0, 20, 8}, {5, 2, 7}};
    for (const Case& c : cases) {
        CGameHints pool;
        pool.SetBaseHintsCount(c.base);
        CGameHintsAgent agent(nullptr, &pool);
        for (int i = 0; i < c.addHints; ++i)
            agent.AddHint();
        EXPECT_EQ(c.shown, pool.GetHintsCount()) << "base " << c.base << ", " << c.addHints << " added";
        EXPECT_EQ(c.shown, agent.GetHintsCount());
        agent.Flush();
        EXPECT_EQ(c.shown, pool.GetBaseHintsCount()) << "a flush moves the added hints into the base";
    }
}

TEST(HintPoolTest, ThreeCoinsMakeAHint)
{
    CGameHints pool;
    pool.SetBaseHintsCount(1);
    CGameHintsAgent agent(nullptr, &pool);
    agent.AddCoin();
    agent.AddCoin();
    EXPECT_EQ(2, agent.GetNumCoins());
    EXPECT_EQ(1, pool.GetHintsCount());
    agent.ResetCoin(); // only a full set of coins resets
    EXPECT_EQ(2, agent.GetNumCoins());
    agent.AddCoin();
    EXPECT_EQ(3, agent.GetNumCoins());
    EXPECT_EQ(2, pool.GetHintsCount()) << "the third coin adds a hint";
    agent.AddCoin(); // still at three coins: another hint
    EXPECT_EQ(3, agent.GetNumCoins());
    EXPECT_EQ(3, pool.GetHintsCount());
    agent.ResetCoin();
    EXPECT_EQ(0, agent.GetNumCoins());
    // The reset took the coins back to 0, so this is the first coin of a new set and the hint
    // count stays at 3.
    agent.AddCoin();
    EXPECT_EQ(3, pool.GetHintsCount());
}

TEST(DonationPoolTest, TheTotalAndTheBaseNeverFallBelowZero)
{
    CGameDonations pool;
    pool.SetBaseDonations(-5);
    EXPECT_EQ(0, pool.GetBaseDonations());
    pool.SetBaseDonations(30);
    TestAgent box(nullptr, &pool);
    EXPECT_EQ(0, pool.AddDonationBox(&box));
    EXPECT_EQ(0, pool.AddDonationBox(nullptr));
    EXPECT_EQ(0, pool.FindDonationBox(&box));
    // 30 - 50 = -20, so both the total and, after the commit below, the base stop at 0.
    box.pending = -50;
    EXPECT_EQ(0, pool.GetDonations());
    // The box commits its pending amount into the base.
    EXPECT_EQ(0, pool.IncreaseBaseDonations(box.pending));
    // The pool adds base and pending amounts together, so a box must zero its pending amount once
    // it is committed or the same sum would count twice.
    box.pending = 0;
    EXPECT_EQ(0, pool.GetBaseDonations());
    box.pending = 25;
    EXPECT_EQ(25, pool.GetDonations());
    // The call returns the new base, 0 + 125. The box still has 25 pending, which makes the total
    // 150; removing the box below takes that 25 away and leaves 125.
    EXPECT_EQ(125, pool.IncreaseBaseDonations(125));
    EXPECT_EQ(150, pool.GetDonations());
    EXPECT_EQ(1, pool.RemoveDonationBox(&box));
    EXPECT_EQ(0, pool.RemoveDonationBox(&box));
    EXPECT_EQ(125, pool.GetDonations());
    pool.Reset();
    EXPECT_EQ(0, pool.GetDonations());
}
