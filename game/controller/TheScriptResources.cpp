// TheScript: the game's share of the menu and game resources, and the main
// menu's title images (MenuTitles).
#include "controller/TheScript.h"

#include "app/Framework.h"
#include "app/LoadingThread.h"
#include "screens/MusicTable.h"
#include "controller/TheConfigFile.h"
#include "controller/TheGame.h"
#include "foundation/ConfigFile.h"
#include "media/ImageResources.h"
#include "media/Sound.h"
#include "scene/Cast.h"
#include "shell/ConfigFileMenu.h"
#include "sprites/CastMemberImage.h"
#include "state/CPetsInfo.h"

namespace {

const char* const kGameConfigFile = "cfg/thegame.cfg";
const char* const kPopupFile = "cfg/popup.cfg";
const char* const kQuitFile = "cfg/dquit.cfg";
const char* const kMenuDialogFile = "cfg/menudialog.cfg";
const char* const kMusicFile = "cfg/music.cfg";
// The game's sound effects: its [sounds] stay registered while it is held.
const char* const kSoundsFile = "cfg/sounds.cfg";
const char* const kPetsFile = "cfg/Pets.cfg";
const char* const kMenuImages = "mainmenuimages";
// The image groups of a game, in loading order.
const char* const kGameImageGroups[] = {"gameimages",    "searchscreen",   "cutscenescreen",
                                        "journalscreen", "mapscreen",      "FlyerMatch",
                                        "leftpanel",     "mainmenuimages", "UnshredFlyer"};
const FrPoint kDefaultLogoPos(225, 6);

} // namespace

bool TheScript::LoadMenuResources(bool yield)
{
    if (!_menuResourcesLoaded)
        ImageResources::Load(kMenuImages);
    ConfigFile* skin = game ? game->GetThemeConfig() : nullptr;
    if (!dialogs.popupConfig)
        dialogs.popupConfig = new ConfigFile(kPopupFile, skin);
    if (!dialogs.quitConfig)
        dialogs.quitConfig = new ConfigFile(kQuitFile, skin);
    // The no-player text is the main thread's: it empties it itself when the
    // menu comes in (state 8), while this may run on the loader thread.
    return AnimatedAppScript::LoadMenuResources(yield);
}

bool TheScript::LoadGameResources(bool yield)
{
    if (gameResourcesLoaded)
        return true;
    ConfigFile* skin = game ? game->GetThemeConfig() : nullptr;
    if (!gameConfig) {
        gameConfig = new TheConfigFile(kGameConfigFile, yield);
        if (!dialogs.menuDialogConfig)
            dialogs.menuDialogConfig = new ConfigFile(kMenuDialogFile, skin);
    }
    music.defines = gameConfig;
    if (!music.musicConfig) {
        music.musicConfig = new ConfigFile(kMusicFile, skin);
        MusicTable::CheckScreenSymbols(*music.musicConfig);
    }
    if (!soundsConfig) {
        soundsConfig = new ConfigFile(kSoundsFile, yield);
        soundsConfig->AllowFlushes(false);
        // A group's members wait for their first play, which would decode
        // the match-3 board's landings on the main thread mid-cascade.
        Sound::InitGroup("AU_GEMLAND");
    }
    for (const char* group : kGameImageGroups)
        ImageResources::Load(group);
    if (!petsInfo) {
        CPetsInfo* pets = new CPetsInfo();
        pets->Initialize(kPetsFile);
        for (int i = 0; i < pets->GetNumPets(); ++i)
            pets->GetPetInfo(i);
        petsInfo = pets;
    }
    if (LoadingThread* loader = dynamic_cast<LoadingThread*>(_gameLoader))
        loader->StartLoading();
    // Last: the main thread reads nothing of the above before this is set.
    gameResourcesLoaded = true;
    return true;
}

FrPoint TheScript::LogoPosition()
{
    ConfigFileMenu* menu = GetMenuConfig();
    return menu ? menu->ValueAsPoint("logo", "pos", kDefaultLogoPos) : kDefaultLogoPos;
}

void TheScript::CreateMenuObjects()
{
    titles.Create(GetCast(), LogoPosition());
    if (!MenuBuilt())
        AnimatedAppScript::CreateMenuObjects();
}
