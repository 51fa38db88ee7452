// The dialog laid out from a configuration file: the two reading passes,
// the whole-tile size, the tiled frame with header and footer bands, the
// text rule and text block, tagged text, combining, and a picture of a
// dialog built from a file with cfg/skin.cfg as parent.

#include "framework/dialogs/DialogTestSupport.h"

#include "dialogs/CastMemberDialogResizable.h"
#include "dialogs/Control.h"
#include "dialogs/ControlAnimation.h"
#include "foundation/ConfigFile.h"
#include "framework/media/CanvasTestSupport.h"

using namespace dialogtest;

namespace {

// Records every tile the frame painting puts.
class TileDialog : public CastMemberDialogResizable {
public:
    // The constructor needs nothing but a scene, which is the form Build uses when it writes new
    // T(Scene()).
    TileDialog(Cast* scene) : CastMemberDialogResizable(nullptr, scene, 7, nullptr, nullptr) {}
    struct Tile {
        int col;
        int row;
        int x;
        int y;
    };
    void PaintTile(Canvas* canvas, int col, int row, int x, int y) override
    {
        // The tile is noted before the base class paints it. Forwarding is still needed, because
        // the frame test also reads pixels of the composed background.
        tiles.push_back({col, row, x, y});
        CastMemberDialogResizable::PaintTile(canvas, col, row, x, y);
    }
    // The rows (y) at which tiles of the column col were put, in order.
    std::vector<int> RowsAt(int x, int col, int row) const
    {
        // Tiles are matched by the pixel column x as well as by their place in the picture, so one
        // column of the dialog is examined at a time. The rows come back in the order of painting,
        // unsorted.
        std::vector<int> ys;
        for (const Tile& t : tiles)
            if (t.x == x && t.col == col && t.row == row)
                ys.push_back(t.y);
        return ys;
    }
    std::vector<Tile> tiles;
};

// The text ends with a line break inside the frame section. A test that appends headerheight=40
// therefore adds a key to the frame, while one that appends a bracketed name opens a new section.
// The tests reckon with tiles of 30 by 30 pixels.
const char* const kFrame = R"([frame]
type=background
imgname=img_dialog_frame
tilecols=3
tilerows=3
)";

class Resizable : public DialogTest {
protected:
    // Writes the text to a file of its own and reads it back. The fixture keeps the ConfigFile, so
    // the returned pointer stays good while the fixture's list exists and the caller must not
    // delete it.
    ConfigFile* Config(const std::string& text)
    {
        // The counter is raised before use, giving r1.cfg, r2.cfg and so on, so that several
        // dialogs in one test never overwrite each other's file.
        const std::string path = _dir.File("r" + std::to_string(++_files) + ".cfg");
        testsupport::WriteFile(path, text);
        _configs.emplace_back(new ConfigFile(path));
        return _configs.back().get();
    }
    // T must be constructible from a scene alone. The section names the dialog's own part of the
    // text, and its controls key in turn names the section that lists the controls.
    template <class T = CastMemberDialogResizable>
    T* Build(const std::string& text, const std::string& section)
    {
        T* dialog = Keep(new T(Scene()));
        dialog->Init(Config(text), section);
        return dialog;
    }
    std::vector<std::unique_ptr<ConfigFile>> _configs;
    int _files = 0;
};

// A plain resizable dialog constructible from a scene alone.
class Plain : public CastMemberDialogResizable {
public:
    explicit Plain(Cast* scene) : CastMemberDialogResizable(nullptr, scene, 7, nullptr, nullptr) {}
};

// The two lines exist only for their extent: one reaches x = 100, the other y = 200. With both
// margins and the minimum size at zero, nothing else decides the size.
TEST_F(Resizable, TheSizeIsRaisedToWholeTilesBelowTheHeader)
{
    TileDialog* dialog = Build<TileDialog>(std::string(kFrame) +
                                               "headerheight=40\n"
                                               "[wide]\ntype=line\nupperleft=0,10\nlowerright=100,10\n"
                                               "[low]\ntype=line\nupperleft=0,200\nlowerright=0,200\n"
                                               "[controls]\na=frame\nb=wide\nc=low\n"
                                               "[dialog]\nmargin=0\n[mine]\ncontrols=controls\nminsize=0,0\n",
                                           "mine");
    EXPECT_EQ(dialog->GetHPad(), 20);
    EXPECT_EQ(dialog->GetVPad(), 21);
    // Width: 100 is raised to four tiles, 4 * 30 = 120. Height: the header's 40 pixels are taken
    // off first, 200 - 40 = 160 is raised to six tiles, 180, and the header is added again, giving
    // 220.
    EXPECT_EQ(dialog->GetW(), 120);
    EXPECT_EQ(dialog->GetH(), 220);
    EXPECT_EQ(dialog->GetX(), (800 - 120) / 2) << "pos -1,-1 centres";
    EXPECT_EQ(dialog->GetY(), (600 - 220) / 2);
}

