// One frame of a 10 by 8 match-3 board in the middle of a cascade: every
// jewel falling to its square, effect sheets playing over the board and
// score texts rising, through the animation manager with the board's own
// sprites and pictures. Beside it, the least painting of the same frames:
// the background over each dirty rectangle, then the part of each sprite
// picture inside it blended once (the score texts are left out: they are
// drawn from glyphs, not a picture), and the plain comparison of the dirty
// rows with the shown copy that the push's narrowing needs. A copy of the
// background alone over the dirty area is no measure of such a frame: some
// eighty jewels with alpha and twenty effect sheets are blended over it.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/ConfigFile.h"
#include "media/Canvas.h"
#include "media/Font.h"
#include "media/Image.h"
#include "scene/AnimationManager.h"
#include "scene/Cast.h"
#include "scene/GameTime.h"
#include "screens/match3/CMButton.h"
#include "screens/match3/Match3Board.h"
#include "screens/match3/Match3BoardSprites.h"
#include "screens/match3/Match3Fill.h"
#include "screens/match3/Match3Level.h"
#include "screens/match3/Match3Match.h"
#include "screens/match3/SFXCastMemberImage.h"
#include "screens/match3/SFXCastMemberText.h"
#include "sprites/CastMemberImage.h"
#include "BenchRatio.h"
#include "BenchScene.h"

namespace {

Uint32 g_ticks = 100000;

using benchscene::BenchFramework;

std::string TempDir()
{
    char pattern[] = "/tmp/match3benchXXXXXX";
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "/tmp";
}

// The build's resources folder, beside the bench folder.
std::string ResourcesDir()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string exe = n > 0 ? std::string(path, size_t(n)) : std::string("./x");
    exe = exe.substr(0, exe.rfind('/'));
    return exe.substr(0, exe.rfind('/')) + "/resources";
}

// The board's host for the bench: the real sprites, a screen that keeps
// every landing to itself, so the board stays mid-cascade.
class BenchScreen : public Match3BoardSprites {
public:
    explicit BenchScreen(Cast* scene) : _scene(scene) {}
    Match3Board& Board() override { return board; }
    void PlaySound(const std::string&) override {}
    int GetPendingScore() override { return 0; }
    void AddPendingScore(int) override {}
    int RollPendingScore(const ScoreRollTable&) override { return 0; }
    void AddScore(int) override {}
    int GetCoinFlyerSlot() override { return 1; }
    void SetCoinFlyerSlot(int) override {}
    int GetNumCoins() override { return 0; }
    int GetNumSpecials() override { return 0; }
    int GetIntuitionLevel() override { return 3; }
    void LaunchCoinParticle(int, int, const Match3CoinFlight&) override {}
    int GetClockRemainingMs() override { return 600000; }
    void RaiseClockBaseMs(int) override {}
    int GetLevelsCount() override { return 20; }
    bool GetLastJournalRecordId(std::string&) override { return false; }
    void PlaceJournalPage(const std::string&, int, int) override {}
    void ChangeBoardState(int, int) override {}
    int GetBoardState() override { return 3; }
    void ClearSelection() override {}
    void ResetScreenForLevel(bool) override {}
    void StartBoardWon() override {}
    void StartEndGameSequence() override {}
    void ShowSquaresLeft(int) override {}
    Cast* BoardCast() override { return _scene; }
    Cast* GameCast() override { return _scene; }
    void CheckForUserMatchesPartTwo(int, int) override {}
    void MoveEndedEmptySpace() override {}
    Font* ScoreTextFont() override { return font; }

    Match3Board board;
    Font* font = nullptr; // not owned

private:
    Cast* _scene; // not owned
};

