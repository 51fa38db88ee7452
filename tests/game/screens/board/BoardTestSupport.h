#pragma once
// Shared by the jewel-board tests: SDL's dummy screen, the build's resources
// folder as the working directory, an image registry (the build's own, with
// stand-ins for the match-3 pictures the board shows, so that these tests do
// not depend on another screen's data), a host double that records what the
// board asks of the screen, and a fixture with a scene, a driven clock and a
// level file written by the test.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FakeClock.h"
#include "app/Framework.h"
#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "foundation/Rectangle.h"
#include "media/ImageResources.h"
#include "scene/Cast.h"
#include "sprites/ButtonListener.h"
#include "sprites/CastMember.h"
#include "screens/board/CEJBBoard.h"
#include "screens/board/CEJBButton.h"
#include "screens/board/EJBBoardHost.h"
#include "screens/board/LaidZovor.h"
#include "screens/board/SFXFRCastMemberImage.h"
#include "screens/board/SFXGCastMemberImage.h"
#include "TestSupport.h"

namespace boardtest {

// Pictures of the match-3 board that the jewel board shows too, drawn here
// by pictures of the jewel board's own: 40 by 40 jewels, an 8-frame flash.
inline const char* const kStandIns[] = {
    "img_woodenTile=images/ejb_hot_spot.png,1,1,opaque",
    "img_goldTile=images/ejb_gold_tile_t.png,1,1,perpixel",
    "img_goldTileEarned=images/demo_frames.png,8,1",
    "img_greenIdle=images/ejb_red_green.png,1,1,perpixel",
    "img_redIdle=images/ejb_red_red.png,1,1,perpixel",
    "img_blueIdle=images/ejb_red_blue.png,1,1,perpixel",
    "img_whiteIdle=images/ejb_red_white.png,1,1,perpixel",
    "img_purpleIdle=images/ejb_red_purple.png,1,1,perpixel",
    "img_goldCoin=images/ejb_silver_coin.png,1,1,perpixel",
    "img_plainJewel=images/ejb_red_blue.png,1,1,perpixel",
};

class BoardEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        testsupport::UseDummyDrivers();
        _user.reset(new testsupport::TempUserFolder());
        _cwd.reset(new testsupport::ScopedChdir(testsupport::ResourcesDir()));
        ASSERT_NE(nullptr, testsupport::OpenDummyScreen(
                               800, 600, SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_NOPARACHUTE));
        ASSERT_EQ(0, TTF_Init()) << TTF_GetError();
        // The build's registry, with the stand-ins in its [images] section in
        // place of any entry of those keys, so that the timings and sizes
        // these tests rely on stay the same whatever the match-3 board draws.
        std::string registry = testsupport::ReadFile("cfg/images.cfg");
        std::string extra;
        for (const char* line : kStandIns) {
            const std::string entry(line);
            const std::string key = "\n" + entry.substr(0, entry.find('=') + 1);
            for (size_t at = registry.find(key); at != std::string::npos; at = registry.find(key, at)) {
                const size_t end = registry.find('\n', at + 1);
                registry.erase(at + 1, end == std::string::npos ? std::string::npos : end - at);
            }
            extra += entry + "\n";
        }
        const size_t images = registry.find("\n[images]\n");
        ASSERT_NE(std::string::npos, images);
        registry.insert(images + 10, extra);
        _registryFile = _dir.File("images.cfg");
        testsupport::WriteFile(_registryFile, registry);
        _registry.reset(new ImageResources(_registryFile, "images", true));
    }
    void TearDown() override
    {
        _registry.reset();
        TTF_Quit();
        SDL_Quit();
        Debug::CloseDebugFile();
        _cwd.reset();
        _user.reset();
    }

private:
    testsupport::TempDir _dir;
    std::string _registryFile;
    std::unique_ptr<testsupport::TempUserFolder> _user;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    std::unique_ptr<ImageResources> _registry;
};

inline ::testing::Environment* const kBoardEnvironment =
    ::testing::AddGlobalTestEnvironment(new BoardEnvironment());

inline Uint32& Ticks()
{
    return testsupport::GameTicks();
}

// Records what the board asks of its screen, with the clock reading.
class FakeHost : public EJBBoardHost, public ButtonListener {
public:
    explicit FakeHost(Cast* scene) : _scene(scene) {}

    Cast* GetScreenCast() override { return _scene; }
    ButtonListener* GetButtonListener() override { return this; }
    void PlaySound(const std::string& name) override { sounds.emplace_back(name, Ticks()); }
    void FadeOutMusic(int ms) override { musicFades.push_back(ms); }
    int GetCurrentLevelNumber() override { return levelNumber; }
    bool IsAToolTipVisible() override { return visibleBalloon == 0; }
    bool IsBalloonVisible(int number) override { return visibleBalloon == number; }
    void CompleteToolTip(int number, bool hideBalloon) override
    {
        completed.push_back(number);
        if (hideBalloon && visibleBalloon == number)
            visibleBalloon = 0;
    }
    bool HasScarab() override { return scarab; }
    void ScareScarabAt(int x, int y) override
    {
        if (scarab && x >= scarabX && x < scarabX + 80 && y >= scarabY && y < scarabY + 80)
            ++scarabScared;
    }
    void PlaceScarab(int x, int y) override
    {
        scarabX = x;
        scarabY = y;
        ++scarabPlaced;
    }
    void OnBoardSetUpStarting() override { ++setUps; }
    void OnBoardSolved(SolvedBy by) override { solved.push_back(by); }
    void ButtonClicked(int id, int button) override
    {
        (void)button;
        if (board)
            board->HandleButtonClicked(id);
    }