TEST_F(Resizable, AnEmptyDialogTakesTheMinimumSizeRaisedToTiles)
{
    // Neither a minimum size nor a header height is given, so the defaults named in the messages
    // below apply. Only x is -1 in pos, so x is centred while y stays at 50.
    Plain* dialog = Build<Plain>(
        std::string(kFrame) + "[controls]\na=frame\n[mine]\ncontrols=controls\npos=-1,50\n", "mine");
    EXPECT_EQ(dialog->GetW(), 120) << "100 raised to 4 tiles";
    // 40 - 1 = 39 is raised to 60, and the header pixel added back gives 61.
    EXPECT_EQ(dialog->GetH(), 61) << "40 less the 1-pixel header raised to 2 tiles";
    EXPECT_EQ(dialog->GetY(), 50);
    EXPECT_EQ(dialog->GetX(), (800 - 120) / 2);
}

TEST_F(Resizable, TheFrameLeavesTheHeaderAndFooterBandsToTheFillColour)
{
    // A minimum width of 90 makes room for three tiles. With fewer there would be no middle
    // column, and the checks at x = 30 would find nothing.
    TileDialog* dialog = Build<TileDialog>(
        std::string(kFrame) + "headerheight=40\nfooterheight=20\n"
                              "[low]\ntype=line\nupperleft=0,200\nlowerright=0,200\n"
                              "[controls]\na=frame\nb=low\n"
                              "[dialog]\nmargin=0\n[mine]\ncontrols=controls\nminsize=90,0\n",
        "mine");
    // The rows below are worked out from this height, so the test stops here if it differs. The
    // frame lies between 40, the end of the header, and 220 - 20 = 200, the start of the footer.
    ASSERT_EQ(dialog->GetH(), 220);
    const int w = dialog->GetW();
    EXPECT_EQ(dialog->RowsAt(0, 0, 0), (std::vector<int>{40})) << "top-left corner";
    EXPECT_EQ(dialog->RowsAt(w - 30, 2, 0), (std::vector<int>{40})) << "top-right corner";
    // The bottom row is placed from the footer upwards, 200 - 30 = 170, and not on the grid that
    // starts at the header.
    EXPECT_EQ(dialog->RowsAt(0, 0, 2), (std::vector<int>{170})) << "bottom-left corner";
    EXPECT_EQ(dialog->RowsAt(30, 1, 2), (std::vector<int>{170})) << "bottom edge";
    // The fill starts one tile below the top row, 40 + 30 = 70. The space of 160 pixels is no
    // multiple of 30, so the last fill tile at 160 reaches to 190 and shares 20 pixels with the
    // bottom row at 170.
    EXPECT_EQ(dialog->RowsAt(30, 1, 1), (std::vector<int>{70, 100, 130, 160})) << "fill";
    EXPECT_EQ(dialog->RowsAt(0, 0, 1), (std::vector<int>{70, 100, 130, 160})) << "left edge";
    for (const TileDialog::Tile& t : dialog->tiles) {
        EXPECT_GE(t.y, 40) << "nothing in the header band";
        EXPECT_LE(t.y + 30, 200) << "nothing in the footer band";
    }
    // The footer band of the composed picture keeps the fill colour, which is
    // the dialog's transparent colour.
    Canvas* composed = dialog->GetComposedBackground()->GetCanvas();
    // The point at y = 210 is in the middle of the footer band, and (0, 0) is in the header band,
    // where no tile was put. Comparing the two avoids naming the fill colour in the test.
    const Color fill = composed->GetPixel(w / 2, 210);
    const Color corner = composed->GetPixel(0, 0);
    EXPECT_EQ(fill.GetR(), corner.GetR());
    EXPECT_EQ(fill.GetG(), corner.GetG());
    EXPECT_EQ(fill.GetB(), corner.GetB());
}

