#pragma once
// Match3BoardSprites: the sprite half of a Match3Host. It makes, shows,
// moves and retires the board's sprites in the screen's own scene (jewels
// with their fade image and overlays, the wooden and gold tiles with the
// pieces of the board picture, effects, dust, score texts), keeps the
// journal page and the board backing, and plays sounds through the
// framework. What it leaves open is the controller's and the screen's: the
// board itself, the scenes, the counters, the clock, the state machine.
// The match-3 screen derives from it beside its screen base.
//
// Ownership: every sprite made here is deleted through its scene's deferred
// removal (marked to be deleted, then taken out of the scene). The lists of
// running texts and sparkles hold sprites only while they run.

#include <string>
#include <vector>

#include "screens/match3/Match3Host.h"

class CastMember;
class CastMemberImage;
class Font;

class Match3BoardSprites : public Match3Host {
public:
    Match3BoardSprites();
    ~Match3BoardSprites() override;
    Match3BoardSprites(const Match3BoardSprites&) = delete;
    Match3BoardSprites& operator=(const Match3BoardSprites&) = delete;

    // ---- jewel sprites ----
    void CreateJewelSprites(Match3Zovor* zovor, const Match3Square* square, int row, int column,
                            int index) override;
    void RetireJewelSprites(Match3Zovor* zovor) override;
    void ShowJewelLayer(Match3Zovor* zovor, Match3JewelLayer layer) override;
    int JewelX(const Match3Zovor* zovor) override;
    int JewelY(const Match3Zovor* zovor) override;
    bool IsJewelMoving(const Match3Zovor* zovor) override;
    void PlaceJewel(Match3Zovor* zovor, int x, int y) override;
    void MoveJewel(Match3Zovor* zovor, int x, int y, int ms, Match3Move how) override;
    void SetJewelCell(Match3Zovor* zovor, int row, int column) override;
    void SwapJewelCells(Match3Zovor* a, Match3Zovor* b) override;
    void MarkLandingSound(Match3Zovor* zovor) override;
    void PlayBuriedOverlay(Match3Zovor* zovor, bool extra) override;

    // ---- tiles, backing, journal page ----
    void CreateTiles(Match3Square* square) override;
    void RetireTiles(Match3Square* square) override;
    void ShowTiles(Match3Square* square, bool gold) override;
    void CutTilePieces(Match3SquareGrid* grid) override;
    void PlaceJournalPage(const std::string& imageKey, int x, int y) override;
    void PlaceBoardBacking(const std::string& imageKey, int x, int y) override;

    // ---- effects, texts, sounds ----
    Match3Effect* MakeEffect(const std::string& imageKey, int x, int y, int priority,
                             bool isZovorFade) override;
    Match3Effect* MakeDust(int x, int y) override;
    void ShowScoreText(int points, int tileX, int tileY) override;
    void PlaySound(const std::string& name) override;
    void RemoveFromTextAnims(SFXCastMemberText* text) override;
    bool RemoveSparkle(SFXSPARKLECastMemberImage* sparkle) override;

    // The font of the floating score texts (the screen's layout); without
    // one no text is shown.
    virtual Font* ScoreTextFont() { return nullptr; }

    CastMemberImage* journalPageImage = nullptr;      // owned through its scene
    CastMemberImage* boardBacking = nullptr;          // owned through its scene
    std::vector<SFXCastMemberText*> scoreTexts;       // not owned; listed while they rise
    std::vector<SFXSPARKLECastMemberImage*> sparkles; // not owned; listed while they play

protected:
    // Marks the sprite to be deleted and takes it out of its scene.
    static void Retire(CastMember* sprite);
};
