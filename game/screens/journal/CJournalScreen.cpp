// The journal screen (see CJournalScreen.h).
#include "screens/journal/CJournalScreen.h"

#include <cctype>
#include <initializer_list>

#include "app/Framework.h"
#include "foundation/StringUtils.h"
#include "hud/CLeftPanel.h"
#include "media/Sound.h"
#include "scene/Cast.h"
#include "screens/ScreenHost.h"
#include "screens/journal/CJournalConfigFile.h"
#include "screens/scarab/AI_Scarab.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"
#include "sprites/CastMemberTextImage.h"
#include "state/CDKGameStateData.h"
#include "state/Journal_GameStateData.h"

namespace {

// Shows the game state's records two at a time, as the pages of an open book. CreateObjects reads
// the layout and builds the sprites in two scenes: the book in the screen's own, the clue list in
// the controller's. State 1 opens the last spread through SetCurrentRecord, which the arrow
// buttons also use, so page turns share its range and parity rules. currentRecord is the index of
// the left page, or -1 for none. The sprites exist only while objectsCreated is set; DeleteObjects
// releases them and then the layout reader.
const char* const kConfigPath = "cfg/journal.cfg";
const char* const kBackgroundKey = "journalscreen_bg";
const char* const kPictureKeyPrefix = "journal_";
const char* const kEntryPrefix = "entry";
constexpr int kBackgroundX = 150;
// Lower priorities lie nearer: the scarab at 2 walks over captions and buttons at 10, then come
// the record texts at 20, the picture at 200 and the background behind them all.
constexpr int kBackgroundPriority = 100000;
constexpr int kPagePriority = 10;
constexpr int kRecordTextPriority = 20;
constexpr int kPicturePriority = 200;
constexpr int kScarabPriority = 2;
constexpr int kCaptionBoxWidth = 400;
constexpr int kClueHeaderWidth = 115;
constexpr int kClueListWidth = 150;
// Justification modes of the text sprites.
constexpr int kJustifyLeft = 1;
constexpr int kJustifyCentre = 2;
constexpr int kJustifyRight = 3;

} // namespace

CJournalScreen::CJournalScreen(ScreenHost* owner) : CMTarsiScreen(owner)
{
    SetName("CJournalScreen");
}

CJournalScreen::~CJournalScreen()
{
    // The sprites went with DeleteObjects or go with their scenes; only the
    // reader is the screen's own.
    delete config;
    config = nullptr;
}

// ---- record ids ----

int CJournalScreen::RecordNumber(const std::string& id)
{
    int number = 0;
    for (char c : id) {
        if (c == '_' || c == '=')
            break;
        if (!std::isdigit(static_cast<unsigned char>(c)))
            continue;
        // Ids are short; a number that would overflow stops growing.
        if (number > 100000000)
            break;
        number = number * 10 + (c - '0');
    }
    return number;
}

// An underscore anywhere in the id marks a record without a picture. RecordNumber stops at the
// same character, so such a record still has a number.
bool CJournalScreen::IsTextOnly(const std::string& id)
{
    return id.find('_') != std::string::npos;
}

// Answers 0 when there is no game state or no journal in it. Callers test against this count
// before they index the records, which keeps them off null pointers.
int CJournalScreen::RecordCount()
{
    CDKGameStateData* state = screenHost->GetGameState();
    if (!state || !state->journalState)
        return 0;
    return static_cast<int>(state->journalState->records.size());
}

// Does no checking: index must be from 0 to RecordCount() - 1. The reference points into the
// record itself, so it holds only while the record list stays unchanged.
const std::string& CJournalScreen::RecordId(int index)
{
    return screenHost->GetGameState()->journalState->records[static_cast<size_t>(index)].id;
}

// ---- building and removing the sprites ----