struct CascadeScene {
    CascadeScene()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        home = TempDir();
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/share").c_str(), 1);
        if (chdir(ResourcesDir().c_str()) != 0)
            std::fprintf(stderr, "no resources folder at %s\n", ResourcesDir().c_str());
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_NOPARACHUTE);
        TTF_Init();
        screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
        Canvas::SetDefaultPixelFormat(screen->format);
        Rectangle::SetScreenWH(800, 600);
        GameTime::SetTickSource([] { return g_ticks; });
        settingsPath = home + "/game.cfg";
        benchscene::WriteSettings(settingsPath);
        framework.reset(new BenchFramework(settingsPath));
        // The framework reads the image registry of the working directory.
        manager.reset(new AnimationManager(framework.get(), screen, false, true));
        background.reset(new Image("img_background", false));
        manager->GetCast()->SetBackground(background.get());
        font.reset(new Font("fonts/DejaVuSans-Bold.ttf", 16));

        board.reset(new BenchScreen(manager->GetCast()));
        board->font = font.get();
        ConfigFile::TurnEncryption(false);
        {
            ConfigFile config("cfg/zelmora.cfg", false, true, false, true);
            SetUpGrid(board->board, *board, config, "Zelmora3", 0, true);
        }
        board->board.isBoardLocked = true;
        FillBuriedJewels(board->board, *board);
        InitialFillGrid(board->board, *board);
        // Effects that play on and on over a quarter of the squares.
        const char* keys[] = {"img_goldTileEarned", "img_redFade", "img_buriedFade", "img_dustAnim"};
        for (int i = 0; i < 20; ++i) {
            const Match3Square* s = SquareAt(board->board.squareGrid, i % 8, (i * 3) % 10);
            auto* e = new SFXCastMemberImage(board.get(), 889, keys[i % 4], s->x - 20, s->y - 20, false);
            e->Loop(40, -1, 0, 0);
            effects.push_back(e);
        }
        for (int i = 0; i < 4; ++i)
            Frame();
    }

    ~CascadeScene()
    {
        manager->GetCast()->SetBackground(static_cast<Image*>(nullptr));
        DeleteBoard(board->board, *board);
        manager.reset();
        board.reset();
        GameTime::SetTickSource(nullptr);
        framework.reset();
    }

    // Every jewel that has arrived falls again from 120 pixels up, and a
    // score text rises wherever fewer than ten are on the way.
    void KeepCascading()
    {
        for (Match3SquareRow* row : board->board.squareGrid->rows)
            for (Match3Square* s : row->squares) {
                if (!s->zovor || !s->zovor->sprite || s->zovor->sprite->IsMoving())
                    continue;
                s->zovor->sprite->Move(s->x, s->y - 120, false);
                s->zovor->sprite->MoveTo(s->x, s->y, 320, kTimeTransformLogThenLinear, 1.0f);
            }
        while (board->scoreTexts.size() < 10) {
            ++texts;
            const Match3Square* s = SquareAt(board->board.squareGrid, texts % 8, (texts * 7) % 10);
            board->ShowScoreText(10 + texts % 90, s->x, s->y);
        }
    }

    void Frame()
    {
        KeepCascading();
        g_ticks += 16;
        manager->DoIt();
        manager->Render();
    }

    std::string home;
    std::string settingsPath;
    SDL_Surface* screen = nullptr;
    std::unique_ptr<BenchFramework> framework;
    std::unique_ptr<AnimationManager> manager;
    std::unique_ptr<Image> background;
    std::unique_ptr<Font> font;
    std::unique_ptr<BenchScreen> board;
    std::vector<SFXCastMemberImage*> effects; // the scene's; deleted with it
    int texts = 0;
};

CascadeScene& Scene()
{
    static CascadeScene scene;
    return scene;
}

const int kRecordedFrames = 200;

// The part of a sprite's picture inside one dirty rectangle.
struct SpriteBlit {
    Canvas* picture;
    Rectangle at;
    Rectangle from;
};

struct DirtyAreas {
    std::vector<std::vector<Rectangle>> frames;
    std::vector<std::vector<SpriteBlit>> sprites; // per frame: the parts the dirty area touches
    double averagePixels = 0;
    double averageParts = 0;
};

