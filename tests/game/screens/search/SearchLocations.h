#pragma once
// What the search tests share beside their fixtures: locations of a test's
// own in the resources folder, and the screens' way out.

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "screens/search/CMClueText.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenItem.h"

namespace searchtest {

// Locations written into cfg/animations/Search/ of the working folder (the
// game reads its locations only there), named T<process>_<n> so that the
// checks of the shipped resources running beside a test know to leave them;
// removed again with the holder.
class TestLocations {
public:
    TestLocations() = default;
    TestLocations(const TestLocations&) = delete;
    TestLocations& operator=(const TestLocations&) = delete;
    ~TestLocations() { RemoveAll(); }

    // Removes every location written so far.
    void RemoveAll()
    {
        std::error_code ignored;
        for (const std::string& folder : _folders)
            std::filesystem::remove_all(folder, ignored);
        _folders.clear();
    }

    // A new location of these files (by name); its name.
    std::string Write(const std::map<std::string, std::string>& files)
    {
        static int counter = 0;
        const std::string name = "T" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
        const std::string folder = "cfg/animations/Search/" + name;
        std::filesystem::create_directories(folder);
        _folders.push_back(folder);
        for (const auto& file : files)
            testsupport::WriteFile(folder + "/" + file.first, file.second);
        return name;
    }

private:
    std::vector<std::string> _folders;
};

// Takes the screens down as the controller does before it deletes them.
template <class Screen> void DestroyScreens(std::vector<Screen*>& screens)
{
    for (CSearchScreen* screen : screens) {
        screen->ActivateScreen(false);
        screen->DeleteObjects();
        screen->PrepareForDestroy();
        if (!screen->GroupSafeDelete())
            delete screen;
    }
    screens.clear();
}

// The layouts the screens' items and clues share between them.
inline void ReleaseSharedLayouts()
{
    CSearchScreenItem::ReleaseSharedCollectedCfg();
    CMClueText::ReleaseSharedAnimationCfg();
}

} // namespace searchtest
