#pragma once
// ToolTipFlags: the player's first-time tool-tip balloons. The player's
// switch for balloons (the options dialog's box, kept by the application
// shell: these flags only point at it), and for each balloon n (1 to 24)
// whether it was shown and whether it was completed, with the flag that the
// map's first frame was drawn once this game (the marketing flag). The save
// file keeps them per player; the controller owns them, and every screen
// that shows balloons reads and sets them through its host.
//
// Main thread only.

class ToolTipFlags {
public:
    static constexpr int kCount = 24;

    // playerSwitch outlives the flags.
    explicit ToolTipFlags(bool& playerSwitch) : on(playerSwitch) {}
    ToolTipFlags(const ToolTipFlags&) = delete;
    ToolTipFlags& operator=(const ToolTipFlags&) = delete;

    // The player's switch: balloons are offered at all.
    bool On() const { return on; }
    void SetOn(bool value) { on = value; }

    // Balloon n: shown once, and completed. Other numbers read false and
    // change nothing.
    bool Done(int number) const { return Known(number) && done[number - 1]; }
    bool Completed(int number) const { return Known(number) && completed[number - 1]; }
    void SetDone(int number, bool value)
    {
        if (Known(number))
            done[number - 1] = value;
    }
    void SetCompleted(int number, bool value)
    {
        if (Known(number))
            completed[number - 1] = value;
    }
    // A new game: every balloon unseen; the marketing flag and the switch stay.
    void ClearBalloons()
    {
        for (int i = 0; i < kCount; ++i)
            done[i] = completed[i] = false;
    }

    bool marketingDone = false;
    // Balloon n at index n - 1: shown, and completed.
    bool done[kCount] = {};
    bool completed[kCount] = {};

private:
    static bool Known(int number) { return number >= 1 && number <= kCount; }

    bool& on; // the shell's setting
};
