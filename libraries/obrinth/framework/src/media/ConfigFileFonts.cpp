// The font side of ConfigFile: fonts made from configuration sections and
// the process-wide map of registered fonts.

#include <set>

#include "SDL.h"

#include "foundation/ConfigFile.h"
#include "media/Font.h"

// Null until _GetRegisteredFontsMap first needs it, and null again after DestroyRegisteredFonts,
// so a later registration starts a fresh map.
ConfigFile::FontMap* ConfigFile::_registeredFonts = nullptr;

// The section's RegisteredFont name goes first; only without a match is a font built from the
// section's own keys. A registered font is shared and stays in the map, while one from NewFont is
// new on each call and in no map. SafeFontDelete tells the two apart.
Font* ConfigFile::GetFont(const std::string& section)
{
    Font* font = RegisteredFont(section);
    if (font != nullptr)
        return font;
    return NewFont(section, "font", "fontsize", "fontstyle");
}

Font* ConfigFile::NewFont(const std::string& section, const std::string& fontKey, const std::string& sizeKey,
                          const std::string& styleKey)
{
    std::string file = Value(section, fontKey, "");
    // Without these keys a section gets size 16 and style 0, the normal style.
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
    // Registering the same font again under its own name must not reach the delete below; it falls
    // through to a plain assignment that changes nothing.
    if (it != fonts->end() && it->second != font) {
        Font* old = it->second;
        it->second = font;
        // The map owns its fonts: the replaced one goes unless it is still
        // registered under another name.
        bool stillRegistered = false;
        // The entry already points to the new font, so the scan finds the old one only under other
        // names.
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

// Only the name goes; the font itself is not deleted here.
void ConfigFile::RemoveRegisteredFont(const std::string& name)
{
    _GetRegisteredFontsMap()->erase(name);
}

// False means that the font is still registered under some name and was left alone; true means
// that the pointer must not be used again.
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
