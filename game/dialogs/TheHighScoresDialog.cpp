// TheHighScoresDialog: building the lines, clearing, painting the back.

#include "dialogs/TheHighScoresDialog.h"

#include "dialogs/DialogAttributes.h"
#include "dialogs/DialogItem.h"
#include "dialogs/HighScoresLayout.h"
#include "dialogs/TheHighScoresConfigFile.h"
#include "foundation/StringUtils.h"
#include "media/Canvas.h"
#include "media/Image.h"

namespace {

const int kShadowDepth = 1;
const int kLeftAlign = 1;
const int kCentreAlign = 2;
const int kRightAlign = 3;
const int kFadeMs = 400;
// The rank 10 is wider than the others: its box starts this far left.
const int kWideRankShift = 3;
const int kManyLines = 10;
const int kFewLines = 5;

} // namespace

// Builds every item once. The table is dereferenced unchecked, so it must not be null, while a
// null skin only leaves the buttons without a picture. CreateGameScores has to run before the test
// of _lines, since an empty _lines is what brings in the note for an empty table.
TheHighScoresDialog::TheHighScoresDialog(TheHighScoresConfigFile* table, Cast* scene, int id,
                                         DialogAttributes* skin, DialogListener* listener,
                                         int highlightedRank, bool noClearButton)
    : CastMemberDialogImage(scene, id, skin, listener),
      _table(table),
      _highlightedRank(highlightedRank),
      _noClearButton(noClearButton)
{
    SetName("TheHighScoresDialog");
    const HighScoresLayout& layout = _table->GetLayout();
    const FrPoint& title = layout.GetTitlePos();
    _titleItem = AddText("", title.x, title.y, kTitleId, layout.GetScoreColor(), layout.GetTitleFont(),
                         kCentreAlign, kTitleWidth);
    if (_titleItem)
        _titleItem->SetTextProperties("High Scores", layout.GetTitleFont(), layout.GetScoreColor(),
                                      kShadowDepth);
    CreateGameScores();
    if (_lines.empty())
        AddEmptyNote();
    Image* close = skin ? skin->GetImage(2) : nullptr;
    // Without the clear button the close button takes its own separate position from the layout
    // instead of its place in the pair.
    const FrPoint& closePos = _noClearButton ? layout.GetCloseAlonePos() : layout.GetClosePos();
    AddButton(close, closePos.x, closePos.y, kCloseId, 2);
    if (!_noClearButton) {
        Image* clear = skin ? skin->GetImage(1) : nullptr;
        AddButton(clear, layout.GetClearPos().x, layout.GetClearPos().y, kClearId, 0);
    }
    InitFade(kFadeMs, kFadeMs, 255);
    ShowGameScores();
    AllowDragging(false);
}

TheHighScoresDialog::~TheHighScoresDialog()
{
    RemoveScores();
}

