#pragma once
// TheHighScoresDialog: the high-score table shown over the layout's back
// picture: the title, one line of rank, name and score for each row that
// holds a score (five lines, or ten when more than five leading rows hold
// one), the close button (201) and, unless the owner asks for none, the
// clear button (200). The listener decides what the buttons do; the clear
// button only reports, and the owner calls ClearHighScores once the player
// confirmed.
//
// Ownership: the dialog keeps no copy of the table; it points at the table
// object, whose rows, layout and skin must outlive it. The line records are
// owned, their items belong to the dialog's item list.

#include <vector>

#include "dialogs/CastMemberDialogImage.h"
#include "foundation/FrPoint.h"

class DialogItem;
class TheHighScoresConfigFile;

// One shown line: where it starts and its three texts.
struct HighScoreEntry {
    FrPoint origin;
    DialogItem* rankItem = nullptr;  // not owned; one of the dialog's items
    DialogItem* nameItem = nullptr;  // not owned; one of the dialog's items
    DialogItem* scoreItem = nullptr; // not owned; one of the dialog's items
};

class TheHighScoresDialog : public CastMemberDialogImage {
public:
    // Idle pacing: nothing clocked beyond the dialog's own work.
    unsigned int NextDueTime(unsigned int now) override
    {
        return DueTimeIfKind(now, typeid(TheHighScoresDialog));
    }
    static constexpr int kClearId = 200;
    static constexpr int kCloseId = 201;
    static constexpr int kTitleId = 202;
    // The line an empty table shows in place of its rows.
    static constexpr int kEmptyNoteId = 203;
    static constexpr int kRankIds = 500;
    static constexpr int kNameIds = 510;
    static constexpr int kScoreIds = 520;
    static constexpr int kLineHeight = 25;
    static constexpr int kTitleWidth = 460;

    // The caller passes the table's own skin; highlightedRank 11 highlights
    // no line.
    TheHighScoresDialog(TheHighScoresConfigFile* table, Cast* scene, int id, DialogAttributes* skin,
                        DialogListener* listener, int highlightedRank, bool noClearButton);
    ~TheHighScoresDialog() override;

    // Makes the lines from the table's rows.
    void CreateGameScores();
    void ShowGameScores();
    // Forgets the line records; the items stay.
    void RemoveScores();
    // Removes the lines and their items, clears the table and repaints; the
    // dialog stays open with its title and buttons.
    void ClearHighScores();

    // Refuses, with one log line naming the layout's file and key, when the
    // layout has no usable back or close picture.
    bool Show(int mode, int timeOut, int x, int y, bool stacked, int extra) override;
    using CastMemberDialogImage::Show;
    // A plain copy of the back picture, without the alpha-blended path.
    void UpdateBackground() override;
    // The listener acts; the dialog itself does nothing.
    void DialogButtonClicked(int dialogId, int itemId, int how) override;

    const std::vector<HighScoreEntry*>& GetLines() const { return _lines; }
    DialogItem* GetTitleItem() const { return _titleItem; }
    DialogItem* GetEmptyNote() { return GetItemByID(kEmptyNoteId); }

private:
    // Says, where the first rows would stand, that the table is empty;
    // once, however often it is asked.
    void AddEmptyNote();

    std::vector<HighScoreEntry*> _lines; // owned
    TheHighScoresConfigFile* _table;     // not owned; outlives the dialog
    DialogItem* _titleItem = nullptr;    // not owned; one of the dialog's items
    int _highlightedRank;
    bool _noClearButton;
};
