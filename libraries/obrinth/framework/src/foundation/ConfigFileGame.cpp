/*
 * Loads the user's settings once into typed members and writes single changes back to the [game]
 * section. The constructor lets the base class read the whole file, then takes its keys through
 * ReadInt or ReadBool, with Clamp bounding those that need limits; the getters answer from the
 * members alone. A setter changes the member and the stored entry together, and FlushIf decides
 * whether the disk is written now or left to a later flush.
 */
#include "foundation/ConfigFileGame.h"

#include <cmath>

namespace {

const char* const kSection = "game";

} // namespace

ConfigFileGame::ConfigFileGame(const std::string& path) : ConfigFile(path, PlainUserFile())
{
    // The base constructor has already read the file at this point, so the label and text mode
    // affect only what happens afterwards.
    _classLabel = "ConfigFileGame";
    SetTextMode(1);

    _musicVol = Clamp("musicvol", ReadInt("musicvol", 64), 0, kMaxVolume);
    _soundsVol = Clamp("soundsvol", ReadInt("soundsvol", 64), 0, kMaxVolume);
    _voiceVol = Clamp("voicevol", ReadInt("voicevol", 64), 0, kMaxVolume);
    _highDetail = ReadBool("highdetail", true);
    _fullScreen = ReadBool("fullscreen", true);
    _betaTracker = ReadBool("betatracker", false);
    _fps = ReadBool("fps", false);
    _checkCpu = ReadBool("checkcpu", true);
    _cpuThreshold = ReadInt("cputhreshold", 400);
    _cpuSbThreshold = ReadInt("cpusbthreshold", 800);
    _videoMemThreshold = ReadInt("videomemthreshold", 4096);
    _appBytesPerPixel = ReadInt("appbytesperpixel", 32);
    // A window smaller than the picture or larger than any display, a clock
    // slowed to a crawl, more channels than the mixer grows to, or a long
    // sleep after every frame would each leave the program unusable.
    _appWidth = Clamp("appwidth", ReadInt("appwidth", 800), 320, 4096);
    _appHeight = Clamp("appheight", ReadInt("appheight", 600), 240, 4096);
    _testSlow = Clamp("testslow", ReadInt("testslow", 0), 0, 10);
    _audioChannels = Clamp("audiochannels", ReadInt("audiochannels", 0), 0, 50);
    _allowLoadingThread = ReadBool("allowloadingthread", true);
    _allowDoubleBuffered = ReadBool("allowdoublebuffered", true);
    _allowWebUpdater = ReadBool("allowwebupdater", false);
    // The key is read and checked, but the framework's own answer stays 256;
    // the game's application object answers from the key itself.
    Clamp("audiobuffersize", ReadInt("audiobuffersize", 1024), 256, 4096);
    _audioBufferSize = 256;
    _useCastAnimateTryCatch = ReadInt("usecastanimatetrycatch", 1);
    _windowsDelay = Clamp("windowsdelay", ReadInt("windowsdelay", 1), 0, 100);
    _scrollBackground = ReadInt("scrollbackground", 0);
    _paintAll = ReadInt("paintall", 0);
    _useNewSetFrame = ReadInt("usenewsetframe", 0);
    _stretchWideScreen = ReadInt("stretchwidescreen", 1);

    // Only the member is forced; the file's paintall entry keeps its value and counts again once
    // scrollbackground is no longer 1.
    if (_scrollBackground == 1)
        _paintAll = 1;

    // The two tests differ: savecrashes is on for any nonzero number, usedebugvar only for exactly
    // 1, so 2 leaves it off.
    Debug::SaveCrashCheck(ReadInt("savecrashes", 0) != 0);
    Debug::UseDebugVar(ReadInt("usedebugvar", 0) == 1);
}

int ConfigFileGame::ReadInt(const char* key, int def) const
{
    // The default travels as text (64 becomes "64.000000") and so passes through the same
    // conversion as a stored entry.
    return MultiType::ToInt(Value(kSection, key, static_cast<double>(def)));
}

bool ConfigFileGame::ReadBool(const char* key, bool def) const
{
    const double value = Value(kSection, key, def ? 1.0 : 0.0);
    // Any nonzero number is true, -1 and 0.5 included. NaN also compares unequal to zero, so it
    // needs its own test to come out false.
    return value != 0.0 && !std::isnan(value);
}

// For appwidth, 100 gives 320 and 5000 gives 4096, each with a log line, while 800 passes
// silently. low must not exceed high.
int ConfigFileGame::Clamp(const char* key, int value, int low, int high)
{
    int clamped = value;
    if (clamped < low)
        clamped = low;
    if (clamped > high)
        clamped = high;
    if (clamped != value)
        DebugOut(0, "game.cfg %s=%d is out of range %d..%d, using %d", key, value, low, high, clamped);
    return clamped;
}

bool ConfigFileGame::FlushIf(bool flush)
{
    // Not writing counts as success; the entry is already marked dirty and waits for a later
    // flush.
    return flush ? Flush() : true;
}

// A volume of 200 is stored as 127; unlike Clamp, this logs nothing.
bool ConfigFileGame::SetVolume(const char* key, int& member, int volume, bool flush)
{
    // The member and the file always agree: both get the clamped value.
    member = volume < 0 ? 0 : (volume > kMaxVolume ? kMaxVolume : volume);
    Write(kSection, key, member);
    return FlushIf(flush);
}

bool ConfigFileGame::SetMusicVolume(int volume, bool flush)
{
    return SetVolume("musicvol", _musicVol, volume, flush);
}

bool ConfigFileGame::SetSoundsVolume(int volume, bool flush)
{
    return SetVolume("soundsvol", _soundsVol, volume, flush);
}

bool ConfigFileGame::SetVoiceVolume(int volume, bool flush)
{
    return SetVolume("voicevol", _voiceVol, volume, flush);
}

bool ConfigFileGame::SetHighDetail(bool on, bool flush)
{
    _highDetail = on;
    Write(kSection, "highdetail", on ? 1 : 0);
    // Only the entry changes here: _checkCpu keeps what the constructor read, so GetCheckCpu
    // answers the same for the rest of the run.
    Write(kSection, "checkcpu", 0);
    return FlushIf(flush);
}

bool ConfigFileGame::SetFullScreen(bool on, bool flush)
{
    _fullScreen = on;
    Write(kSection, "fullscreen", on ? 1 : 0);
    return FlushIf(flush);
}

bool ConfigFileGame::SetAllowDoubleBuffered(bool on, bool flush)
{
    _allowDoubleBuffered = on;
    Write(kSection, "allowdoublebuffered", on ? 1 : 0);
    return FlushIf(flush);
}
