// The framework's services: volumes, detail and shadows, player data, frame
// rate, the background-loading hooks, web requests and saved games.
#include "app/Framework.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "scene/AnimationManager.h"
#include "sprites/CastMemberCursor.h"
#include "platform/Platform.h"
#include "foundation/PlayerName.h"
#include "scene/Script.h"
#include "media/Mixer.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "shell/WebUpdater.h"

namespace {

// SetFPS averages over this many samples and GetMovingAverageFPS waits for as many, so _fpsRing
// needs room for at least 20 entries.
const int kFpsRingSize = 20;
const Uint32 kRichSaveMagic = 0x484D4752; // "RGMH" in file order
const Uint32 kRichSaveVersion = 1;
// 40 bytes of fixed fields plus four text blocks: 40 + 4 * 1024 = 4136. A change to
// kRichSaveTextSize must be carried over here by hand.
const Uint32 kRichSaveHeaderSize = 4136;
const size_t kRichSaveTextSize = 1024;

// Shifting instead of copying memory gives the same bytes on a host of either byte order:
// 0x484D4752 is stored as 52 47 4D 48.
void PutLE32(unsigned char* at, Uint32 value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// Writes neither the padding nor the final zero itself: the 1024-byte block must already be
// zeroed, and at most 1023 bytes are copied into it.
void PutText(unsigned char* at, const std::string& text)
{
    // Zero-padded, and always ends in a zero byte.
    std::memcpy(at, text.data(), std::min(text.size(), kRichSaveTextSize - 1));
}

} // namespace

// ---- sound, music, detail, shadows ---------------------------------------------

// While the device is still opening (the start's settings), a volume is
// set once it is open rather than waited for.
void Framework::SetVolumeSounds(int volume)
{
    // Takes effect at once; only the mixer call below may be deferred. The lambda holds its own
    // copy of the volume, so it can run after this method has returned.
    Sound::SetSystemVolume(volume);
    mixer::WhenOpen(this, [volume] { mixer::Volume(-1, volume); });
}

void Framework::SetVolumeMusic(int volume)
{
    mixer::WhenOpen(this, [volume] { Music::SetVolume(volume); });
}

bool Framework::ToggleDropShadows(bool on)
{
    // Read before the change, so that a caller can restore the old setting by passing the returned
    // value back in.
    const bool previous = DropShadowsAllowed();
    if (on == previous)
        return previous;
    AllowDropShadows(on);
    if (_animationManager) {
        SecondaryAnimsRepaintAll();
        _animationManager->RepaintAll(false);
    }
    return previous;
}

// ---- player titles ------------------------------------------------------------------

int Framework::GetTitleIndexWithRating(int rating, int offset)
{
    // Ranges are half open and the first match wins; the offset is applied to the index found, not
    // to the rating. With ranges (0,100) and (100,200), rating 100 gives index 1, while rating 100
    // with offset 1 gives 2, which is past the end and so returns -1.
    const int count = static_cast<int>(_playerTitleRanges.size());
    for (int i = 0; i < count; ++i) {
        const FrPoint& range = _playerTitleRanges[size_t(i)];
        if (rating >= range.GetX() && rating < range.GetY()) {
            // Added in 64 bits so that an extreme offset cannot overflow int before the range
            // check.
            const long long index = static_cast<long long>(i) + offset;
            return (index >= 0 && index < count) ? int(index) : -1;
        }
    }
    return -1;
}

std::string Framework::GetPlayerTitle(int rating, int offset)
{
    const int index = GetTitleIndexWithRating(rating, offset);
    // The two lists are filled together, but a title list shorter than the
    // ranges must not be read past its end.
    if (index < 0 || size_t(index) >= _playerTitles.size())
        return std::string();
    return _playerTitles[size_t(index)];
}

// (-1, -1) means that no range holds the rating or that the offset leads outside the list.
FrPoint Framework::GetPlayerTitleRange(int rating, int offset)
{
    const int index = GetTitleIndexWithRating(rating, offset);
    return index < 0 ? FrPoint(-1, -1) : _playerTitleRanges[size_t(index)];
}

// Finds the entry by rating, unlike SetPlayerTitleRange, which takes the index itself. A rating
// outside the ranges changes nothing.
void Framework::SetPlayerTitle(int rating, const std::string& title)
{
    const int index = GetTitleIndexWithRating(rating, 0);
    if (index >= 0 && size_t(index) < _playerTitles.size())
        _playerTitles[size_t(index)] = title;
}

void Framework::SetPlayerTitleRange(int index, const FrPoint& range)
{
    if (index >= 0 && size_t(index) < _playerTitleRanges.size())
        _playerTitleRanges[size_t(index)] = range;
}

// Both lists grow together because a title and its range are paired only by having the same index.
void Framework::AddPlayerTitle(const std::string& title, const FrPoint& range)
{
    _playerTitles.push_back(title);
    _playerTitleRanges.push_back(range);
}

// ---- frame rate ----------------------------------------------------------------------

void Framework::SetFPS(int fps)
{
    // Counted even without a ring, since GetMovingAverageFPS uses this count to tell when the
    // average is meaningful.
    ++_fpsSamples;
    if (_fpsRing) {
        long long sum = 0;
        // Drops the oldest sample by moving the others down one place, summing them in the same
        // pass; the new one goes last. The sum is divided by 20 even while fewer samples have
        // arrived, which is why the getter reports 0 until the twentieth.
        for (int i = 0; i + 1 < kFpsRingSize; ++i) {
            _fpsRing[i] = _fpsRing[i + 1];
            sum += _fpsRing[i];
        }
        _fpsRing[kFpsRingSize - 1] = fps;
        sum += fps;
        _movingAverageFPS = int(sum / kFpsRingSize);
    }
    _fps = fps;
}

int Framework::GetMovingAverageFPS()
{
    return _fpsSamples < kFpsRingSize ? 0 : _movingAverageFPS;
}

// ---- background loading -------------------------------------------------------------------

bool Framework::LoadMenuResources(bool useThread)
{
    // AllowLoadingThread can only turn a request for a thread down; it is not asked when the
    // caller wants none.
    if (useThread)
        useThread = AllowLoadingThread();
    return _script ? _script->LoadMenuResources(useThread) : false;
}

// Loads nothing, so a LoadingThread of mode 2 that ends up here finishes with return value 0.
bool Framework::LoadGameResources(bool /*useThread*/)
{
    return false;
}

bool Framework::LoadOtherResources(int /*set*/, bool /*useThread*/)
{
    return false;
}

// ---- web requests ------------------------------------------------------------------------------

void Framework::CreateNewWebUpdater(int mode, const std::string& a, const std::string& c)
{
    CreateNewWebUpdater(mode, a, "", c);
}

void Framework::CreateNewWebUpdater(int mode, const std::string& a, const std::string& b,
                                    const std::string& c)
{
    delete _webUpdater; // waits for its thread
    _webUpdater = new WebUpdater(this, mode, a, b, c);
}

void Framework::DeleteWebUpdater()
{
    delete _webUpdater;
    // Cleared so that a later delete, here or in CreateNewWebUpdater, does not free the same
    // object twice.
    _webUpdater = nullptr;
}

// ---- saved games ----------------------------------------------------------------------------------

void Framework::GetSavedGamesPath(char* buffer, int size, const std::string& /*name*/)
{
    // The result has one trailing slash removed and is cut to size - 1 bytes, always
    // zero-terminated: "/data/saves/" with size 8 becomes "/data/s".
    if (!buffer || size <= 0)
        return;
    std::string folder = platform::GetApplicationSupportFolder();
    if (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    const size_t length = std::min(folder.size(), size_t(size) - 1);
    std::memcpy(buffer, folder.data(), length);
    buffer[length] = '\0';
}

bool Framework::ConvertStringToGUID(const std::string& text, unsigned char guid[16])
{
    // Cleared first so that a text that does not parse leaves sixteen zero bytes.
    // WriteRichSavedGame ignores the return value and relies on this.
    std::memset(guid, 0, 16);
    unsigned int d1 = 0, d2 = 0, d3 = 0, b[8] = {};
    const int fields = std::sscanf(text.c_str(), "{%8X-%4X-%4X-%2X%2X-%2X%2X%2X%2X%2X%2X}", &d1, &d2, &d3,
                                   &b[0], &b[1], &b[2], &b[3], &b[4], &b[5], &b[6], &b[7]);
    if (fields != 11)
        return false;
    // The first three groups are stored low byte first, the remaining eight bytes as written:
    // {01020304-0506-0708-090A-0B0C0D0E0F10} becomes 04 03 02 01 06 05 08 07 09 0A and so on up to
    // 10.
    PutLE32(guid, d1);
    guid[4] = static_cast<unsigned char>(d2);
    guid[5] = static_cast<unsigned char>(d2 >> 8);
    guid[6] = static_cast<unsigned char>(d3);
    guid[7] = static_cast<unsigned char>(d3 >> 8);
    for (int i = 0; i < 8; ++i)
        guid[8 + i] = static_cast<unsigned char>(b[i]);
    return true;
}

void Framework::WriteRichSavedGame(const std::string& name, const std::string& extension,
                                   const std::string& /*text*/, int /*number*/, const std::string& gameId,
                                   const std::string& /*text2*/)
{
    std::vector<char> folder(4096, '\0');
    GetSavedGamesPath(folder.data(), int(folder.size()), name);
    std::string path;
    // The name ends up in a path: it must stay a file of the saved-games folder.
    if (!PlayerName::FileInFolder(folder.data(), name, "." + extension, path) ||
        extension.find('/') != std::string::npos) {
        DebugVar2(-1, "WriteRichSavedGame: refused file name %s", name.c_str());
        return;
    }
    // Written beside the target and renamed over it once synced, so that a
    // crash never leaves a torn file behind.
    const std::string temporary = path + ".tmp";
    FILE* stream = fopen(temporary.c_str(), "wb");
    if (!stream) {
        DebugVar2(-1, "WriteRichSavedGame: cannot write %s", temporary.c_str());
        return;
    }
    // The 0 tells SDL not to close the stream with the wrapper, because it is still flushed and
    // synced after SDL_RWclose.
    SDL_RWops* file = SDL_RWFromFP(stream, 0);
    if (!file) {
        fclose(stream);
        remove(temporary.c_str());
        return;
    }
    std::vector<unsigned char> header(kRichSaveHeaderSize, 0);
    PutLE32(&header[0], kRichSaveMagic);
    PutLE32(&header[4], kRichSaveVersion);
    PutLE32(&header[8], kRichSaveHeaderSize);
    // Bytes 12..23: thumbnail offset (8) and size (4), both 0.
    ConvertStringToGUID(gameId, &header[24]);
    // The game name fills bytes 40 to 1063 and the path starts at 1064.
    PutText(&header[40], GetGameName());
    PutText(&header[40 + kRichSaveTextSize], path);
    // Level name and comments stay empty.
    SDL_RWwrite(file, header.data(), 1, int(header.size()));
    // Follows the header directly, so the application's data begins at offset 4136.
    WriteRichSavedGameAppData(file);
    SDL_RWclose(file);
    // fflush must come before fsync: it hands the buffered bytes to the system, which fsync then
    // forces to disk.
    const bool written = fflush(stream) == 0 && !ferror(stream) && fsync(fileno(stream)) == 0;
    // fclose stands first so that the stream is closed whatever happened before; the rename is
    // reached only when every earlier step succeeded.
    if (fclose(stream) != 0 || !written || rename(temporary.c_str(), path.c_str()) != 0) {
        remove(temporary.c_str());
        DebugVar2(-1, "WriteRichSavedGame: cannot write %s", path.c_str());
    }
}

// ---- joystick and platform hooks ----------------------------------------------------------------------

int Framework::JoystickXToMouseX(int value)
{
    // Integer division drops the fraction, so values between -999 and 999 do not move the pointer;
    // 2500 moves it by 2.
    return (_cursor ? _cursor->GetX() : 0) + value / 1000;
}

int Framework::JoystickYToMouseY(int value)
{
    // Subtracted, so a positive value gives a smaller Y.
    return (_cursor ? _cursor->GetY() : 0) - value / 1000;
}

void Framework::DetermineOSVersion()
{
    _OSVersionName = "Version Undefined";
    _OSVersionNum = 0;
}