void CJournalScreen::CreateObjects()
{
    if (objectsCreated)
        return;
    PrepareForDestroy();
    CMTarsiScreen::CreateObjects();
    Cast* scene = GetScreenCast();
    Cast* primary = screenHost->GetCast();

    background = new CastMemberImage(scene, kBackgroundKey, kBackgroundX, 0, kBackgroundPriority, false);
    background->Show();
    // The reader must exist before the buttons and texts below, which take their positions, fonts
    // and colours from it.
    config = new CJournalConfigFile(kConfigPath, false);

    // Each row names the member that receives the button, so one loop can build all three and
    // still fill separate fields.
    const struct {
        CastMemberButton** member;
        const char* key;
        int id;
        const char* positionKey;
    } buttons[] = {{&prevButton, "journal_prev", kPrevButtonId, "PrevBtnPos"},
                   {&nextButton, "journal_next", kNextButtonId, "NextBtnPos"},
                   {&closeButton, "journal_close", kCloseButtonId, "CloseBtnPos"}};
    for (const auto& entry : buttons) {
        // Button positions have no fields in the reader, so they are looked up by key here; a
        // missing one puts the button at (0, 0).
        const FrPoint at = config->ValueAsPoint("Main", entry.positionKey, FrPoint(0, 0));
        CastMemberButton* button =
            new CastMemberButton(scene, entry.key, entry.id, at.x, at.y, kPagePriority);
        button->AllowClicks(true);
        button->SetButtonListener(this);
        button->Show();
        *entry.member = button;
    }

    const Color& ink = config->textColor;
    // The configured point is the caption's right end, so the box starts 400 further left: with x
    // at 500 it spans 100 to 500, and right justification ends the text at 500.
    leftCaption = new CastMemberTextImage(scene, "", config->captionFont, ink,
                                          config->leftCaptionPos.x - kCaptionBoxWidth,
                                          config->leftCaptionPos.y, kPagePriority, kCaptionBoxWidth, 0);
    leftCaption->Justify(kJustifyRight, true);
    rightCaption = new CastMemberTextImage(scene, "", config->captionFont, ink, config->rightCaptionPos.x,
                                           config->rightCaptionPos.y, kPagePriority, 0, 0);
    leftRecordText =
        new CastMemberTextImage(scene, "", config->textFont, ink, config->leftRecordPos.x,
                                config->leftRecordPos.y, kRecordTextPriority, config->recordsWidth, 0);
    rightRecordText =
        new CastMemberTextImage(scene, "", config->textFont, ink, config->rightRecordPos.x,
                                config->rightRecordPos.y, kRecordTextPriority, config->recordsWidth, 0);
    for (CastMemberTextImage* text : {leftRecordText, rightRecordText}) {
        text->SetWrap(true);
        text->Justify(kJustifyLeft, true);
    }
    // The page numbers start at (0, 0) because their place depends on the width of their text;
    // PlacePageNumber moves them once a spread is set.
    leftRecordNumber =
        new CastMemberTextImage(scene, "", config->recordNumbersFont, ink, 0, 0, kPagePriority, 0, 0);
    rightRecordNumber =
        new CastMemberTextImage(scene, "", config->recordNumbersFont, ink, 0, 0, kPagePriority, 0, 0);
    for (CastMemberTextImage* text :
         {leftCaption, rightCaption, leftRecordText, rightRecordText, leftRecordNumber, rightRecordNumber})
        text->Show();

    // The clue list stands on the left panel, in the controller's scene.
    clueHeaderText1 = new CastMemberTextImage(primary, config->cluesText1, config->clueHeaderFont,
                                              config->clueHeaderTextColor, config->cluesPos1.x,
                                              config->cluesPos1.y, kPagePriority, kClueHeaderWidth, 0);
    clueHeaderText2 = new CastMemberTextImage(primary, config->cluesText2, config->clueHeaderFont,
                                              config->clueHeaderTextColor, config->cluesPos2.x,
                                              config->cluesPos2.y, kPagePriority, kClueHeaderWidth, 0);
    for (CastMemberTextImage* text : {clueHeaderText1, clueHeaderText2}) {
        text->SetWrap(true);
        text->Justify(kJustifyCentre, true);
        // The headers stay hidden until ShowClueList turns them on, as do the two count texts
        // below.
        text->Hide();
    }
    const Color& listInk = config->clueListTextColor;
    // The hover colour is the text colour, so the label takes no clicks.
    cluesRemainingLabel = new CastMemberText(
        primary, config->cluesRemainingText, config->clueHeaderFont, listInk, listInk, Color(0, 0, 0),
        kClueListWidth, config->cluesRemainingPos.x, config->cluesRemainingPos.y, kPagePriority);
    cluesRemainingNumber = new CastMemberText(
        primary, std::to_string(CluesLeft()), config->clueHeaderFont, listInk, listInk, Color(0, 0, 0),
        kClueListWidth, config->cluesRemainingNumPos.x, config->cluesRemainingNumPos.y, kPagePriority);
    for (CastMemberText* text : {cluesRemainingLabel, cluesRemainingNumber}) {
        text->Justify(kJustifyCentre, false);
        text->SetNoShadow(true);
        text->Hide();
    }

    scarab = new AI_Scarab(this, kScarabPriority, AI_Scarab::kWalkingSheet, kScarabRestX, kScarabRestY);
    scarab->Show();
    // Set last: SetCurrentRecord and ShowClueList take this flag as proof that the sprites they
    // use without a null check exist.
    objectsCreated = true;
}

