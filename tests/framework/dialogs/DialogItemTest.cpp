// Dialog items, the skin and the dialog's canvas: the frame each kind draws,
// text fitting, masks and wrapping, pins, hit tests, clicks on boxes, radio
// groups, list boxes and sliders, the skin's images, the plain background
// with its border, the drop-shadow alpha and the per-pixel hit test.

#include "framework/dialogs/DialogTestSupport.h"

#include "dialogs/DialogAttributes.h"
#include "media/Canvas.h"

using namespace dialogtest;

namespace {

// Gives the tests a fresh dialog numbered 7 that writes its calls into _log. A report line reads
// as dialog, item, sub-item and value, so "self set 7 2 0 1" says that item 2 of dialog 7 went on.
class DialogItems : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        _dialog = Keep(new RecordingDialog(Scene(), 7, &_log));
        // Sets the dialog's default font, which the short AddText(text, x, y) relies on; the
        // overloads that take a font go by their own argument.
        _dialog->InitTextFont(TextFont(), Color(255, 255, 255), 0, Color(0, 0, 0));
    }
    RecordingDialog* _dialog = nullptr; // owned by the fixture's list
    Log _log;
};

// Drives one item of each kind through combinations of pressed, hover, inactive and front dialog,
// and checks which column of its picture would be painted.
TEST_F(DialogItems, EachKindDrawsTheColumnOfItsState)
{
    DialogItem* button = _dialog->AddButton(Ok(), 0, 0, 1, 1);
    DialogItem* box = _dialog->AddCheckBox("Sound", 0, 50, 2, false, 8, false, CheckBox());
    DialogItem* radio = _dialog->AddRadioButton("One", 0, 80, 3, 1, false, false);
    // The argument after the item number is the count of picture columns, so custom2 has two and
    // custom3 has three. That count decides which states can have a picture of their own.
    DialogItem* custom2 = _dialog->AddCustomButton(Icons(), 0, 100, 4, 2, 0);
    DialogItem* custom3 = _dialog->AddCustomButton(Icons(), 0, 140, 5, 3, 0);
    _dialog->InitRadio(nullptr);
    ASSERT_TRUE(button && box && custom2 && custom3);
    ASSERT_EQ(radio, nullptr) << "a radio button without a picture is refused";
    Color white(255, 255, 255);
    // This overload is handed the picture directly, so it succeeds although the dialog has no
    // radio picture of its own.
    radio = _dialog->AddRadioButton("One", 0, 80, 3, 1, false, white, TextFont(), false, Radio());
    ASSERT_NE(radio, nullptr);

    struct Case {
        DialogItem* item;
        bool state;
        bool hover;
        bool inactive;
        bool front;
        int column;
    };
    // A button behind another dialog falls back to column 0 even when pressed and hovered, but
    // inactive gives 3 in front or behind. Boxes and radio buttons keep their on or off look when
    // inactive: 2 is off and 3 is on. With three columns there is no column 3, so an inactive
    // custom button shares column 2 with hover.
    const Case cases[] = {
        {button, false, false, false, true, 0}, {button, true, false, false, true, 1},
        {button, true, true, false, true, 2},   {button, true, true, false, false, 0},
        {button, true, true, true, true, 3},    {button, false, false, true, false, 3},
        {box, false, false, false, true, 0},    {box, true, false, false, true, 1},
        {box, false, false, true, true, 2},     {box, true, false, true, true, 3},
        {radio, true, false, false, false, 1},  {radio, true, false, true, true, 3},
        {custom3, false, true, false, true, 2}, {custom3, true, false, true, true, 2},
        {custom3, true, false, false, true, 1},
    };
    for (const Case& c : cases) {
        // The items are reused from row to row, so state, hover and inactive are all set again
        // before the column is read; otherwise a row would inherit what the row before it left
        // behind.
        c.item->SetState(c.state);
        c.item->SwapImages(c.hover, true);
        c.item->SetInactive(c.inactive);
        EXPECT_EQ(c.item->GetPaintColumn(c.front), c.column)
            << "kind " << c.item->GetType() << " state " << c.state << " hover " << c.hover << " inactive "
            << c.inactive << " front " << c.front;
    }
    // Two columns: whatever SetFrame chose, in every state.
    custom2->SetFrame(1, 0);
    // Pressed and inactive would move an item with more columns to another picture. Here the
    // answer stays at the 1 given to SetFrame.
    custom2->SetState(true);
    custom2->SetInactive(true);
    EXPECT_EQ(custom2->GetPaintColumn(true), 1);
}

