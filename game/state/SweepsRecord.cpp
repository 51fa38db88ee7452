/*
 * Keeps per-player "Done" marks in one settings file, for intro scenes and contest entries. The
 * four public calls differ only in the section, and the text for the log, that they hand to IsDone
 * or MarkDone. Both turn the name into a key first and stop there if it is empty, so a refused
 * name never opens the file.
 */
#include "state/SweepsRecord.h"

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"
#include "foundation/PlayerName.h"
#include "platform/Platform.h"

const char* const SweepsRecord::kFileName = "sweeps.cfg";
const char* const SweepsRecord::kSection = "IntroCutScene";
const char* const SweepsRecord::kContestSection = "Sweepstakes";
const char* const SweepsRecord::kDoneValue = "Done";

namespace {
std::string SweepsPath()
{
    // Joined without a separator because the folder comes back with its slash at the end.
    return platform::GetApplicationSupportFolder() + SweepsRecord::kFileName;
}
} // namespace

std::string SweepsRecord::KeyOf(const std::string& playerName)
{
    const std::string key = PlayerName::Normalised(playerName);
    // The check runs on the normalised name, so the text that was checked is exactly the text used
    // as the key.
    return PlayerName::IsValid(key) ? key : std::string();
}

bool SweepsRecord::IsDone(const char* section, const std::string& playerName)
{
    const std::string key = KeyOf(playerName);
    if (key.empty())
        return false;
    ConfigFile sweeps(SweepsPath(), ConfigFile::UserFile());
    // A missing entry falls back to "" and so reads as not done. The std::string makes this a
    // comparison of characters, not of pointers.
    return std::string(sweeps.Value(section, key, "")) == kDoneValue;
}

bool SweepsRecord::MarkDone(const char* section, const std::string& playerName, const char* what)
{
    const std::string key = KeyOf(playerName);
    if (key.empty()) {
        Debug::LogAs("SweepsRecord", -1, "%s", "no entry for a player name that is not valid");
        return false;
    }
    ConfigFile sweeps(SweepsPath(), ConfigFile::UserFile());
    sweeps.Write(section, key, kDoneValue);
    // True is returned only after Flush succeeds; the Write before it reports nothing here.
    if (!sweeps.Flush()) {
        Debug::LogAs("SweepsRecord", -1, "the %s could not be written", what);
        return false;
    }
    return true;
}

bool SweepsRecord::IntroSeen(const std::string& playerName)
{
    return IsDone(kSection, playerName);
}

bool SweepsRecord::MarkIntroSeen(const std::string& playerName)
{
    return MarkDone(kSection, playerName, "intro record");
}

bool SweepsRecord::ContestEntered(const std::string& playerName)
{
    return IsDone(kContestSection, playerName);
}

bool SweepsRecord::MarkContestEntered(const std::string& playerName)
{
    return MarkDone(kContestSection, playerName, "contest entry");
}