// The delete flag is set before the sprite leaves its scene, so that leaving disposes of it; a
// sprite that is in no scene is deleted directly. The caller's pointer is not cleared, so the
// caller must reset or replace it.
void CJournalScreen::Release(CastMember* sprite)
{
    if (!sprite)
        return;
    sprite->DeleteOnRemovedFromCast(true);
    if (sprite->GetCast())
        sprite->SetCast(nullptr);
    else
        delete sprite;
}

void CJournalScreen::DeleteObjects()
{
    if (!objectsCreated)
        return;
    CastMember* sprites[] = {
        clueHeaderText1,  clueHeaderText2, cluesRemainingLabel, cluesRemainingNumber, background,
        picture,          scarab,          prevButton,          nextButton,           closeButton,
        leftCaption,      rightCaption,    leftRecordText,      rightRecordText,      leftRecordNumber,
        rightRecordNumber};
    for (CastMember* sprite : sprites)
        Release(sprite);
    clueHeaderText1 = clueHeaderText2 = nullptr;
    cluesRemainingLabel = cluesRemainingNumber = nullptr;
    background = picture = nullptr;
    scarab = nullptr;
    prevButton = nextButton = closeButton = nullptr;
    leftCaption = rightCaption = leftRecordText = rightRecordText = nullptr;
    leftRecordNumber = rightRecordNumber = nullptr;
    // The reader goes after the sprites have been released, because its destructor gives back
    // fonts the texts were built with.
    delete config;
    config = nullptr;
    currentRecord = -1;
    objectsCreated = false;
}

// ---- the spreads ----

void CJournalScreen::UpdateStateData()
{
    const int count = RecordCount();
    // Picks the left page of the last spread by rounding the count up to even and stepping back
    // two: 5 records give 4, with a blank right page, and 6 also give 4. An empty journal gives
    // -2, which SetCurrentRecord turns into -1.
    SetCurrentRecord(count + (count & 1) - 2);
}

void CJournalScreen::ReplacePicture(int number)
{
    // The released pointer is replaced on the next line. Text-only records get a picture sprite
    // too, which SetCurrentRecord then hides.
    Release(picture);
    picture = new CastMemberImage(GetScreenCast(), kPictureKeyPrefix + StringUtils::FormatNum(number),
                                  kPictureX, kPictureY, kPicturePriority, false);
    picture->Show();
}