// The character limit is 100 and only 20 letters are set, so it is the width of the box that cuts
// the text and not the limit.
TEST_F(DialogItems, ATextInputKeepsOnlyTextThatFitsItsBox)
{
    Color text(0, 0, 0);
    Color back(255, 255, 255);
    DialogItem* input = _dialog->AddTextInput("", 0, 0, 100, 30, 1, TextFont(), text, back, 100, false, 0);
    input->SetText("WWWWWWWWWWWWWWWWWWWW");
    const std::string kept = input->GetText();
    EXPECT_FALSE(kept.empty());
    EXPECT_LE(TextFont()->TextDim(kept).w, 100 - 16 - 10);
    // Of the 100 pixels, 16 and 10 are kept free, which leaves 74. The kept text fits into them
    // and one more W would not, so the two checks together prove that no letter was dropped
    // without need.
    EXPECT_GT(TextFont()->TextDim(kept + "W").w, 74);
}

// The typed text and the shown text are kept apart: GetText gives the real letters and
// GetShownText one mask character for each of them.
TEST_F(DialogItems, AMaskHidesTheShownTextButNotTheTypedOne)
{
    Color text(0, 0, 0);
    Color back(255, 255, 255);
    DialogItem* input = _dialog->AddTextInput("", 0, 0, 200, 30, 1, TextFont(), text, back, 12, true, '*');
    EXPECT_TRUE(input->InsertText("abc"));
    EXPECT_EQ(input->GetText(), "abc");
    EXPECT_EQ(input->GetShownText(), "***");
    EXPECT_FALSE(input->InsertText("a-b")) << "letters and digits only";
    // Three letters are in already and ten more would make 13, over the limit of 12. The insertion
    // is refused as a whole: the text is still "abc" at the end, not filled up to the limit.
    EXPECT_FALSE(input->InsertText("0123456789")) << "past the limit";
    // Inserting nothing counts as a success and leaves the text alone.
    EXPECT_TRUE(input->InsertText(""));
    EXPECT_EQ(input->GetText(), "abc");
}

