// The font and sound side of ConfigFile: fonts made from configuration
// sections, the process-wide map of registered fonts, and the sounds of a
// file's [sounds] section, which the file owns and registers with the sound
// registry.

#include <cstdlib>
#include <set>

#include "SDL.h"

#include "foundation/ConfigFile.h"
#include "media/Font.h"
#include "media/Sound.h"

ConfigFile::FontMap* ConfigFile::_registeredFonts = nullptr;

namespace {

const char* const kGroupPrefix = "GROUP_";
const char* const kDelayPrefix = "DELAY_";

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

} // namespace

// ---- fonts ----------------------------------------------------------------

Font* ConfigFile::GetFont(const std::string& section)
{
    Font* font = RegisteredFont(section);
    if (font != nullptr)
        return font;
    return NewFont(section, "font", "fontsize", "fontstyle");
}

Font* ConfigFile::NewFont(const std::string& section, const std::string& fontKey,
                          const std::string& sizeKey, const std::string& styleKey)
{
    std::string file = Value(section, fontKey, "");
    int size = MultiType::ToInt(Value(section, sizeKey, 16.0));
    int style = MultiType::ToInt(Value(section, styleKey, 0.0));
    if (file.empty())
        return nullptr;
    if (_yield)
        SDL_Delay(1);
    return new Font(file, size, style);
}

Font* ConfigFile::RegisteredFont(const std::string& section)
{
    std::string name = Value(section, "RegisteredFont", "");
    if (name.empty())
        return nullptr;
    return GetRegisteredFont(name);
}

ConfigFile::FontMap* ConfigFile::_GetRegisteredFontsMap()
{
    if (_registeredFonts == nullptr)
        _registeredFonts = new FontMap();
    return _registeredFonts;
}

void ConfigFile::RegisterFont(Font* font, const std::string& name)
{
    FontMap* fonts = _GetRegisteredFontsMap();
    auto it = fonts->find(name);
    if (it != fonts->end() && it->second != font) {
        Font* old = it->second;
        it->second = font;
        // The map owns its fonts: the replaced one goes unless it is still
        // registered under another name.
        bool stillRegistered = false;
        for (const auto& entry : *fonts)
            stillRegistered = stillRegistered || entry.second == old;
        if (!stillRegistered)
            delete old;
        return;
    }
    (*fonts)[name] = font;
}

Font* ConfigFile::GetRegisteredFont(const std::string& name)
{
    FontMap* fonts = _GetRegisteredFontsMap();
    auto it = fonts->find(name);
    return it == fonts->end() ? nullptr : it->second;
}

void ConfigFile::RemoveRegisteredFont(const std::string& name)
{
    _GetRegisteredFontsMap()->erase(name);
}

bool ConfigFile::SafeFontDelete(Font* font)
{
    if (font == nullptr)
        return true;
    for (const auto& entry : *_GetRegisteredFontsMap()) {
        if (entry.second == font)
            return false;
    }
    delete font;
    return true;
}

void ConfigFile::DestroyRegisteredFonts()
{
    if (_registeredFonts == nullptr)
        return;
    // One font may be registered under several names; delete it once.
    std::set<Font*> deleted;
    for (auto& entry : *_registeredFonts) {
        if (entry.second != nullptr && deleted.insert(entry.second).second) {
            try {
                delete entry.second;
            } catch (...) {
            }
        }
    }
    _registeredFonts->clear();
    delete _registeredFonts;
    _registeredFonts = nullptr;
}

// ---- sounds -----------------------------------------------------------------

void ConfigFile::HandleSounds(bool yield)
{
    if (_raw)
        return;
    int baseVolume = MultiType::ToInt(Value("base", "soundvolume", 128.0));
    const std::string sectionPrefix = "sounds/";

    // Sound entries are taken as stored: no substitutions apply to them.
    for (auto it = _entries.lower_bound(sectionPrefix);
         it != _entries.end() && it->first.compare(0, sectionPrefix.size(), sectionPrefix) == 0; ++it) {
        std::string name = it->first.substr(sectionPrefix.size());
        const std::string& value = it->second.Text();
        std::string file = value;
        int volume = baseVolume;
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

        if (!Debug::FileExists(file)) {
            DEBUG_SET();
            DebugVar2(-1, "Missing Sound file %s", file.c_str());
            continue;
        }
        Sound* sound = nullptr;
        std::string key = name;
        if (StartsWith(name, kDelayPrefix)) {
            key = name.substr(std::char_traits<char>::length(kDelayPrefix));
            sound = Sound::LoadSound(file, true);
            sound->SetMyVolume(volume);
        } else {
            sound = Sound::LoadSound(file, false);
            sound->SetVolume(volume);
        }
        _soundMap[key] = sound;
        _sounds.push_back(sound);
        if (_useDebugVar)
            DebugVar2(1, "Prepared Sound: %s", key.c_str());
        if (yield && sound->IsValid())
            SDL_Delay(1);
    }

    if (!_soundMap.empty())
        Sound::RegisterSounds(_soundMap);
}

void ConfigFile::ReleaseSounds()
{
    if (!_soundMap.empty())
        Sound::UnRegisterSounds(_soundMap);
    _soundMap.clear();
    for (Sound* sound : _sounds)
        delete sound;
    _sounds.clear();
}