TEST_F(Resizable, TheOwnSectionOverridesTheDialogSectionKeyByKey)
{
    const std::string controls = std::string(kFrame) + "[controls]\na=frame\n";
    // When both sections give the general margin, the 30 from the dialog section stands on all
    // four sides and the own margin=10 changes none of them.
    Plain* both =
        Build<Plain>(controls + "[dialog]\nmargin=30\n[mine]\ncontrols=controls\nmargin=10\n", "mine");
    EXPECT_EQ(both->GetMarginLeft(), 30);
    EXPECT_EQ(both->GetMarginRight(), 30);
    EXPECT_EQ(both->GetMarginTop(), 30);
    EXPECT_EQ(both->GetMarginBottom(), 30);
    // A key for a single side does take effect from the own section: the left margin becomes 5,
    // while the right one keeps the general 30.
    Plain* side =
        Build<Plain>(controls + "[dialog]\nmargin=30\n[mine]\ncontrols=controls\nmarginleft=5\n", "mine");
    EXPECT_EQ(side->GetMarginLeft(), 5);
    EXPECT_EQ(side->GetMarginRight(), 30);
}

TEST_F(Resizable, ALineEndsAfterTheWordThatPassesTheShortestFullLine)
{
    const std::string base =
        std::string(kFrame) + "[controls]\na=frame\n[dialog]\nfont=fonts/DejaVuSans.ttf\n";
    // No shortestfullline is given here, so the 200 pixels checked below are the default. The
    // limit of ten lines is high enough that these twelve words are not cut.
    Plain* dialog =
        Build<Plain>(base + "[mine]\ncontrols=controls\nmaxlines=10\n"
                            "text=one two three four five six seven eight nine ten eleven twelve\n",
                     "mine");
    const std::string text = dialog->GetText();
    size_t start = 0;
    Font* font = dialog->GetDialogFont();
    // Walks through the lines of the broken text and measures each one with the dialog's own font.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const std::string line =
            text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Only a line that ends in a break has to be full. The last one takes the words left over
        // and may have any width.
        if (end != std::string::npos) {
            EXPECT_GT(font->TextDim(line).w, 200) << line;
            // Taking off the last word must bring the line back to 200 or less. This relies on a
            // full line having at least two words: without a space, the whole line would be
            // measured again.
            const std::string shorter = line.substr(0, line.rfind(' '));
            EXPECT_LE(font->TextDim(shorter).w, 200)
                << "the line ends after the first word past 200: " << line;
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // With at least two lines, the loop has met at least one full line and its checks have really
    // run.
    EXPECT_GE(dialog->GetTextItemCount(), 2);

    // The at sign in a text stands for a forced line break and does not appear in the result.
    Plain* broken = Build<Plain>(base + "[mine]\ncontrols=controls\ntext=Hi@there\n", "mine");
    EXPECT_EQ(broken->GetText(), "Hi\nthere");
    EXPECT_EQ(broken->GetTextItemCount(), 2);

    // Each word is wider than 10 pixels, so each line ends after a single word. The third line is
    // still made with maxlines=2, and the words from delta on are dropped.
    Plain* cut = Build<Plain>(base + "[mine]\ncontrols=controls\nmaxlines=2\nshortestfullline=10\n"
                                     "text=alpha beta gamma delta epsilon zeta\n",
                              "mine");
    EXPECT_EQ(cut->GetText(), "alpha\nbeta\ngamma") << "at most maxlines + 1 lines";
    EXPECT_EQ(cut->GetTextItemCount(), 3);

    // A text of 0 means no text at all, not the digit. Asking for an item that does not exist
    // gives null.
    Plain* none = Build<Plain>(base + "[mine]\ncontrols=controls\ntext=0\n", "mine");
    EXPECT_EQ(none->GetTextItemCount(), 0);
    EXPECT_EQ(none->GetTextItem(0), nullptr);
}

TEST_F(Resizable, CombiningDrawsIntoTheBackgroundAndRemovesTheItems)
{
    // The title carries combine=1 for itself, while the text block is combined through
    // textcombine=1 in the dialog's own section, so both ways are covered at once.
    const std::string base = std::string(kFrame) +
                             "[controls]\na=frame\nb=title\n[dialog]\nfont=fonts/DejaVuSans.ttf\n"
                             "[title]\ntype=label\nstr=Welcome\nfont=fonts/DejaVuSans.ttf\n"
                             "pos=10,10\ncombine=1\n";
    Plain* dialog =
        Build<Plain>(base + "[mine]\ncontrols=controls\ntext=Stays as a picture\ntextcombine=1\n", "mine");
    EXPECT_EQ(dialog->GetTextItem(0), nullptr);
    // The one control left is the frame.
    EXPECT_EQ(dialog->GetControls().size(), 1u) << "the combined label is gone";
    EXPECT_TRUE(dialog->GetItems().empty());
}

TEST_F(Resizable, TaggedTextMakesHeaderLinesAndKeepsOnlyTheTaggedWord)
{
    Plain* dialog =
        Build<Plain>(std::string(kFrame) + "[controls]\na=frame\n[mine]\ncontrols=controls\n", "mine");
    Font header("fonts/DejaVuSans-Bold.ttf", 22);
    // Items the dialog already has come first in its list, so the new ones are counted and looked
    // up from this position.
    const size_t before = dialog->GetItems().size();
    dialog->SetHTMLText("<H>Rules</H><BR>Match <B>three</B> gems", "x", Color(255, 255, 255), FrPoint(0, 0),
                        TextFont(), &header);
    // Two items are added: the header line and the word in bold. The untagged words Match and gems
    // get none, and neither does the link "x".
    ASSERT_EQ(dialog->GetItems().size(), before + 2) << "a one-character link is not shown";
    auto it = dialog->GetItems().begin();
    std::advance(it, before);
    EXPECT_EQ((*it)->GetText(), "Rules");
    EXPECT_EQ((*it)->GetFont(), &header);
    ++it;
    EXPECT_EQ((*it)->GetText(), "three");
    EXPECT_EQ((*it)->GetFont(), TextFont());
    EXPECT_EQ(dialog->GetPriority(), -1);
    // A link of more than one character makes the text clickable, and its item goes to the end of
    // the list. No header font is needed, as the text has no header tag.
    dialog->SetHTMLText("Visit", "www", Color(255, 255, 255), FrPoint(0, 0), TextFont(), nullptr);
    EXPECT_EQ(dialog->GetItems().back()->GetType(), DIALOGITEM_CLICKABLETEXT);
    EXPECT_EQ(dialog->GetItems().back()->GetID(), 5);
}

TEST_F(Resizable, ButtonsInAColumnAddTheirSpacingAndInARowTheirWidths)
{
    const std::string buttons = std::string(kFrame) + "[b1]\ntype=button\nimg=images/dialog/ok.png\n"
                                                      "[b2]\ntype=button\nimg=images/dialog/ok.png\n"
                                                      "[b3]\ntype=button\nimg=images/dialog/ok.png\n"
                                                      "[controls]\na=frame\nb=b1\nc=b2\nd=b3\n";
    Plain* column = Build<Plain>(buttons + "[mine]\ncontrols=controls\norientation=1\n", "mine");
    int w = 0;
    int h = 0;
    // The results come back through the two references. In a column the width is that of one
    // button, 80, and the height is three buttons of 36 with a gap of 8 between neighbours: 108 +
    // 16 = 124.
    column->CalculateButtonDims(w, h);
    EXPECT_EQ(w, 80);
    EXPECT_EQ(h, 3 * 36 + 2 * 8);
    Plain* row = Build<Plain>(buttons + "[mine]\ncontrols=controls\n", "mine");
    // Without an orientation the buttons stand in a row. Their widths add up to 240 with no
    // spacing counted, and the height stays that of one button.
    row->CalculateButtonDims(w, h);
    EXPECT_EQ(w, 3 * 80);
    EXPECT_EQ(h, 36);
}

TEST_F(Resizable, ADialogBuiltFromAFileIsDrawnOverTheScene)
{
    // The skin is declared before the file that names it as parent, so it is also destroyed after
    // it.
    ConfigFile skin("cfg/skin.cfg");
    const std::string path = _dir.File("dsample.cfg");
    testsupport::WriteFile(
        path, std::string(kFrame) +
                  "headerheight=40\n"
                  "[heading]\ntype=label\nstr=Sample dialog\npos=0,42\ndim=240,20\npin=16\n"
                  "[ok]\ntype=button\nimg=images/dialog/ok.png\npin=10\nenter=1\n"
                  "[music]\ntype=checkbox\nimg=images/dialog/checkbox.png\nstr=Music\npos=30,150\n"
                  "state=1\n"
                  "[controls]\na=frame\nb=heading\nc=ok\nd=music\n"
                  "[sample]\ncontrols=controls\n"
                  "text=Dialogs are laid out from their files: the skin gives the look, "
                  "the file the controls.\n");
    ConfigFile cfg(path, &skin);
    Plain* dialog = Keep(new Plain(Scene()));
    dialog->Init(&cfg, "sample");
    // Mode 0 adds no standard buttons, the time-out is off, and -1, -1 asks for the centre.
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 0));
    Image backdrop(std::string("images/background.png"));
    Scene()->SetBackground(&backdrop);
    // Past the fade-in (the demo data's global fade time), which counts
    // time, not frames.
    RunFor(800, 10);
    // The picture is saved for looking at and is not compared with anything. The checks after it
    // cover what the file must have produced.
    canvastest::SavePng(_manager->GetSurface(), testsupport::OutputDir() + "/dialog_resizable.png");
    // The ok button becomes the Enter item through enter=1 in its section.
    ASSERT_NE(dialog->GetEnterKeyItem(), nullptr);
    EXPECT_EQ(dialog->GetEnterKeyItem()->GetType(), DIALOGITEM_BUTTON);
    EXPECT_GT(dialog->GetTextItemCount(), 0);
    EXPECT_EQ(dialog->GetMarginLeft(), 24) << "from the skin's [dialog]";
    // The backdrop is a local image, so the scene must let go of it before the test returns.
    Scene()->SetBackground(nullptr);
}