// The line count depends on the font's measurements, so the widths in the table are computed from
// the font and not written as fixed pixels.
TEST_F(DialogItems, TextBoxesWrapAtBlanksAndBreakAtAtSigns)
{
    const int spaceW = TextFont()->TextDim(" ").w;
    // Exactly the room that "one two" needs. At this width both words share a line; one pixel less
    // and "two" moves down, giving three lines. A line may therefore fill its width to the last
    // pixel.
    const int oneTwo = TextFont()->TextDim("one").w + TextFont()->TextDim(" two").w;
    struct Case {
        std::string text;
        int width;
        int lines;
    };
    // An at sign ends a paragraph, and an empty paragraph still takes a line: "@" alone is two
    // empty lines. Two blanks in a row do not cause a break when the width suffices.
    const Case cases[] = {
        {"a@@b", 300, 3},             // the middle paragraph is a blank line
        {"one two three", oneTwo, 2}, // "one two" / "three"
        {"one two three", oneTwo - 1, 3},
        {"Incomprehensibilities here", 20, 2}, // a long first word stands alone, whole
        {"one  two", 1000, 1},
        {"@", 100, 2},
    };
    (void)spaceW;
    for (const Case& c : cases) {
        DialogItem* box = _dialog->AddTextBox(c.text, 0, 0, Color(255, 255, 255), TextFont(), 0,
                                              Dimension(c.width, 0), 0, 9);
        ASSERT_NE(box, nullptr) << c.text;
        EXPECT_EQ(box->GetLineCount(), c.lines) << c.text << " in " << c.width;
    }
    // A text with nothing in it yields no item, unlike "@", which has a break and so has lines.
    EXPECT_EQ(_dialog->AddTextBox("", 0, 0, Color(255, 255, 255), TextFont(), 0, Dimension(100, 0), 0, 9),
              nullptr);
    // Any split setting wraps as the default does.
    DialogItem::SetMultilineSplit(3);
    DialogItem* box = _dialog->AddTextBox("one two three", 0, 0, Color(255, 255, 255), TextFont(), 0,
                                          Dimension(oneTwo, 0), 0, 9);
    // The split setting is static and shared by all items, so it goes back to 0 before the check,
    // and later tests do not inherit the 3.
    DialogItem::SetMultilineSplit(0);
    EXPECT_EQ(box->GetLineCount(), 2);
}

TEST_F(DialogItems, TextsAreRefusedWithoutFontAndAnEmptyTextBecomesABlank)
{
    EXPECT_EQ(_dialog->AddText("Hi", 0, 0, 0, Color(255, 255, 255), nullptr, 0, 0), nullptr);
    // The blank keeps the item alive with something to measure and draw, where a missing font
    // gives no item at all.
    DialogItem* empty = _dialog->AddText("", 5, 6);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetText(), " ");
    EXPECT_EQ(_dialog->AddIcon(0), nullptr);
    Color text(0, 0, 0);
    EXPECT_EQ(_dialog->AddTextInput("", 0, 0, 100, 30, 1, nullptr, text, text, 5, true, 0), nullptr);
    // The refused input must not linger in the dialog's list of inputs, which is kept beside the
    // list of items.
    EXPECT_TRUE(_dialog->GetTextInputs().empty());
}

// Snapping rounds towards zero: 37 becomes 35 and -7 becomes -5. Centring ignores the margins:
// (400 - 80) / 2 = 160 across and (300 - 36) / 2 = 132 down. An edge pin adds its margin, and top
// and bottom add their extra as well, so the top lands on 30 + 5 = 35. An axis without a pin keeps
// its coordinate.
TEST_F(DialogItems, PinsApplyInOrderAgainstTheDialogSize)
{
    _dialog->SetDimensions(400, 300);
    struct Case {
        int pin;
        bool noMargins;
        int x0;
        int y0;
        int x;
        int y;
    };
    // The item is a 80 x 36 button; margins 10 left, 20 right, 30 top, 40
    // bottom, extra 5 top and 7 bottom.
    const Case cases[] = {
        {PIN_SNAP5, false, 37, 42, 35, 40},
        {PIN_SNAP5, false, -7, 9, -5, 5},
        {PIN_CENTER_H | PIN_TOP, false, 0, 0, 160, 35},
        {PIN_CENTER_V, false, 3, 0, 3, 132},
        {PIN_LEFT | PIN_BOTTOM, false, 99, 99, 10, 300 - 36 - 40 - 7},
        {PIN_RIGHT | PIN_BOTTOM, true, 99, 99, 400 - 80, 300 - 36},
        {PIN_LEFT | PIN_TOP, true, 99, 99, 0, 0},
        {PIN_RIGHT, false, 0, 9, 400 - 80 - 20, 9},
    };
    for (const Case& c : cases) {
        // A new button for each row, because PinAdjust overwrites the position that the next row
        // would start from.
        DialogItem* item = _dialog->AddButton(Ok(), c.x0, c.y0, 1, 1);
        item->SetPin(c.pin);
        item->SetNoMargins(c.noMargins);
        item->PinAdjust(10, 20, 30, 40, 5, 7);
        EXPECT_EQ(item->GetX(), c.x) << "pin " << c.pin;
        EXPECT_EQ(item->GetY(), c.y) << "pin " << c.pin;
    }
}