// Appends to _lines and adds items under fixed ids without removing earlier ones, so it expects
// both to be empty. A second call needs RemoveScores and the removal of the items first, or two
// items would share an id.
void TheHighScoresDialog::CreateGameScores()
{
    const std::vector<HighGameScore*>& rows = *_table->GetHighGameScores();
    const HighScoresLayout& layout = _table->GetLayout();
    // Counts the filled rows from the top and stops at the first empty one. Six filled rows give 6
    // > 5 and a limit of ten lines; exactly five give a limit of five.
    int leading = 0;
    while (leading < int(rows.size()) && rows[leading]->score > 0)
        ++leading;
    const int limit = leading > kFewLines ? kManyLines : kFewLines;
    const Color& colour = layout.GetScoreColor();
    Font* font = layout.GetRowFont();
    const Color highlight(0, 255, 0, 255);
    Font* highlightFont = _attributes ? _attributes->GetTextFont() : font;

    // k counts the lines made, not the rows read: an empty row is skipped without leaving a gap,
    // and the rank shown is k + 1.
    int k = 0;
    for (const HighGameScore* row : rows) {
        if (k >= limit)
            break;
        if (row->score <= 0)
            continue;
        HighScoreEntry* line = new HighScoreEntry();
        // Lines stand 25 apart, so the third line (k = 2) starts 50 below the top margin.
        line->origin = FrPoint(layout.GetLeftMargin(), layout.GetTopMargin() + kLineHeight * k);
        const int x = line->origin.x;
        const int y = line->origin.y;
        const int rank = k + 1;
        // Rank, name and score ids come in blocks of ten, from 500, 510 and 520. k stays below
        // ten, so the blocks cannot overlap, and ClearHighScores finds the items again by these
        // ids.
        line->rankItem = AddText("", x + layout.GetRankOffset(), y, kRankIds + k, colour, font, kRightAlign,
                                 layout.GetRankWidth());
        line->nameItem = AddText("", x + layout.GetNameOffset(), y, kNameIds + k, colour, font, kLeftAlign,
                                 layout.GetNameWidth());
        line->scoreItem = AddText("", x + layout.GetScoreOffset(), y, kScoreIds + k, colour, font,
                                  kRightAlign, layout.GetScoreWidth());
        if (line->rankItem) {
            // Ranks 1 to 9 are put at the bare left margin, which drops the rank offset used when
            // the item was added. Only rank 10 keeps its place, less the shift.
            if (rank < 10)
                line->rankItem->Move(layout.GetLeftMargin(), y);
            else
                line->rankItem->Move(line->rankItem->GetX() - kWideRankShift, y);
        }
        // Ranks end at 10 here, which is why a highlighted rank of 11 matches no line.
        const bool highlighted = rank == _highlightedRank;
        const std::string texts[3] = {StringUtils::FormatNum(rank), row->name,
                                      StringUtils::FormatNum(row->score)};
        DialogItem* items[3] = {line->rankItem, line->nameItem, line->scoreItem};
        for (int i = 0; i < 3; ++i) {
            if (!items[i])
                continue;
            if (highlighted)
                items[i]->SetTextProperties(texts[i], highlightFont, highlight, kShadowDepth);
            else
                items[i]->SetTextProperties(texts[i], font, colour, kShadowDepth);
        }
        _lines.push_back(line);
        ++k;
    }
}

void TheHighScoresDialog::ShowGameScores()
{
    for (HighScoreEntry* line : _lines) {
        if (line->nameItem)
            line->nameItem->SetVisible(true);
        if (line->scoreItem)
            line->scoreItem->SetVisible(true);
    }
}

// Deletes the records only. The items they point at stay in the dialog's list, so a caller that
// wants the lines gone must also remove the items by id.
void TheHighScoresDialog::RemoveScores()
{
    for (HighScoreEntry* line : _lines)
        delete line;
    _lines.clear();
}

// The records go before the items, so no record is left pointing at a removed item. The table is
// emptied next, and the note then fills the space before the one repaint.
void TheHighScoresDialog::ClearHighScores()
{
    RemoveScores();
    // Covers ids 500 to 529, all three blocks. With fewer than ten lines some ids have no item and
    // are passed over.
    for (int id = kRankIds; id < kScoreIds + 10; ++id) {
        if (DialogItem* item = GetItemByID(id))
            RemoveElementFromItems(item);
    }
    _table->ClearHighGameScores();
    AddEmptyNote();
    RepaintAll(nullptr);
}

void TheHighScoresDialog::AddEmptyNote()
{
    // The item list itself is the record of whether the note was added, so no separate flag has to
    // be kept in step.
    if (GetEmptyNote())
        return;
    const HighScoresLayout& layout = _table->GetLayout();
    // Centred under the title, on the second row, clear of the trophy's cup.
    DialogItem* note = AddText("", layout.GetTitlePos().x, layout.GetTopMargin() + kLineHeight, kEmptyNoteId,
                               layout.GetScoreColor(), layout.GetRowFont(), kCentreAlign, kTitleWidth);
    if (note)
        note->SetTextProperties("No scores yet: finish a game to enter the table.", layout.GetRowFont(),
                                layout.GetScoreColor(), kShadowDepth);
}

bool TheHighScoresDialog::Show(int mode, int timeOut, int x, int y, bool stacked, int extra)
{
    // Tested at show time, not in the constructor: the dialog can be built on an unusable layout,
    // but it then never reaches the base class's Show.
    if (!_table->GetLayout().IsUsable())
        return false;
    return CastMemberDialogImage::Show(mode, timeOut, x, y, stacked, extra);
}

void TheHighScoresDialog::UpdateBackground()
{
    CopyBackgroundPlain();
}

void TheHighScoresDialog::DialogButtonClicked(int dialogId, int itemId, int how)
{
    (void)dialogId;
    (void)itemId;
    (void)how;
}
