/*
 * Gives the board rules their visible pieces: jewel records and squares carry sprite pointers, and
 * the code here creates those sprites, changes them and puts null back once they are gone. A
 * jewel's four sprites are made together by CreateJewelSprites and dropped together by
 * RetireJewelSprites, so calls in between can test one pointer and do nothing for a record without
 * sprites. CutTilePieces has to follow CreateTiles, because it replaces the picture inside wooden
 * tiles that exist already. Score texts are listed in scoreTexts so that the destructor can detach
 * those still rising.
 */
#include "screens/match3/Match3BoardSprites.h"

#include <algorithm>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "foundation/StringUtils.h"
#include "media/Canvas.h"
#include "media/Image.h"
#include "media/ImageResources.h"
#include "media/Sound.h"
#include "screens/match3/CMButton.h"
#include "screens/match3/Match3Board.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/MyTile.h"
#include "screens/match3/SFXCastMemberImage.h"
#include "screens/match3/SFXCastMemberText.h"
#include "screens/match3/SFXGoldTile.h"
#include "screens/match3/SFXSPARKLECastMemberImage.h"

namespace {

const int kJewelPriority = 900;
const int kOverlayPriority = 990;
const int kTilePriority = 1000;
const int kJournalPriority = 1100;
const int kBackingPriority = 1200;

// Whether the image registry lists the key: a key of its default section,
// or one of another group (the level's journal page belongs to the
// journal's), loaded for the board unless its group is loaded already. A
// page or backing named by data that the registry lacks is left out
// (logged), never a stop of the game.
bool Registered(const std::string& key)
{
    // An empty key means no picture was asked for, so it is turned down without a log line.
    if (key.empty())
        return false;
    ConfigFile registry("cfg/images.cfg", ConfigFile::QuietFile());
    if (!static_cast<std::string>(registry.Value("images", key, "")).empty())
        return true;
    // The default section has already been tried. Without an image registry object the other
    // groups cannot be used, and the key counts as missing.
    if (ImageResources* images = ImageResources::Instance()) {
        if (images->GetAsset(key))
            return true;
        // A section has to list the key and also load it; if the load fails the search goes on
        // with the next section. A true result therefore means that a picture from another group
        // is loaded by now, not just listed.
        for (const std::string& section : registry.GetSectionsThatStartWith(""))
            if (!static_cast<std::string>(registry.Value(section, key, "")).empty() &&
                ImageResources::LoadOne(section, key))
                return true;
    }
    Debug log;
    log.SetName("Match3BoardSprites");
    log.DebugOut(-1, "no picture %s in cfg/images.cfg: the board goes without it", key.c_str());
    return false;
}

} // namespace

Match3BoardSprites::Match3BoardSprites() = default;

Match3BoardSprites::~Match3BoardSprites()
{
    // A score text rises in the game's scene, which outlives the board: one
    // still rising when the board goes (a level left for the menu) is told
    // it has no screen any more and leaves its scene.
    std::vector<SFXCastMemberText*> rising;
    // The swap empties the member before the loop, so a RemoveFromTextAnims call made while a text
    // is being retired cannot disturb the list being walked.
    rising.swap(scoreTexts);
    for (SFXCastMemberText* text : rising) {
        text->screen = nullptr;
        Retire(text);
    }
}

// The caller must treat the pointer as dead afterwards and clear its own copy, because the sprite
// may be deleted before this returns.
void Match3BoardSprites::Retire(CastMember* sprite)
{
    if (!sprite)
        return;
    // The mark has to be set before SetCast(nullptr): leaving the scene is what triggers the
    // deletion, and an unmarked sprite would leave it without being freed.
    sprite->DeleteOnRemovedFromCast(true);
    if (sprite->GetCast())
        sprite->SetCast(nullptr);
    else
        delete sprite; // never listed: nothing else would delete it
}