// An index outside the records blanks both the caption and the text, so callers pass -1 to empty a
// page.
void CJournalScreen::SetPageText(CastMemberTextImage* caption, CastMemberTextImage* text, int index)
{
    const bool valid = index >= 0 && index < RecordCount();
    const Journal_GameStateData::RecordsDesc* record =
        valid ? &screenHost->GetGameState()->journalState->records[static_cast<size_t>(index)] : nullptr;
    if (caption)
        caption->SetText(record ? record->caption : std::string(), caption != leftCaption);
    if (text)
        text->SetText(record ? record->text : std::string(), false);
}

void CJournalScreen::PlacePageNumber(CastMemberTextImage* number, int value, int centreX, int top)
{
    if (!number)
        return;
    // The text is set before the width is read, since centring depends on it: a number 20 wide
    // around x 300 starts at 290.
    number->SetText(std::to_string(value), true);
    number->Move(centreX - number->GetW() / 2, top, false);
    number->Show();
}

// Turns the book to the spread that holds the given record. An index out of range falls back to 0,
// or to -1 when there are no records. The order matters: range first, then the entry search, then
// the rounding to an even page, and only then the picture, texts, numbers and arrows, which rely
// on the final index.
void CJournalScreen::SetCurrentRecord(int index)
{
    if (!objectsCreated)
        return;
    const int count = RecordCount();
    currentRecord = index;
    if (count == 0)
        currentRecord = -1;
    else if (currentRecord < 0 || currentRecord >= count)
        currentRecord = 0;

    // OnActivateScreen sets the flag, so only the first spread after a switch looks for an entry
    // page. If the chosen record's number is 7, the record with the id "entry7" is opened instead;
    // without one the choice stands.
    if (entryPending && currentRecord >= 0) {
        entryPending = false;
        const std::string entry = kEntryPrefix + std::to_string(RecordNumber(RecordId(currentRecord)));
        for (int i = 0; i < count; ++i) {
            if (RecordId(i) == entry) {
                currentRecord = i;
                break;
            }
        }
    }
    // Cleared here as well, so that an empty journal also uses up the request.
    entryPending = false;
    // The book's spreads never shift: the left page is always an even
    // record, so that the opening on an entry page keeps record 0 within
    // the arrows' reach and every picture with its own spread.
    if (currentRecord > 0)
        currentRecord -= currentRecord % 2;
    if (currentRecord >= 0)
        ReplacePicture(RecordNumber(RecordId(currentRecord)));

    SetPageText(leftCaption, leftRecordText, currentRecord);
    // False on the last spread of an odd count: with 5 records and the left page at 4, the right
    // page is blanked.
    const bool hasNext = currentRecord >= 0 && currentRecord + 1 < count;
    SetPageText(rightCaption, rightRecordText, hasNext ? currentRecord + 1 : -1);

    if (count == 0) {
        // An empty journal: blank pages, no picture, no numbers, no arrows.
        if (picture)
            picture->Hide();
        leftRecordNumber->Hide();
        rightRecordNumber->Hide();
        prevButton->SetEnabled(false);
        nextButton->SetEnabled(false);
        // Must return here, since currentRecord is -1 and RecordId below would index outside the
        // records.
        return;
    }

    // The picture belongs to the left page, so only that page's text moves. The picture needs no
    // null check, because ReplacePicture has just made it for any index from 0 up.
    if (IsTextOnly(RecordId(currentRecord))) {
        picture->Hide();
        leftRecordText->Move(kLeftTextX, kTextOnlyY, false);
    } else {
        picture->Show();
        leftRecordText->Move(kLeftTextX, kTextUnderPictureY, false);
    }
    // Page numbers count from 1, so left index 4 shows 5 and 6; the right number appears even when
    // its page is blank.
    PlacePageNumber(leftRecordNumber, currentRecord + 1, config->leftRecordNumberPos.x,
                    config->leftRecordNumberPos.y);
    PlacePageNumber(rightRecordNumber, currentRecord + 2, config->rightRecordNumberPos.x,
                    config->rightRecordNumberPos.y);
    // The left index is even, so above 1 means a whole spread lies before it. With 6 records the
    // next arrow goes off at index 4; with 5 it is still on at index 2.
    prevButton->SetEnabled(currentRecord > 1);
    nextButton->SetEnabled(currentRecord + 2 < count);
}