    int Count(const std::string& sound) const
    {
        return static_cast<int>(
            std::count_if(sounds.begin(), sounds.end(),
                          [&](const std::pair<std::string, Uint32>& s) { return s.first == sound; }));
    }

    CEJBBoard* board = nullptr; // not owned
    std::vector<std::pair<std::string, Uint32>> sounds;
    std::vector<int> musicFades;
    std::vector<int> completed;
    std::vector<SolvedBy> solved;
    int levelNumber = 1;
    int visibleBalloon = 0;
    bool scarab = false;
    int scarabX = -1000;
    int scarabY = -1000;
    int scarabPlaced = 0;
    int scarabScared = 0;
    int setUps = 0;

private:
    Cast* _scene; // not owned
};

// A scene, a board on it, a level file written by the test and a clock the
// test drives.
class BoardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Rectangle::SetScreenWH(800, 600);
        _clock.reset(new testsupport::ScopedFakeClock(100000));
        Framework::SetSeed(7);
        _host.board = &_board;
    }
    void TearDown() override
    {
        // The board takes its sprites off the scene, which deletes them.
        _owned.reset();
        _scene.EndAnimationCycle();
        _clock.reset();
    }

    // Writes the level file (the text of its sections) and opens it.
    void Levels(const std::string& text)
    {
        // A new name each time: a file read once leaves a scrambled twin
        // that later reads of the same name would prefer.
        const std::string path = _dir.File("levels" + std::to_string(++_files) + ".cfg");
        testsupport::WriteFile(path, text);
        _levels.reset(new ConfigFile(path));
        _levels->AllowFlushes(false);
        _board.levelFile = _levels.get();
    }
    void SetUpLevel(const std::string& text, const std::string& section = "L")
    {
        Levels(text);
        _board.SetUpGrid(section);
        Frame(0);
    }

    // One frame at the present time plus ms: the scene's sprites, the
    // deferred removals and the board's sound hold, as the screen runs them.
    void Frame(unsigned ms)
    {
        Ticks() += ms;
        _scene.Animate(Ticks(), false, 0);
        _scene.EndAnimationCycle();
        _board.StepSoundHold(Ticks());
    }
    // Frames of 'step' ms until 'ms' have passed.
    void Run(unsigned ms, unsigned step = 10)
    {
        for (unsigned t = 0; t < ms; t += step)
            Frame(step);
    }
    // Lets the first 500 ms of square sounds pass.
    void PassSoundHold() { Run(600); }

    gSquare* Square(int i, int j) { return _board.zovorGrid->rows[i]->squares[j]; }
    int Gold(int i, int j) { return Square(i, j)->goldAmount; }
    std::vector<std::vector<int>> Amounts()
    {
        std::vector<std::vector<int>> out;
        for (gSquareRow* row : _board.zovorGrid->rows) {
            out.emplace_back();
            for (gSquare* s : row->squares)
                out.back().push_back(s->goldAmount);
        }
        return out;
    }
    CEJBButton* Jewel(int k) { return _board.floatingJewels[k]->zovorButton; }
    static std::pair<int, int> Pos(CastMember* sprite) { return {sprite->GetX(), sprite->GetY()}; }

    // A press on the jewel's centre, drags to (x, y) for its centre, and the
    // release there, as the scene dispatches them.
    void Press(CEJBButton* jewel)
    {
        _scene.MouseDown(jewel->GetX() + jewel->GetW() / 2, jewel->GetY() + jewel->GetH() / 2, 1);
    }
    void DragTo(int x, int y) { _scene.MouseDrag(x, y); }
    void Release(int x, int y) { _scene.MouseUp(x, y, 1); }
    // Carries the jewel so that its corner lands on (x, y) and lets go. A
    // release near the press waits out the click time, so that it is a drop.
    void Drop(CEJBButton* jewel, int x, int y)
    {
        const int px = jewel->GetX() + jewel->GetW() / 2;
        const int py = jewel->GetY() + jewel->GetH() / 2;
        Press(jewel);
        const int cx = x + jewel->GetW() / 2;
        const int cy = y + jewel->GetH() / 2;
        DragTo(cx - 3, cy - 3);
        DragTo(cx, cy);
        if (std::abs(cx - px) <= 10 && std::abs(cy - py) <= 10)
            Ticks() += 1100;
        Release(cx, cy);
    }

    testsupport::TempDir _dir;
    Cast _scene{nullptr, nullptr};
    FakeHost _host{&_scene};
    std::unique_ptr<CEJBBoard> _owned{new CEJBBoard(&_host)};
    CEJBBoard& _board{*_owned};
    std::unique_ptr<ConfigFile> _levels;
    int _files = 0;
    std::unique_ptr<testsupport::ScopedFakeClock> _clock;
};

} // namespace boardtest
