#pragma once
// ConfigFileGame: the user's settings file game.cfg in the user folder
// (volumes, detail, screen mode, window size, audio and loading options,
// developer switches), all in the section [game]. The framework creates it
// first of all files and keeps it for the whole run; deleting it writes it
// back when a setter changed something.
//
// It is a user file: always plain (never a scrambled twin), read raw (no
// substitutions), quiet (a missing file is simply the defaults), written
// without a byte-order mark. Values that would break the program are clamped
// with a log line.

#include <string>

#include "foundation/ConfigFile.h"

class ConfigFileGame : public ConfigFile {
public:
    explicit ConfigFileGame(const std::string& path);
    ~ConfigFileGame() override = default;

    // Each setter clamps or stores the value, writes it into [game] and,
    // with flush set, rewrites the file at once. The result is false only
    // when that rewrite failed (the change then stays pending).
    bool SetMusicVolume(int volume, bool flush);
    bool SetSoundsVolume(int volume, bool flush);
    bool SetVoiceVolume(int volume, bool flush);
    // A detail level chosen by the player also ends the start-up machine
    // check (checkcpu=0).
    bool SetHighDetail(bool on, bool flush);
    bool SetFullScreen(bool on, bool flush);
    bool SetAllowDoubleBuffered(bool on, bool flush);

    int GetMusicVolume() const { return _musicVol; }
    int GetSoundsVolume() const { return _soundsVol; }
    int GetVoiceVolume() const { return _voiceVol; }
    bool GetHighDetail() const { return _highDetail; }
    bool GetFullScreen() const { return _fullScreen; }
    bool GetBetaTracker() const { return _betaTracker; }
    bool GetFps() const { return _fps; }
    bool GetCheckCpu() const { return _checkCpu; }
    int GetCpuThreshold() const { return _cpuThreshold; }
    int GetCpuSbThreshold() const { return _cpuSbThreshold; }
    int GetVideoMemThreshold() const { return _videoMemThreshold; }
    int GetAppBytesPerPixel() const { return _appBytesPerPixel; }
    int GetAppWidth() const { return _appWidth; }
    int GetAppHeight() const { return _appHeight; }
    int GetTestSlow() const { return _testSlow; }
    int GetAudioChannels() const { return _audioChannels; }
    bool GetAllowLoadingThread() const { return _allowLoadingThread; }
    bool GetAllowDoubleBuffered() const { return _allowDoubleBuffered; }
    bool GetAllowWebUpdater() const { return _allowWebUpdater; }
    // Always 256: the framework's own answer; the game reads the key itself.
    int GetAudioBufferSize() const { return _audioBufferSize; }
    int GetUseCastAnimateTryCatch() const { return _useCastAnimateTryCatch; }
    int GetWindowsDelay() const { return _windowsDelay; }
    int GetScrollBackground() const { return _scrollBackground; }
    int GetPaintAll() const { return _paintAll; }
    int GetUseNewSetFrame() const { return _useNewSetFrame; }
    int GetStretchWideScreen() const { return _stretchWideScreen; }

    static constexpr int kMaxVolume = 127;

private:
    // [game] key as a number, truncated toward zero; huge, infinite or NaN
    // values are brought into the int range instead of overflowing.
    int ReadInt(const char* key, int def) const;
    bool ReadBool(const char* key, bool def) const;
    // value limited to low..high, with a log line naming the key when it
    // had to move.
    int Clamp(const char* key, int value, int low, int high);
    bool SetVolume(const char* key, int& member, int volume, bool flush);
    bool FlushIf(bool flush);

    int _musicVol = 64;
    int _soundsVol = 64;
    int _voiceVol = 64;
    bool _highDetail = true;
    bool _fullScreen = true;
    bool _betaTracker = false;
    bool _fps = false;
    bool _checkCpu = true;
    int _cpuThreshold = 400;
    int _cpuSbThreshold = 800;
    int _videoMemThreshold = 4096;
    int _appBytesPerPixel = 32;
    int _appWidth = 800;
    int _appHeight = 600;
    int _testSlow = 0;
    int _audioChannels = 0;
    bool _allowLoadingThread = true;
    bool _allowDoubleBuffered = true;
    bool _allowWebUpdater = false;
    int _audioBufferSize = 256;
    int _useCastAnimateTryCatch = 1;
    int _windowsDelay = 1;
    int _scrollBackground = 0;
    int _paintAll = 0;
    int _useNewSetFrame = 0;
    int _stretchWideScreen = 1;
};