TEST(ResizableDeathTest, ADialogSectionWithoutControlsStops)
{
    // In this style the child process runs the test again from its start instead of going on from
    // a fork, so it also makes its own directory and file.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    testsupport::TempDir dir;
    const std::string path = dir.File("dnone.cfg");
    testsupport::WriteFile(path, "[mine]\ntext=Hello\n");
    ConfigFile cfg(path);
    // The dialog is built inside the statement and so exists only in the child process. The text
    // after it is matched against the child's error output, so the stop must come from this very
    // condition.
    EXPECT_DEATH(
        {
            Plain dialog(nullptr);
            dialog.Init(&cfg, "mine");
        },
        "_controlsSection != W");
}

} // namespace

// A dialog's animation controls step in its passes and say when they step
// next; when its controls are made again (after a clear), the new ones do,
// and nothing of the old ones is reached.
TEST_F(Resizable, TheAnimationControlsStepInTheDialogsPassesAndAfterTheControlsAreMadeAgain)
{
    // With 4 frames and 1000 loops the animation cannot run out during the twenty or so steps
    // taken here. A text of 0 keeps the text block out of the dialog.
    const std::string text = std::string(kFrame) +
                             "[spin]\ntype=animation\nimg=images/dialog/icons.png\nframes=4\nloops=1000\n"
                             "speed=100\npos=20,20\n"
                             "[ok]\ntype=button\nimg=images/dialog/ok.png\npin=10\nenter=1\n"
                             "[controls]\na=frame\nb=ok\nc=spin\n"
                             "[mine]\ncontrols=controls\ntext=0\n";
    ConfigFile* cfg = Config(text);
    // The framework's own kind, whose passes the loop waits for.
    auto* dialog = Keep(new CastMemberDialogResizable(nullptr, Scene(), 7, nullptr, nullptr));
    dialog->Init(cfg, "mine");
    ASSERT_TRUE(dialog->Show(0, 0, -1, -1, false, 0));
    // Runs past the fade-in, which would otherwise ask for frames of its own and hide the times
    // the animation names.
    RunFor(800, 10);
    // Looks the animation up afresh each time, since Clear and the new controls make an earlier
    // pointer useless.
    const auto spin = [&]() -> ControlAnimation* {
        for (Control* control : dialog->GetControls())
            if (control->GetKind() == CONTROL_ANIMATION)
                return static_cast<ControlAnimation*>(control);
        return nullptr;
    };
    for (int round = 0; round < 2; ++round) {
        ControlAnimation* animation = spin();
        ASSERT_NE(animation, nullptr) << "round " << round;
        int steps = 0;
        for (int i = 0; i < 10; ++i) {
            const int before = animation->GetCurrentFrame();
            // The time until something is due next. It may not exceed 100, the animation's speed,
            // or a step would come late.
            const Uint32 quiet = _manager->QuietFor();
            EXPECT_GE(quiet, 1u) << "round " << round;
            EXPECT_LE(quiet, 100u) << "round " << round;
            // Goes straight to the named time. A failed check above does not end the test, so at
            // least one millisecond is added to keep the clock moving.
            Frame(Now() + std::max<Uint32>(quiet, 1));
            steps += animation->GetCurrentFrame() != before;
        }
        // One of the ten waits may pass without a step, for instance when the first named time
        // belongs to something else.
        EXPECT_GE(steps, 9) << "round " << round << ": a step at each time it named";
        // The controls made again from the file, as a new skin would.
        dialog->Clear();
        // The section listing the controls is named directly, and the dialog's own section is not
        // read again.
        dialog->AddControlsFromConfig(cfg, "controls");
        // Gives the new controls one pass before the next round asks when they are due.
        Frame(Now() + 1);
    }
    DeleteDialogs();
    // Frames go on without the dialog, so a control still registered for a step would be reached
    // here.
    RunFor(50);
}