// Contains takes screen coordinates. The dialog stands at 100,200 and the button at 10,20 inside
// it, so the button's corner is at 110,220 on the screen.
TEST_F(DialogItems, AHotRectangleIsTheOnlyHitAreaAndExcludesItsFarEdges)
{
    _dialog->Move(100, 200, false);
    DialogItem* button = _dialog->AddButton(Ok(), 10, 20, 1, 1);
    // Without one the far edges belong to the area.
    EXPECT_TRUE(button->Contains(110, 220));
    EXPECT_TRUE(button->Contains(110 + 80, 220 + 36));
    EXPECT_FALSE(button->Contains(110 + 81, 220));
    // Relative to the button, so on the screen it begins at 115,225. Being 10 wide and 10 high, it
    // takes in 115 to 124 and 225 to 234; 125 and 235 are already outside. The button's own corner
    // no longer counts.
    button->SetHotRect(5, 5, 10, 10);
    struct Case {
        int x;
        int y;
        bool in;
    };
    for (const Case& c : {Case{115, 225, true}, Case{124, 234, true}, Case{125, 230, false},
                          Case{120, 235, false}, Case{110, 220, false}}) {
        EXPECT_EQ(button->Contains(c.x, c.y), c.in) << c.x << "," << c.y;
    }
    DialogItem* text = _dialog->AddText("Plain", 0, 0);
    EXPECT_FALSE(text->Contains(100, 200)) << "texts are never hit";
}

TEST_F(DialogItems, BoxesToggleAndARadioGroupKeepsOneSelection)
{
    DialogItem* box = _dialog->AddCheckBox("Sound", 0, 0, 2, false, 8, true, CheckBox());
    // Set receives the items of the dialog so that a radio button can find the others of its
    // group. The list is a copy of the pointers and does not follow later additions.
    DialogItem::ItemList items(_dialog->GetItems().begin(), _dialog->GetItems().end());
    // The second argument is the state before the click, and the box takes the opposite: true
    // turns it off, whatever it held itself.
    EXPECT_TRUE(box->Set(items, true, -1, -1));
    EXPECT_FALSE(box->GetState()) << "clicked while on: off";
    box->Set(items, false, -1, -1);
    EXPECT_TRUE(box->GetState());
    EXPECT_EQ(_log, (Log{"self set 7 2 0 0", "self set 7 2 0 1"})) << "immediate action reports at once";
    _log.clear();

    std::vector<DialogItem*> radios;
    Color white(255, 255, 255);
    // The three buttons form a group by sharing item number 5 and differ by the sub-number 1 to 3.
    // The second starts selected.
    for (int value = 1; value <= 3; ++value)
        radios.push_back(_dialog->AddRadioButton("R" + std::to_string(value), 0, 30 * value, 5, value,
                                                 value == 2, white, TextFont(), false, Radio()));
    EXPECT_EQ(_dialog->GetRadioSetting(0), 2) << "set while the dialog is still being built";
    EXPECT_EQ(_dialog->GetActiveRadioItemSubID(5), 2);
    // Taken again, since the first copy was made before the radio buttons existed and Set could
    // not switch off the others through it.
    DialogItem::ItemList all(_dialog->GetItems().begin(), _dialog->GetItems().end());
    radios[2]->Set(all, radios[2]->GetState(), -1, -1);
    EXPECT_EQ(_dialog->GetActiveRadioItemSubID(5), 3);
    EXPECT_FALSE(radios[1]->GetState());
    _dialog->UpdateRadioButton(5, 1, true);
    EXPECT_EQ(_dialog->GetActiveRadioItemSubID(5), 1);
    // An item number without a radio group gives -1 and not 0.
    EXPECT_EQ(_dialog->GetActiveRadioItemSubID(99), -1);
    EXPECT_TRUE(_log.empty()) << "no immediate action, no reports";
}

