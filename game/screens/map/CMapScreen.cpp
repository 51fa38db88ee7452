#include "screens/map/CMapScreen.h"

#include <cstdio>

#include "controller/TheScript.h"
#include "foundation/ConfigFile.h"
#include "foundation/StringUtils.h"
#include "screens/ScreenStub.h"
#include "screens/map/CMapLocationButton.h"
#include "screens/search/CSearchScreen.h"
#include "state/CDKGameStateData.h"
#include "state/Map_GameStateData.h"

namespace {

const char* const kMapFile = "cfg/map.cfg";

int ReadMapInt(ConfigFile& file, const std::string& section, const std::string& key)
{
    return static_cast<int>(double(file.Value(section, key, 0.0)));
}

std::string Section(const char* format, int a, int b = 0)
{
    std::string text(64, '\0');
    const int length = std::snprintf(&text[0], text.size(), format, a, b);
    text.resize(length > 0 ? size_t(length) : 0);
    return text;
}

} // namespace

CMapScreen::CMapScreen(TheScript* owner) : CMTarsiScreen(owner)
{
    SetName("CMapScreen");
}

CMapScreen::~CMapScreen() = default;

void CMapScreen::CreateObjects()
{
    if (_objectsCreated)
        return;
    CMTarsiScreen::CreateObjects();
    _picture = screenstub::MakePicture(this, "img_stub_map");

    ConfigFile config(kMapFile, false, false, false, false, false);
    const int pages = ReadMapInt(config, "Pages", "Count");
    for (int page = 0; page < pages; ++page) {
        const int count = ReadMapInt(config, Section("Page%d", page), "Locations");
        for (int l = 0; l < count; ++l) {
            const std::string section = Section("Page%d_Loc%d", page, l);
            const std::string image = std::string(config.Value(section, "Img", ""));
            const FrPoint pos = config.ValueAsPoint(section, "Pos", FrPoint(0, 0));
            CMapLocationButton* button = new CMapLocationButton(this, page, l, image, nullptr, pos);
            button->SetID(kFirstButtonId + static_cast<int>(buttons.size()));
            const int locations = ReadMapInt(config, section, "LocCount");
            for (int k = 0; k < locations; ++k) {
                std::vector<std::string> pieces;
                StringUtils::SplitString(std::string(config.Value(section, Section("Loc%d_Id", k), "")), ",",
                                         pieces, false);
                button->AddLocation(pieces.empty() ? std::string() : pieces[0],
                                    ReadMapInt(config, section, Section("Loc%d_Sets", k)));
            }
            button->Show();
            buttons.push_back(button);
        }
    }
    _objectsCreated = true;
}

void CMapScreen::DeleteObjects()
{
    _picture = nullptr;
    buttons.clear();
    sandImages.clear();
    compass = nullptr;
    unlockSprite = nullptr;
    _objectsCreated = false;
}

void CMapScreen::DoState(int state)
{
    CMTarsiScreen::DoState(state);
    if (state != 1)
        return;
    script->ShowLoadingIndicator(false, false);
    UpdateStateData();
    CDKGameStateData* game = script->gameState;
    if (game && game->LevelState == 1 && game->CheckLevelRequirements()) {
        game->GoNextStoryStep();
        return;
    }
    resumePending = false;
}

void CMapScreen::ButtonClicked(int id, int /*button*/)
{
    if (id == screenstub::kStubButtonId || id >= kFirstButtonId)
        OpenNextLocation();
}

void CMapScreen::OpenNextLocation()
{
    CDKGameStateData* game = script->gameState;
    if (game && game->mapState) {
        for (const LocationSetId& record : game->mapState->locationSets) {
            auto cached = script->searchScreenCache.find(
                TheScript::SearchKey(record.location, record.set, game->restartFlag));
            const bool hasClues =
                cached == script->searchScreenCache.end() || cached->second->GetCluesCount() > 0;
            if (!hasClues)
                continue;
            if (record.locked)
                script->SwitchToEarlyZovorBoardScreen(record.zovorBoardName,
                                                      FindLocationButtonIndex(record.location), true, false);
            else
                script->SwitchToSearchScreen(record.location, record.set, game->restartFlag, false);
            return;
        }
    }
    if (buttons.empty() || buttons[0]->locations.empty())
        return;
    const std::string location = buttons[0]->locations[0].name;
    if (buttons[0]->waitingForBoard)
        script->SwitchToEarlyZovorBoardScreen(zovorBoardLevel, 0, true, false);
    else
        script->SwitchToSearchScreen(location, 1, game ? game->restartFlag : false, false);
}

void CMapScreen::EJBUnlockSearchLocation(int /*index*/)
{
    for (CMapLocationButton* button : buttons) {
        if (button->waitingForBoard) {
            button->waitingForBoard = false;
            button->isRevealed = true;
            break;
        }
    }
    SaveStateData();
}

int CMapScreen::FindLocationButtonIndex(const std::string& location)
{
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i]->HasLocation(location))
            return static_cast<int>(i);
    return -1;
}

bool CMapScreen::IsLocked(const std::string& location, int set)
{
    const int index = FindLocationButtonIndex(location);
    return index >= 0 && buttons[size_t(index)]->IsLocked(location, set - 1);
}

void CMapScreen::LockAllSearchLocations()
{
    for (CMapLocationButton* button : buttons)
        button->LockAllLocations();
}

void CMapScreen::ResetStateData()
{
    UpdateStateData();
}

void CMapScreen::UpdateStateData()
{
    CDKGameStateData* game = script->gameState;
    if (!game || !game->mapState)
        return;
    LockAllSearchLocations();
    std::vector<LocationSetId>& records = game->mapState->locationSets;
    for (size_t i = 0; i < records.size();) {
        bool unlocked = false;
        for (CMapLocationButton* button : buttons)
            if (button->HasLocation(records[i].location))
                unlocked =
                    button->UnlockLocationSet(records[i].location, records[i].set - 1, records[i].locked) ||
                    unlocked;
        if (unlocked)
            ++i;
        else
            records.erase(records.begin() + static_cast<long>(i));
    }
}

void CMapScreen::SaveStateData()
{
    CDKGameStateData* game = script->gameState;
    if (!game || !game->mapState)
        return;
    std::vector<LocationSetId>& records = game->mapState->locationSets;
    records.clear();
    for (CMapLocationButton* button : buttons) {
        for (const CMapLocationButton::LocationDesc& location : button->locations) {
            for (size_t set = 0; set < location.setUnlocked.size(); ++set) {
                if (!location.setUnlocked[set])
                    continue;
                LocationSetId record;
                record.zovorBoardName = zovorBoardLevel;
                record.location = location.name;
                record.set = static_cast<int>(set) + 1;
                record.locked = button->waitingForBoard;
                record.open = button->isRevealed;
                records.push_back(record);
            }
        }
    }
}