// The index is passed separately because GetNewZovor sets zovor->type after this call. Pointers
// already in the record are overwritten, so a record that still has sprites must go through
// RetireJewelSprites first.
void Match3BoardSprites::CreateJewelSprites(Match3Zovor* zovor, const Match3Square* square, int row,
                                            int column, int index)
{
    const ZovorTypeInfo& t = ZovorTypeOf(index);
    const int type = kZovorTypeBase + index;
    // Without a square the sprites start at (0, 0).
    const int x = square ? square->x : 0;
    const int y = square ? square->y : 0;
    // Overlays sit 10 pixels up and to the left, except for the gold coin. For a square at (200,
    // 120) a jewel's overlays go to (190, 110) and a coin's to (200, 120).
    const int overlayOffset = index == kGoldCoinIndex ? 0 : -10;
    zovor->sprite =
        new CMButton(this, kJewelPriority, t.spriteName, t.idleImage, x, y, row, column, type, false);
    zovor->fadeSprite = new CastMemberImage(BoardCast(), t.fadeImage, x, y, kOverlayPriority, false);
    zovor->buriedSprite = new CMButton(this, kOverlayPriority, t.buriedName, t.buriedImage, x + overlayOffset,
                                       y + overlayOffset, row, column, type, true);
    zovor->extraBuriedSprite = new CMButton(this, kOverlayPriority, t.extraBuriedName, t.extraBuriedImage,
                                            x + overlayOffset, y + overlayOffset, row, column, type, true);
    zovor->buriedSprite->Hide();
    zovor->fadeSprite->Hide();
    zovor->extraBuriedSprite->Hide();
    zovor->sprite->Show();
    zovor->sprite->AllowDragging(true);
}

// Drops the sprites but leaves the record itself to the caller; RetireZovor deletes it after this
// call.
void Match3BoardSprites::RetireJewelSprites(Match3Zovor* zovor)
{
    if (!zovor)
        return;
    // The move list names squares, but a search over a board losing jewels
    // is stale all the same.
    Board().possibleMoves.clear();
    Board().movesStale = true;
    Retire(zovor->buriedSprite);
    Retire(zovor->fadeSprite);
    Retire(zovor->extraBuriedSprite);
    if (zovor->sprite) {
        // Dragging, cues and tracking are ended while the sprite is certain to exist, since Retire
        // may delete it.
        zovor->sprite->CancelDragging();
        zovor->sprite->CancelAllCues();
        zovor->sprite->CancelTracking();
        Retire(zovor->sprite);
    }
    // The null pointers are what the other methods test: from here on JewelX gives 0 and MoveJewel
    // does nothing for this record.
    zovor->sprite = nullptr;
    zovor->fadeSprite = nullptr;
    zovor->buriedSprite = nullptr;
    zovor->extraBuriedSprite = nullptr;
}

// At most one of the three layers is visible after the call. The test of sprite alone is enough
// because the overlays are created and cleared with it. The fade image is left as it is.
void Match3BoardSprites::ShowJewelLayer(Match3Zovor* zovor, Match3JewelLayer layer)
{
    if (!zovor->sprite)
        return;
    zovor->sprite->Show(layer == Match3JewelLayer::kJewel);
    zovor->buriedSprite->Show(layer == Match3JewelLayer::kBuried);
    zovor->extraBuriedSprite->Show(layer == Match3JewelLayer::kExtraBuried);
}

// Gives 0 for a jewel without a sprite, which a caller cannot tell from a real position of 0.
int Match3BoardSprites::JewelX(const Match3Zovor* zovor)
{
    return zovor->sprite ? zovor->sprite->GetX() : 0;
}

int Match3BoardSprites::JewelY(const Match3Zovor* zovor)
{
    return zovor->sprite ? zovor->sprite->GetY() : 0;
}

bool Match3BoardSprites::IsJewelMoving(const Match3Zovor* zovor)
{
    return zovor->sprite && zovor->sprite->IsMoving();
}

void Match3BoardSprites::PlaceJewel(Match3Zovor* zovor, int x, int y)
{
    if (zovor->sprite)
        zovor->sprite->Move(x, y, true);
}

