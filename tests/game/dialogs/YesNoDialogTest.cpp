// The skip question: its place and buttons from the yes/no layout, and Yes
// emptying the hints and confirming the skip to the right board.

#include "game/dialogs/GameDialogTestSupport.h"

#include "dialogs/CYNConfigFile.h"
#include "dialogs/CYNM3ConfigFile.h"
#include "dialogs/YesNoDialog.h"

using namespace gamedialogtest;

namespace {

// Builds the skip question against a fake owner and checks its layout and what its buttons report.
// Each fixture run holds one layout reader, which the dialogs reach through a raw pointer, so they
// have to be gone before it is released. The cases either show a dialog through Make or construct
// one on the stack and feed it clicks directly. Results are read back from the owner's call log
// and hint count.
class SkipQuestion : public GameDialogTest {
protected:
    void SetUp() override
    {
        GameDialogTest::SetUp();
        _layout.reset(new CYNM3ConfigFile());
    }
    void TearDown() override
    {
        // The dialogs hold the layout's raw pointer, so they are deleted before the layout is
        // reset.
        DeleteDialogs();
        _layout.reset();
        GameDialogTest::TearDown();
    }
    YesNoDialog* Make(bool postContinue)
    {
        YesNoDialog* dialog = Keep(
            new YesNoDialog(&_owner, _layout.get(), Scene(), 15, _layout->skin, nullptr, 11, postContinue));
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(dialog->Show(3, 0, 294, 190, false, 600));
        dialog->RepaintAll(nullptr);
        return dialog;
    }
    std::unique_ptr<DialogLayoutConfigFile> _layout;
    FakeOwner _owner;
};

TEST_F(SkipQuestion, PlacesItsButtonsFromTheClosePosition)
{
    YesNoDialog* dialog = Make(false);
    EXPECT_EQ(dialog->GetX(), 294);
    EXPECT_EQ(dialog->GetY(), 190);
    const FrPoint close = _layout->closePos;
    DialogItem* no = dialog->GetItemByID(200);
    DialogItem* yes = dialog->GetItemByID(201);
    ASSERT_NE(no, nullptr);
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(no->GetX(), close.x - 85);
    EXPECT_EQ(no->GetY(), close.y + 35);
    EXPECT_EQ(yes->GetX(), close.x + 75);
    EXPECT_EQ(yes->GetY(), close.y + 35);
    EXPECT_EQ(dialog->GetYesItem(), yes);
    EXPECT_EQ(dialog->GetEnterKeyItem(), yes);
    EXPECT_EQ(dialog->GetEscKeyItem(), no);
    EXPECT_EQ(no->GetExit(), 2);
    EXPECT_EQ(yes->GetExit(), 2);
    EXPECT_EQ(dialog->GetBackImage(), _layout->backImage);
}

TEST_F(SkipQuestion, YesEmptiesTheHintsAndConfirmsTheSkipToItsBoard)
{
    struct Case {
        bool postContinue;
        int hints;
        // "hints 0" is expected even when the owner starts with 0 hints: the count is set without
        // looking at it first. postContinue picks which button number follows.
        Log expected;
    } cases[] = {{false, 4, {"hints 0", "button 666666 0"}},
                 {true, 4, {"hints 0", "button 927547 0"}},
                 {false, 0, {"hints 0", "button 666666 0"}},
                 {true, 0, {"hints 0", "button 927547 0"}}};
    for (const Case& c : cases) {
        FakeOwner owner;
        owner.hints = c.hints;
        // Declared after the owner, so it is destroyed first. It is not shown: the click is
        // handled all the same.
        YesNoDialog dialog(&owner, _layout.get(), Scene(), 15, _layout->skin, nullptr, 11, c.postContinue);
        dialog.DialogButtonClicked(99, 201, 0);
        EXPECT_EQ(owner.log, c.expected) << "the dialog id is not compared";
        EXPECT_EQ(owner.hints, 0);
    }
}

TEST_F(SkipQuestion, NoEscAndOtherIdsLeaveTheHints)
{
    YesNoDialog* dialog = Make(true);
    for (int id : {200, 1, 202, 0})
        dialog->DialogButtonClicked(15, id, 0);
    EXPECT_TRUE(_owner.log.empty());
    dialog->SetFadeOutTime(0);
    // 700 ms outlasts the 600 passed to Show.
    RunFor(700); // past the fade-in: a fading dialog takes no input
    EXPECT_TRUE(dialog->EscKeyPressed());
    RunFor(50);
    EXPECT_TRUE(_owner.log.empty());
    EXPECT_EQ(_owner.hints, 4);
    EXPECT_NE(Scene()->GetDialog(), dialog);
}

TEST_F(SkipQuestion, TheJewelBoardReaderLaysOutTheSameQuestion)
{
    // A different reader type feeds the same dialog, so the Yes offset of 75 must follow this
    // reader's own closePos.
    CYNConfigFile board;
    YesNoDialog dialog(&_owner, &board, Scene(), 15, board.skin, nullptr, 11, true);
    ASSERT_NE(dialog.GetItemByID(201), nullptr);
    EXPECT_EQ(dialog.GetItemByID(201)->GetX(), board.closePos.x + 75);
    EXPECT_TRUE(dialog.PostsContinue());
}

} // namespace