TEST_F(DialogItems, ListBoxClicksPickLinesAndNeverDivideByAZeroRowHeight)
{
    Color text(0, 0, 0);
    Color back(255, 255, 255);
    Color hilight(250, 220, 120);
    _dialog->Move(100, 100, false);
    DialogItem* list = _dialog->AddListBox({"Anna", "Bob", "Cleo"}, 1, 10, 10, 200, 200, 3, TextFont(), text,
                                           back, hilight, 16);
    ASSERT_NE(list, nullptr);
    // The row height comes from the font, so the presses below are computed from it and hold for
    // any font size.
    const int row = list->GetRowHeight();
    ASSERT_GT(row, 0) << "measured when added";
    DialogItem::ItemList items(_dialog->GetItems().begin(), _dialog->GetItems().end());
    // A press picks the line painted where it lands: the lines start
    // kListTop below the box's top edge (at y 110).
    const int top = 110 + DialogItem::kListTop;
    struct Case {
        const char* where;
        int y;
        bool taken;
        int index;
    };
    for (const Case& c :
         {Case{"the first pixel of line 2", top + 2 * row, true, 2},
          Case{"line 2 again", top + 2 * row + 1, false, 2},
          Case{"the last pixel of line 1", top + 2 * row - 1, true, 1}, Case{"line 0", top + 1, true, 0},
          Case{"above the first line", 111, true, 0}, Case{"below the last line", top + 5 * row, false, 0}}) {
        EXPECT_EQ(list->Set(items, false, 150, c.y), c.taken) << c.where;
        EXPECT_EQ(list->GetListBoxIndex(), c.index) << c.where;
    }
    EXPECT_EQ(list->GetListBoxSelectedText(), "Anna");
    // The box reaches from x 110 to 310 and its last 16 pixels, from 294 on, belong to the arrow
    // buttons. The point tested is x 302.
    EXPECT_FALSE(list->Contains(100 + 10 + 200 - 8, 150)) << "the button strip is not the list";
    // Three lines allow 0 to 2. Both values are ignored and not pulled into the range, or the
    // second would have left 2.
    list->SetListBoxIndex(-1);
    list->SetListBoxIndex(3);
    EXPECT_EQ(list->GetListBoxIndex(), 0) << "refused";

    // Built directly and not through AddListBox, so its row height was never measured. Set has to
    // turn the press down before it divides by that height.
    DialogItem unmeasured(_dialog, DIALOGITEM_LISTBOX, 0, 0, 4, 0, 100, 100, back, 0, true);
    EXPECT_FALSE(unmeasured.Set(items, false, 100, 150));
}

TEST_F(DialogItems, SlidersTakeTheirValueFromThePointer)
{
    _dialog->Move(100, 100, false);
    // Tracks 160 x 16, knob 16 x 16, knob margin 0: 144 pixels of travel.
    DialogItem* across = _dialog->AddSlider(TrackLeft(), TrackRight(), Knob(), 0, true, 0, 10, 10, 8);
    // An upright slider reads the second coordinate. Its travel is 16 - 16 = 0 pixels, so there is
    // no distance to divide by and the value has to come out as 0.
    DialogItem* upright = _dialog->AddSlider(TrackRight(), TrackLeft(), Knob(), 0, false, 0, 10, 10, 9);
    struct Case {
        int x;
        int value;
    };
    for (const Case& c :
         {Case{110 + 8, 0}, Case{110 + 8 + 72, 50}, Case{110 + 8 + 144, 100}, Case{600, 100}, Case{0, 0}}) {
        // The pointer stands for the knob's middle, hence the 8 added to the track's start at 110.
        // Then 72 of 144 pixels make 50 percent, and positions beyond either end are held at 0 or
        // 100.
        EXPECT_EQ(across->SetSlider(c.x, 0), c.value) << c.x;
    }
    // Five calls give three reports: the first leaves the starting value 0 as it was, and x 600
    // repeats the 100 reached just before.
    EXPECT_EQ(_log, (Log{"self set 7 8 50 0", "self set 7 8 100 0", "self set 7 8 0 0"})) << "changes only";
    // Upright tracks are as tall as they are wide here: their travel is 0.
    EXPECT_EQ(upright->SetSlider(0, 500), 0);
}