const DirtyAreas& RecordedDirtyAreas()
{
    static DirtyAreas areas = [] {
        DirtyAreas recorded;
        CascadeScene& scene = Scene();
        long pixels = 0;
        long parts = 0;
        for (int i = 0; i < kRecordedFrames; ++i) {
            scene.KeepCascading();
            g_ticks += 16;
            scene.manager->DoIt();
            scene.manager->ProcessDirtyRects(false);
            std::vector<Rectangle> frame;
            for (const Rectangle& r : scene.manager->GetDirtyRects()) {
                frame.push_back(r);
                pixels += long(r.w) * r.h;
            }
            std::vector<SpriteBlit> touched;
            for (CastMember* member : scene.manager->GetCast()->GetCastMembers()) {
                auto* sprite = dynamic_cast<CastMemberImage*>(member);
                Image* image = sprite && sprite->IsVisible() ? sprite->GetImage() : nullptr;
                Canvas* picture = image ? image->GetCanvas() : nullptr;
                if (!picture)
                    continue;
                const Rectangle at = *sprite->GetRect();
                for (const Rectangle& r : frame) {
                    if (!at.QuickIntersects(r))
                        continue;
                    Rectangle part = at;
                    part.Intersect(r);
                    if (part.w > 0 && part.h > 0)
                        touched.push_back(SpriteBlit{
                            picture, part, Rectangle(part.x - at.x, part.y - at.y, part.w, part.h)});
                }
            }
            parts += long(touched.size());
            recorded.frames.push_back(frame);
            recorded.sprites.push_back(touched);
            scene.manager->Render();
        }
        recorded.averagePixels = double(pixels) / kRecordedFrames;
        recorded.averageParts = double(parts) / kRecordedFrames;
        return recorded;
    }();
    return areas;
}

void BM_Match3CascadeFrame(benchmark::State& state)
{
    CascadeScene& scene = Scene();
    state.counters["dirty_px"] = RecordedDirtyAreas().averagePixels;
    for (auto _ : state)
        scene.Frame();
}
BENCHMARK(BM_Match3CascadeFrame)->Unit(benchmark::kMicrosecond);

void BM_Match3LeastPainting(benchmark::State& state)
{
    CascadeScene& scene = Scene();
    const DirtyAreas& areas = RecordedDirtyAreas();
    state.counters["dirty_px"] = areas.averagePixels;
    state.counters["sprite_parts"] = areas.averageParts;
    benchscene::ShownCopy shown(scene.manager->GetSurface());
    size_t next = 0;
    for (auto _ : state) {
        for (const Rectangle& r : areas.frames[next])
            scene.manager->Blit(r, *scene.background->GetCanvas(), r);
        for (const SpriteBlit& s : areas.sprites[next])
            scene.manager->Blit(s.at, *s.picture, s.from);
        shown.Compare(areas.frames[next]);
        next = (next + 1) % areas.frames.size();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Match3LeastPainting)->Unit(benchmark::kMicrosecond);

// A copy of the background alone over the same dirty area: the floor under
// both, printed for reading the frame against the blit it once was read by.
void BM_Match3DirtyAreaBlitOnce(benchmark::State& state)
{
    CascadeScene& scene = Scene();
    const DirtyAreas& areas = RecordedDirtyAreas();
    state.counters["dirty_px"] = areas.averagePixels;
    size_t next = 0;
    for (auto _ : state) {
        for (const Rectangle& r : areas.frames[next])
            scene.manager->Blit(r, *scene.background->GetCanvas(), r);
        next = (next + 1) % areas.frames.size();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Match3DirtyAreaBlitOnce)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return benchratio::Main(
        argc, argv,
        {{"frame / least painting and comparison", "BM_Match3CascadeFrame", "BM_Match3LeastPainting"},
         {"frame / background copy alone", "BM_Match3CascadeFrame", "BM_Match3DirtyAreaBlitOnce"}});
}
