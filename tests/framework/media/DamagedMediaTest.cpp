// Sounds, music and fonts that are damaged or of another kind than the game
// ships: each is named in the log, with what is wrong, when it is loaded.
// The sounds and music play through an open device (the disk driver), the
// fonts through the TrueType library.

#include "framework/media/MediaTestEnv.h"

#include <functional>
#include <string>

#include "media/Font.h"
#include "media/Music.h"
#include "LogWatch.h"

namespace {

using testsupport::LogText;

// A one-second 16-bit mono wave of silence: a sound the mixer plays well,
// but no Ogg Vorbis file.
std::string Wave()
{
    const uint32_t samples = 22050;
    std::string w = "RIFF";
    auto put = [&w](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            w.push_back(char((v >> (8 * i)) & 0xFF));
    };
    put(36 + samples * 2, 4);
    w += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(22050, 4);
    put(22050 * 2, 4);
    put(2, 2);
    put(16, 2);
    w += "data";
    put(samples * 2, 4);
    w += std::string(samples * 2, '\0');
    return w;
}

TEST(DamagedMedia, EachDamagedOrForeignFileIsNamedInTheLog)
{
    testsupport::TempDir dir;
    const std::string font = testsupport::ReadFile("fonts/LiberationSans-Regular.ttf");
    ASSERT_GT(font.size(), 200000u);
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        std::function<void(const std::string&)> load;
        const char* words;
    };
    const auto sound = [](const std::string& path) {
        Sound s(path, false);
        s.Play(0, nullptr);
    };
    const auto music = [](const std::string& path) { Music m(path); };
    const auto typeface = [](const std::string& path) { Font f(path, 14); };
    const Case cases[] = {
        {"a sound of junk", "junk.ogg", "this is no sound at all, only words", sound, "cannot be played"},
        {"an empty sound", "empty.ogg", "", sound, "cannot be played"},
        {"a sound that is a wave", "wave.ogg", Wave(), sound, "is no Ogg Vorbis file"},
        {"music of junk", "junk_music.ogg", "OggS and then nothing an Ogg stream holds", music,
         "cannot be played"},
        {"music that is a wave", "wave_music.wav", Wave(), music, "is no Ogg Vorbis file"},
        {"a font cut in half", "cut.ttf", font.substr(0, font.size() / 2), typeface, "is cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File(c.file);
        testsupport::WriteFile(path, c.bytes);
        const size_t before = LogText().size();
        c.load(path);
        const std::string log = LogText().substr(before);
        EXPECT_NE(log.find(path + " " + c.words), std::string::npos) << log;
    }
    // The game's own files are neither.
    const size_t before = LogText().size();
    sound("sounds/click.ogg");
    music("music/main_menu.ogg");
    typeface("fonts/LiberationSans-Regular.ttf");
    const std::string log = LogText().substr(before);
    EXPECT_EQ(log.find("cannot be played"), std::string::npos) << log;
    EXPECT_EQ(log.find("no Ogg Vorbis"), std::string::npos) << log;
    EXPECT_EQ(log.find("cut short"), std::string::npos) << log;
}

} // namespace