void Match3BoardSprites::MoveJewel(Match3Zovor* zovor, int x, int y, int ms, Match3Move how)
{
    if (!zovor->sprite)
        return;
    // A negative time would turn into a huge unsigned duration, so it is raised to 0 first.
    const unsigned int duration = static_cast<unsigned int>(ms > 0 ? ms : 0);
    // The flag is set before the move starts and is not cleared here.
    if (how == Match3Move::kFlyOff)
        zovor->sprite->flyingOff = true;
    // Falls and fly-offs share one timing curve. A slide and the remaining kind of move differ
    // just in the last argument of MoveTo.
    if (how == Match3Move::kFall || how == Match3Move::kFlyOff)
        zovor->sprite->MoveTo(x, y, duration, kTimeTransformLogThenLinear, 1.0f);
    else if (how == Match3Move::kSlide)
        zovor->sprite->MoveTo(x, y, duration, false, 10.0f, true);
    else
        zovor->sprite->MoveTo(x, y, duration, false, 10.0f, false);
}

// The three buttons each keep a copy of their cell, so they are updated together; the fade image
// has none. The sprite's position does not change, which is why FillGrid pairs this with
// MoveJewel.
void Match3BoardSprites::SetJewelCell(Match3Zovor* zovor, int row, int column)
{
    for (CMButton* b : {zovor->sprite, zovor->buriedSprite, zovor->extraBuriedSprite})
        if (b) {
            b->row = row;
            b->column = column;
        }
}

void Match3BoardSprites::SwapJewelCells(Match3Zovor* a, Match3Zovor* b)
{
    if (!a->sprite || !b->sprite)
        return;
    // The cell of a is saved first because the next call overwrites it. With a at (2, 3) and b at
    // (2, 4), a becomes (2, 4) and b gets the saved (2, 3). The squares' own jewel pointers are
    // not swapped here.
    const int row = a->sprite->row;
    const int column = a->sprite->column;
    SetJewelCell(a, b->sprite->row, b->sprite->column);
    SetJewelCell(b, row, column);
}

void Match3BoardSprites::MarkLandingSound(Match3Zovor* zovor)
{
    if (zovor->sprite)
        zovor->sprite->playsLandingSound = true;
}

void Match3BoardSprites::PlayBuriedOverlay(Match3Zovor* zovor, bool extra)
{
    CMButton* overlay = extra ? zovor->extraBuriedSprite : zovor->buriedSprite;
    if (overlay)
        overlay->Loop(150, 1, 0, 0);
}

// A disabled square gets its tiles too, with both hidden, so later calls find valid pointers. The
// gold tile starts hidden until ShowTiles asks for it.
void Match3BoardSprites::CreateTiles(Match3Square* square)
{
    square->woodenTile = new MyTile(this, kTilePriority, "img_woodenTile", square->x, square->y);
    square->goldTile = new SFXGoldTile(this, kTilePriority, "img_goldTile", square->x, square->y);
    if (!square->isEnabled)
        square->woodenTile->Hide();
    square->goldTile->Hide();
}

void Match3BoardSprites::RetireTiles(Match3Square* square)
{
    Retire(square->woodenTile);
    Retire(square->goldTile);
    square->woodenTile = nullptr;
    square->goldTile = nullptr;
}

void Match3BoardSprites::ShowTiles(Match3Square* square, bool gold)
{
    if (square->goldTile)
        square->goldTile->Show(gold);
    if (square->woodenTile)
        square->woodenTile->Show(!gold);
}

// Replaces the plain wooden tiles with pieces of one large picture, so that neighbouring squares
// show a continuous image. Squares without a piece, or a picture without a canvas, leave the plain
// tile in place.
void Match3BoardSprites::CutTilePieces(Match3SquareGrid* grid)
{
    if (!grid)
        return;
    Image big("img_gridBIG", false);
    Canvas* source = big.GetCanvas();
    bool logged = false;
    for (size_t i = 0; i < grid->rows.size(); ++i)
        for (size_t j = 0; j < grid->rows[i]->squares.size(); ++j) {
            Match3Square* s = grid->rows[i]->squares[j];
            const int piece = TilePieceIndex(static_cast<int>(i), static_cast<int>(j));
            if (piece < 0) {
                // One log line per call is enough, however many squares lie outside the range.
                if (!logged) {
                    Debug log;
                    log.SetName("Match3BoardSprites");
                    log.DebugOut(-1,
                                 "board wider or taller than 13 squares: outer squares keep the plain tile");
                    logged = true;
                }
                continue;
            }
            if (!s->woodenTile || !source)
                continue;
            // The piece number is split into two steps through the picture: piece 0 is read from
            // (0, 0), and piece kTilePiecesPerSide + 1 from (kSquareSpacing, kSquareSpacing).
            const int a = piece / kTilePiecesPerSide;
            const int b = piece % kTilePiecesPerSide;
            // The pixels are copied to a canvas of the tile's own, because the large picture is a
            // local object that ends with this method.
            Canvas* canvas = new Canvas(kTileSize, kTileSize, nullptr);
            for (int u = 0; u < kTileSize; ++u)
                for (int v = 0; v < kTileSize; ++v)
                    canvas->SetPixel(u, v, source->GetPixel(kSquareSpacing * a + u, kSquareSpacing * b + v));
            Image* image = new Image(canvas);
            image->ForceCanvasDelete();
            s->woodenTile->SetUseAsIs(true);
            s->woodenTile->SetImage(image);
            // Visibility is set again after the new picture: a disabled square or one already
            // turned to gold must not show its wooden tile.
            s->woodenTile->Show(s->isEnabled && !s->isGold);
        }
}