// ---- the left panel's clue list ----

int CJournalScreen::CluesLeft()
{
    // Without a game state the count reads 0, so CreateObjects can build the number text
    // regardless.
    CDKGameStateData* state = screenHost->GetGameState();
    return state ? state->GetCluesCount() : 0;
}

void CJournalScreen::ShowClueList(bool on)
{
    // The screen can be switched on or off while its sprites are not built; there is then nothing
    // to show or hide.
    if (!objectsCreated)
        return;
    // The count changes while the journal is away (searches, a new level).
    if (on)
        cluesRemainingNumber->SetText(std::to_string(CluesLeft()));
    clueHeaderText1->Show(on);
    clueHeaderText2->Show(on);
    cluesRemainingLabel->Show(on);
    cluesRemainingNumber->Show(on);
}

bool CJournalScreen::CoveredBySplash()
{
    return screenHost->IsCoveredByLoadingSplash();
}

// ---- the screen ----

void CJournalScreen::OnActivateScreen(bool on)
{
    CMTarsiScreen::OnActivateScreen(on);
    // Set on leaving as well as on entering; it waits for the next SetCurrentRecord that finds the
    // sprites built.
    entryPending = true;
    // On the final page every panel button stays as the final switch left it.
    if (!finalPage)
        if (CLeftPanel* panel = screenHost->GetLeftPanel())
            if (panel->shelterButton)
                panel->shelterButton->SetEnabled(on);
    // These texts stand in the controller's scene rather than the screen's, so they are switched
    // by hand on each activation and deactivation.
    ShowClueList(on);
    if (scarab) {
        scarab->Park(kScarabRestX, kScarabRestY);
        // Off the screen for 20 to 40 s before it first comes in.
        if (on)
            scarab->StartWait(Framework::RandInt(kScarabFirstWaitMin, kScarabFirstWaitMax));
    }
}

void CJournalScreen::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    switch (state) {
    case 1:
        GroupShow(true);
        // The spread is filled in before the loading indicator is taken down.
        UpdateStateData();
        ChangeState(2);
        screenHost->ShowLoadingIndicator(false, false);
        break;
    case 3:
        Sound::Play("AU_GOTO");
        screenHost->SwitchToMapScreen(true);
        break;
    default:
        break;
    }
}

void CJournalScreen::ButtonClicked(int id, int /*button*/)
{
    // Presses are dropped while the loading splash covers the screen, so pages cannot turn unseen.
    if (CoveredBySplash())
        return;
    const int count = RecordCount();
    switch (id) {
    case kHintSlotId:
        Sound::Play("AU_MISMATCH");
        break;
    case kPrevButtonId:
        // A page turn gives the scarab the same call as a press on it, before the page changes.
        if (scarab)
            scarab->MouseDown(0, 0, 1);
        Sound::Play("AU_DIALOG_SELECT");
        Sound::Play("AU_PAGE_SHUFFLE");
        // Checked here as well as through the disabled arrow; it also stops the step when
        // currentRecord is -1. Steps of two keep the left page even.
        if (currentRecord > 0)
            SetCurrentRecord(currentRecord - 2);
        break;
    case kNextButtonId:
        if (scarab)
            scarab->MouseDown(0, 0, 1);
        Sound::Play("AU_DIALOG_SELECT");
        Sound::Play("AU_PAGE_SHUFFLE");
        if (currentRecord >= 0 && currentRecord + 2 < count)
            SetCurrentRecord(currentRecord + 2);
        break;
    case kCloseButtonId:
        Sound::Play("AU_DIALOG_SELECT");
        Sound::Play("AU_PAGE_SHUFFLE");
        // The final page goes straight to its own screen and skips state 3, which would play the
        // travel sound and open the map.
        if (finalPage)
            screenHost->SwitchToZelmoraScreenFinal();
        else
            ChangeState(3);
        break;
    default:
        break;
    }
}