// Beside its item list the dialog remembers single items by plain pointer: OK, Cancel, the Enter
// and Esc items, the focused input and the list box. Clear deletes the items, so these pointers
// have to become null too, or the next key press would reach a deleted item.
TEST_F(DialogItems, ClearForgetsEveryItemItDeleted)
{
    _dialog->SetButtonImages(Ok(), CancelPicture());
    Color text(0, 0, 0);
    _dialog->AddTextInput("", 0, 0, 100, 30, 1, TextFont(), text, text, 5, true, 0);
    _dialog->AddListBox({"a"}, 0, 0, 40, 100, 100, 2, TextFont(), text, text, text, 16);
    _dialog->Show(1, 0, 0, 0, false);
    _dialog->SetEnterKeyItem(_dialog->GetOkButton());
    _dialog->SetEscKeyItem(_dialog->GetCancelButton());
    _dialog->Clear();
    EXPECT_TRUE(_dialog->GetItems().empty());
    EXPECT_EQ(_dialog->GetOkButton(), nullptr);
    EXPECT_EQ(_dialog->GetCancelButton(), nullptr);
    EXPECT_EQ(_dialog->GetEnterKeyItem(), nullptr);
    EXPECT_EQ(_dialog->GetEscKeyItem(), nullptr);
    EXPECT_EQ(_dialog->GetFocusedInput(), nullptr);
    EXPECT_EQ(_dialog->GetListboxItem(), nullptr);
    EXPECT_FALSE(_dialog->EnterKeyPressed()) << "nothing left to press";
}

TEST_F(DialogItems, ASkinWithoutCallsIsWhiteOnBlackWithOneBorderAndNoImages)
{
    DialogAttributes skin(TextFont(), TextFont(), nullptr);
    EXPECT_EQ(skin.GetColor(0).GetR(), 255);
    EXPECT_EQ(skin.GetColor(1).GetR(), 0);
    EXPECT_EQ(skin.GetColor(2).GetG(), 255);
    EXPECT_EQ(skin.GetColor(3).GetB(), 0);
    EXPECT_EQ(skin.GetBorderWidth(), 1);
    EXPECT_EQ(skin.GetShadowDepth(), 0);
    for (int slot = 0; slot < DialogAttributes::kImageCount; ++slot)
        EXPECT_EQ(skin.GetImage(slot), nullptr);

    std::string names[DialogAttributes::kImageCount];
    names[DialogAttributes::kOkImage] = "images/dialog/ok.png";
    names[DialogAttributes::kCheckBoxImage] = "images/dialog/checkbox.png";
    skin.InitImages(names);
    ASSERT_NE(skin.GetImage(DialogAttributes::kOkImage), nullptr);
    EXPECT_EQ(skin.GetImage(DialogAttributes::kBackImage), nullptr) << "an empty name leaves the slot empty";
    // Handing images over deletes the named ones first; these stay the test's.
    Image* given[DialogAttributes::kImageCount] = {};
    given[DialogAttributes::kBackImage] = Back();
    given[DialogAttributes::kOkImage] = Ok();
    // Pictures loaded by name belong to the skin and are deleted here; pictures handed over as
    // pointers stay with the caller. The slots that are null in the array end up empty.
    skin.InitImages(given);
    EXPECT_EQ(skin.GetImage(DialogAttributes::kOkImage), Ok());
    skin.InitBackImage("images/dialog/back.png");
    EXPECT_NE(skin.GetImage(DialogAttributes::kBackImage), Back());

    RecordingDialog dialog(Scene(), 3, &_log);
    dialog.SetAttributes(&skin);
    EXPECT_EQ(dialog.GetBackImage(), skin.GetImage(DialogAttributes::kBackImage));
    // The dialog is a local object, so it is taken out of the scene and the cycle is ended before
    // it goes out of scope. Being declared after the skin, it is also destroyed before the skin
    // whose picture it uses.
    dialog.SetCast(nullptr);
    Scene()->EndAnimationCycle();
}