void Match3BoardSprites::PlaceJournalPage(const std::string& imageKey, int x, int y)
{
    // The old page goes before the key is checked, so an empty or unknown key leaves no page at
    // all and the pointer stays null. PlaceBoardBacking works the same way.
    Retire(journalPageImage);
    journalPageImage = nullptr;
    if (!Registered(imageKey))
        return;
    journalPageImage = new CastMemberImage(BoardCast(), imageKey, x, y, kJournalPriority, false);
    // The page starts hidden, unlike the backing, which is left visible.
    journalPageImage->Hide();
}

void Match3BoardSprites::PlaceBoardBacking(const std::string& imageKey, int x, int y)
{
    Retire(boardBacking);
    boardBacking = nullptr;
    if (!Registered(imageKey))
        return;
    boardBacking = new CastMemberImage(BoardCast(), imageKey, x, y, kBackingPriority, false);
}

// The effect is not started or listed here; the caller does that with PlayOnce or FallTo.
Match3Effect* Match3BoardSprites::MakeEffect(const std::string& imageKey, int x, int y, int priority,
                                             bool isZovorFade)
{
    return new SFXCastMemberImage(this, priority, imageKey, x, y, isZovorFade);
}

Match3Effect* Match3BoardSprites::MakeDust(int x, int y)
{
    // Unlike MakeEffect this returns an effect that is already playing, without a delay.
    SFXCastMemberImage* dust = new SFXCastMemberImage(this, 890, "img_dustAnim", x, y, false);
    dust->PlayOnce(Board().animation.dustAnimTime, 0);
    return dust;
}

void Match3BoardSprites::ShowScoreText(int points, int tileX, int tileY)
{
    Font* font = ScoreTextFont();
    if (!font)
        return;
    const Color gold(224, 206, 130, 255);
    SFXCastMemberText* text = new SFXCastMemberText(this, "+" + StringUtils::FormatNum(points), font, gold,
                                                    gold, Color(0, 0, 0, 255), 115, tileX, tileY, 15);
    // The width is known once the text exists, so it is placed a second time. With tileX 300 and a
    // width of 60, x becomes 300 - 30 + 20 = 290.
    text->Move(tileX - text->GetActualWidth() / 2 + 20, tileY, false);
    // Listed before it starts to rise, so that RemoveFromTextAnims can find it from the first
    // moment.
    scoreTexts.push_back(text);
    text->StartRising();
}

void Match3BoardSprites::PlaySound(const std::string& name)
{
    Sound::Play(name);
}

// Takes the text off the list without deleting it; a text that is not listed is ignored.
void Match3BoardSprites::RemoveFromTextAnims(SFXCastMemberText* text)
{
    auto it = std::find(scoreTexts.begin(), scoreTexts.end(), text);
    if (it != scoreTexts.end())
        scoreTexts.erase(it);
}

// The result tells whether the sparkle was still listed, so a second call for the same one gives
// false. The sprite itself is not deleted here.
bool Match3BoardSprites::RemoveSparkle(SFXSPARKLECastMemberImage* sparkle)
{
    auto it = std::find(sparkles.begin(), sparkles.end(), sparkle);
    if (it == sparkles.end())
        return false;
    sparkles.erase(it);
    return true;
}
