// The sound side of ConfigFile: the sounds of a file's [sounds] section,
// which the file owns and registers with the sound registry. The fonts are
// in ConfigFileFonts.cpp.

#include <cstdlib>

#include "SDL.h"

#include "foundation/ConfigFile.h"
#include "media/Sound.h"

namespace {

const char* const kGroupPrefix = "GROUP_";
const char* const kDelayPrefix = "DELAY_";

bool StartsWith(const std::string& text, const char* prefix)
{
    // compare stops at the end of a shorter text, which then counts as unequal, so names shorter
    // than the prefix need no check.
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

// ---- sounds -----------------------------------------------------------------

void ConfigFile::HandleSounds(bool yield)
{
    if (_raw)
        return;
    // The volume for entries that give none of their own; 128 is the full volume of SDL_mixer.
    int baseVolume = MultiType::ToInt(Value("base", "soundvolume", 128.0));
    // The entries are sorted, so the keys with this prefix stand together: the walk starts at the
    // first of them and ends at the first key without it.
    const std::string sectionPrefix = "sounds/";

    // Sound entries are taken as stored: no substitutions apply to them.
    for (auto it = _entries.lower_bound(sectionPrefix);
         it != _entries.end() && it->first.compare(0, sectionPrefix.size(), sectionPrefix) == 0; ++it) {
        std::string name = it->first.substr(sectionPrefix.size());
        const std::string& value = it->second.Text();
        std::string file = value;
        int volume = baseVolume;
        // "boom.ogg,64" gives the file boom.ogg at volume 64. With nothing after the comma the
        // volume is 0, not the base volume.
        std::string::size_type comma = value.find(',');
        if (comma != std::string::npos) {
            file = value.substr(0, comma);
            // Read as an integer, as far as it goes; strtol saturates where atoi
            // would overflow.
            volume = MultiType::ToInt(double(std::strtol(value.c_str() + comma + 1, nullptr, 10)));
        }

        if (StartsWith(name, kGroupPrefix)) {
            std::string group = name.substr(std::char_traits<char>::length(kGroupPrefix));
            bool any = false;
            // The value of a group is a path without number and extension: GROUP_step with
            // "snd/step" looks for snd/step1.ogg, snd/step2.ogg and so on, and names them step1,
            // step2. Gaps are skipped and the numbers kept.
            for (int n = 1; n <= Sound::kMaxGroupMembers; ++n) {
                std::string path = file + std::to_string(n) + ".ogg";
                if (!Debug::FileExists(path))
                    continue;
                Sound* sound = Sound::LoadSound(path, true);
                sound->SetMyVolume(volume);
                std::string member = group + std::to_string(n);
                _soundMap[member] = sound;
                _sounds.push_back(sound);
                any = true;
                if (_useDebugVar)
                    DebugVar2(1, "Prepared Sound: %s", member.c_str());
            }
            if (!any) {
                DEBUG_SET();
                DebugVar2(-1, "Missing 'Group' Sound file(s) %s", file.c_str());
            }
            continue;
        }

        // A missing file is only logged, and its name stays out of the map.
        if (!Debug::FileExists(file)) {
            DEBUG_SET();
            DebugVar2(-1, "Missing Sound file %s", file.c_str());
            continue;
        }
        Sound* sound = nullptr;
        std::string key = name;
        // The load flag and the volume call go in pairs: delayed sounds and group members use true
        // with SetMyVolume, the others false with SetVolume.
        if (StartsWith(name, kDelayPrefix)) {
            key = name.substr(std::char_traits<char>::length(kDelayPrefix));
            sound = Sound::LoadSound(file, true);
            sound->SetMyVolume(volume);
        } else {
            sound = Sound::LoadSound(file, false);
            sound->SetVolume(volume);
        }
        // DELAY_hit and hit share the key "hit": the later entry takes the name, but both sounds
        // stay in _sounds, the list that ReleaseSounds deletes from.
        _soundMap[key] = sound;
        _sounds.push_back(sound);
        if (_useDebugVar)
            DebugVar2(1, "Prepared Sound: %s", key.c_str());
        if (yield && sound->IsValid())
            SDL_Delay(1);
    }

    // Registered in one go, after the walk has filled the map.
    if (!_soundMap.empty())
        Sound::RegisterSounds(_soundMap);
}

// The order matters: the registry must drop the sounds while they still exist, and it needs the
// map to know which ones. Deletion goes by _sounds, which also holds sounds whose name was taken
// over.
void ConfigFile::ReleaseSounds()
{
    if (!_soundMap.empty())
        Sound::UnRegisterSounds(_soundMap);
    _soundMap.clear();
    for (Sound* sound : _sounds)
        delete sound;
    _sounds.clear();
}
