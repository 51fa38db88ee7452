#pragma once
// The tests' headless environment, one per test program: a temporary user
// folder for the debug log and user files, SDL on its dummy video driver,
// optionally a screen of a given size, the resources folder as working
// directory and the TrueType library. Register it with
//
//     ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment(options));
//
// At the end it quits SDL, closes the debug log and removes the folder.

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "TestSupport.h"

namespace testsupport {

struct HeadlessOptions {
    enum class AudioDriver {
        None,       // no audio subsystem
        Dummy,      // SDL's dummy driver: devices open, nothing plays
        SilentDisk, // mixed into /dev/null without delay: sounds really play and end at once
    };

    bool userFolder = true; // a temporary user folder for the whole program
    bool video = false;     // SDL video on the dummy driver
    int screenW = 0;        // with screenH: opens a screen of that size (and video)
    int screenH = 0;
    AudioDriver audio = AudioDriver::None;
    bool resourcesFolder = false; // the build's resources folder as working directory
    bool fonts = false;           // the TrueType library

    static HeadlessOptions UserFolderOnly() { return HeadlessOptions(); }
    static HeadlessOptions Video()
    {
        HeadlessOptions o;
        o.video = true;
        return o;
    }
};

class HeadlessEnvironment : public ::testing::Environment {
public:
    explicit HeadlessEnvironment(HeadlessOptions options = HeadlessOptions()) : _options(options) {}

    void SetUp() override;
    void TearDown() override;

    // Starts video again when a test ended it (an application object quits
    // SDL as it goes).
    static void EnsureVideo();

private:
    const HeadlessOptions _options;
    std::unique_ptr<TempUserFolder> _user; // owned
    std::unique_ptr<ScopedChdir> _cwd;     // owned
};

} // namespace testsupport