TEST_F(DialogItems, ThePlainBackgroundDrawsNestedBorderLines)
{
    _dialog->InitBorders(Color(255, 0, 0), Color(0, 0, 255), 2);
    _dialog->AddImage(Back(), 0, 0, 1, 0, false, 1, 1, 0);
    // With no back picture the dialog paints its plain background, the only one that has these
    // border lines.
    _dialog->SetBackImage(nullptr);
    ASSERT_TRUE(_dialog->Show(0, 0, 0, 0, false));
    Canvas* canvas = _dialog->GetCanvas();
    ASSERT_NE(canvas, nullptr);
    _dialog->UpdateBackground();
    // The outer border is 2 wide, so columns 0 and 1 are red and the inner blue one starts at
    // column 2. Row 50 is far enough down to meet the left border and not the top one.
    for (int inset : {0, 1}) {
        Color c = canvas->GetPixel(inset, 50);
        EXPECT_EQ(c.GetR(), 255) << inset;
        EXPECT_EQ(c.GetB(), 0) << inset;
    }
    Color inner = canvas->GetPixel(2, 50);
    EXPECT_EQ(inner.GetB(), 255);
    EXPECT_EQ(inner.GetR(), 0);
}

TEST_F(DialogItems, TheDropShadowAlphaIsTheProductOfBothAlphas)
{
    struct Case {
        int shadow;
        int sprite;
        int alpha;
    };
    // An alpha of 255 counts as one: 128 x 255 / 255 stays 128, whichever side it is on, and a 0
    // makes the shadow vanish.
    for (const Case& c : {Case{255, 255, 255}, Case{128, 255, 128}, Case{255, 128, 128}, Case{0, 255, 0}})
        EXPECT_EQ(CastMemberDialog::DropShadowAlpha(c.shadow, c.sprite), c.alpha)
            << c.shadow << "x" << c.sprite;
}

TEST_F(DialogItems, PerPixelHitsMissKeyColouredPixels)
{
    _dialog->AddImage(Back(), 0, 0, 1, 0, false, 1, 1, 0);
    ASSERT_TRUE(_dialog->Show(0, 0, 100, 100, false));
    EXPECT_TRUE(_dialog->OnPixel(150, 150));
    EXPECT_FALSE(_dialog->OnPixel(99, 150)) << "outside";
    Canvas* canvas = _dialog->GetCanvas();
    canvas->SetColorKey(Color(255, 0, 255));
    // Canvas pixels 40 to 49 get the key colour. With the dialog shown at 100,100 they lie at 140
    // to 149 on the screen, so 145,145 falls into the hole and 160,160 beside it.
    canvas->FillRect(Rectangle(40, 40, 10, 10), Color(255, 0, 255));
    _dialog->UsePerPixelAccuracy(true);
    EXPECT_FALSE(_dialog->OnPixel(145, 145));
    EXPECT_TRUE(_dialog->OnPixel(160, 160));
    _dialog->UsePerPixelAccuracy(false);
    // With the per-pixel test off, the rectangle alone decides again, and the hole counts as part
    // of the dialog.
    EXPECT_TRUE(_dialog->OnPixel(145, 145));
}

} // namespace
