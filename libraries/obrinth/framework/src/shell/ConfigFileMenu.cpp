/*
 * Reads the menu description once, during construction, into public fields and plain records, and
 * deletes the pictures and records again in the destructor. The constructor goes through the
 * sections in order, with Picture and ReadButton making the owned images and buttons and
 * ReadTitles passing the rating titles on to the Framework. Most results stay in the object, but
 * the number separator is one string for the whole process, replaced at the end of a construction
 * and read under a mutex.
 */
#include "shell/ConfigFileMenu.h"

#include <mutex>

#include "app/Framework.h"
#include "media/Font.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "media/ImageResources.h"

namespace {

// The process-wide number separator. A menu file may be read on a loading
// thread while the main thread formats numbers, so it is guarded.
std::mutex& SeparatorMutex()
{
    // Built on the first call, which the language makes safe even when two threads arrive
    // together.
    static std::mutex mutex;
    return mutex;
}

// Hands out a bare reference without locking, so a caller must hold SeparatorMutex for as long as
// it uses the string.
std::string& NumSeparator()
{
    static std::string separator(",");
    return separator;
}

// Builds the numbered keys and section names: ("anim", 3, "pos") gives "anim3pos", and
// ("startbutton", 3) gives "startbutton3".
std::string Numbered(const char* prefix, int n, const char* suffix = "")
{
    return prefix + std::to_string(n) + suffix;
}

} // namespace

std::string ConfigFileMenu::GetNumSeparator()
{
    // The returned copy is made before the lock is released, so the caller's string is unaffected
    // by a later menu file.
    std::lock_guard<std::mutex> lock(SeparatorMutex());
    return NumSeparator();
}

int ConfigFileMenu::Int(const MultiType& value)
{
    return MultiType::ToInt(double(value));
}

ConfigFileMenu::ConfigFileMenu(const std::string& path, ConfigFile* parent, bool yield)
    : ConfigFile(path, parent, yield)
{
    SetName("ConfigFileMenu");
    AllowFlushes(false);

    // 1. The theme chooses which keys hold the background and the music.
    std::string backgroundKey = "img";
    std::string musicKey = "music";
    // The theme values are names of keys in this file, not file names. If the parent's [theme]
    // background is "img2", the picture is looked up under img2 in [background]; without a parent
    // the key stays "img".
    if (parent) {
        backgroundKey = parent->Value("theme", "background", "img").Text();
        musicKey = parent->Value("theme", "music", "music").Text();
    }

    // 2.-3. Background.
    _backgroundImage = Picture("background", "imgname", backgroundKey, false, 1, 1);
    _musicName = Value("background", musicKey, "").Text();
    _fadeTime = Int(Value("background", "fadetime"));
    _volumeSound = Value("background", "volumesound").Text();
    _dropShadowDefault = ValueAsPoint("background", "dropshadowdefault", FrPoint(7, 7));

    // 4. The greeting line.
    _welcomePos = ValueAsPoint("welcome", "pos", FrPoint(0, 0));
    _welcomeWidth = Int(Value("welcome", "width"));
    _welcomeJustify = Int(Value("welcome", "justify"));
    _welcomeColor = ValueAsColor("welcome", "col", Color(0, 0, 0));
    _welcomeShadowColor = ValueAsColor("welcome", "shadowcol", Color(0, 0, 0));
    _welcomeShadow = ValueAsPoint("welcome", "shadow", FrPoint(0, 0));
    _welcomeFont = GetFont("welcome");
    _welcomePriority = Int(Value("welcome", "pri"));
    _welcomePlacement = Int(Value("welcome", "placement", 0.0));

    // 5. Text-box wrapping.
    _wrapSplit = Int(Value("multiline", "split", 0.0));
    _wrapEnd = Value("multiline", "end", "").Text();
    _newsText.clear();

    // 6. News lines: their keys only count when there is a font to draw them.
    _newsFont = GetFont("news");
    // Without a font the news fields keep their initial values, and CreateNewsLines returns before
    // using them.
    if (_newsFont) {
        _newsPos = ValueAsPoint("news", "pos", FrPoint(0, 0));
        _newsWidth = Int(Value("news", "width"));
        _newsJustify = Int(Value("news", "justify"));
        _newsColor = ValueAsColor("news", "col", Color(0, 0, 0));
        _newsShadowColor = ValueAsColor("news", "shadowcol", Color(0, 0, 0));
        _newsShadow = ValueAsPoint("news", "shadow", FrPoint(0, 0));
        _newsPriority = Int(Value("news", "pri"));
        _newsLineLength = Int(Value("news", "linelength"));
    }

    // 7. The update button and the texts of the update offers.
    _updateButton = ReadButton("update", false);
    _updateAvailableText = Value("update", "updateavailable", "Update Available!").Text();
    // ShowUpdaterDialog falls back on this text or the next when an offer's own message has four
    // characters or fewer; the second is for required updates.
    _newerVersionText = Value("update", "newerversion", "A newer version of the game is available.").Text();
    _newerVersionRequiredText =
        Value("update", "newerversionrequired", "The latest version of the game is required.").Text();
    _downloadNowText = Value("update", "downloadnow", "Would you like to download it now?").Text();
    _specialNewsText = Value("update", "news", "Special News!").Text();
    _clickYesText = Value("update", "clickyes", "Click Yes to check it out now!").Text();

    // 8. The fixed buttons.
    _playerButton = ReadButton("playerbutton", true);
    _optionsButton = ReadButton("optionsbutton", true);
    _highscoreButton = ReadButton("highscorebutton", true);
    _creditsButton = ReadButton("creditsbutton", true);
    _playButton = ReadButton("playbutton", true);
    _rulesButton = ReadButton("rulesbutton", true);
    _quitButton = ReadButton("quitbutton", true);

    // 9. Start buttons, at most ten.
    _startButtonCount = Int(Value("background", "numstartbuttons"));
    // The count is cut before the loop, so 12 in the file gives ten buttons and a field of 10.
    // Zero or less gives none.
    if (_startButtonCount > 10)
        _startButtonCount = 10;
    // Each number adds a record even when its section is absent, so index 0 is always
    // startbutton1.
    for (int n = 1; n <= _startButtonCount; ++n)
        _startButtons.push_back(ReadButton(Numbered("startbutton", n), false));

    // 10. Animations, numbered from 1.
    _animCount = Int(Value("animations", "num"));
    for (int n = 1; n <= _animCount; ++n) {
        Anim* anim = new Anim();
        anim->_config = Value("animations", Numbered("anim", n, "config")).Text();
        // Must be read before the picture below, which uses it as its number of columns.
        anim->_frames = Int(Value("animations", Numbered("anim", n, "frames")));
        anim->_button._pos = ValueAsPoint("animations", Numbered("anim", n, "pos"), FrPoint(0, 0));
        anim->_button._shadow = ValueAsPoint("animations", Numbered("anim", n, "shadow"), FrPoint(0, 0));
        anim->_button._priority = Int(Value("animations", Numbered("anim", n, "pri")));
        anim->_loops = Int(Value("animations", Numbered("anim", n, "loops")));
        anim->_speed = Int(Value("animations", Numbered("anim", n, "speed")));
        anim->_beginDelay = Int(Value("animations", Numbered("anim", n, "begindelay")));
        anim->_loopDelay = Int(Value("animations", Numbered("anim", n, "loopdelay")));
        anim->_transparency = Int(Value("animations", Numbered("anim", n, "transparency"))) != 0;
        anim->_button._alpha = Int(Value("animations", Numbered("anim", n, "alpha")));
        // A strip of 8 frames is cut into 8 columns and one row. A count below 1 is raised to 1
        // inside Picture only; _frames keeps the value from the file.
        anim->_button._image = Picture("animations", Numbered("anim", n, "imgname"),
                                       Numbered("anim", n, "img"), false, anim->_frames, 1);
        _anims.push_back(anim);
    }

    // 11.-13.
    _promoLink = Value("promolink", "url", "0").Text();
    {
        // Looked up before locking, so the mutex is held only for the assignment.
        const std::string separator = Value("unicode", "numseparator", ",").Text();
        std::lock_guard<std::mutex> lock(SeparatorMutex());
        NumSeparator() = separator;
    }
    ReadTitles();
}

ConfigFileMenu::~ConfigFileMenu()
{
    // The records have no destructor of their own, so each picture must go before the record that
    // points to it.
    for (Anim* anim : _anims) {
        delete anim->_button._image;
        delete anim;
    }
    _anims.clear();
    for (MenuScreenButton* button : _startButtons) {
        delete button->_image;
        delete button;
    }
    _startButtons.clear();
    delete _backgroundImage;
    _backgroundImage = nullptr;
    // Holds the addresses of the fields, so the loop can null the members themselves. The update
    // button belongs here too, although it is read with the start buttons' defaults.
    MenuScreenButton** fixed[] = {&_updateButton,    &_playButton,    &_playerButton, &_optionsButton,
                                  &_highscoreButton, &_creditsButton, &_rulesButton,  &_quitButton};
    for (MenuScreenButton** button : fixed) {
        // A null record must not be dereferenced for its picture; deleting null is harmless.
        if (*button)
            delete (*button)->_image;
        delete *button;
        *button = nullptr;
    }
    // A plain delete would also destroy registered fonts, which this object does not own.
    ConfigFile::SafeFontDelete(_welcomeFont);
    _welcomeFont = nullptr;
    ConfigFile::SafeFontDelete(_newsFont);
    _newsFont = nullptr;
}

// The caller owns the returned image and must accept null. The perPixel, columns and rows
// arguments apply only to a picture loaded from a file; one from the registry ignores them.
Image* ConfigFileMenu::Picture(const std::string& section, const std::string& nameKey,
                               const std::string& fileKey, bool perPixel, int columns, int rows)
{
    if (columns < 1)
        columns = 1;
    Image* image = NewImage(section, fileKey, perPixel, columns, rows);
    // An image object without a canvas counts as a failed load and is deleted before the fallback.
    if (image && image->GetCanvas())
        return image;
    delete image;
    // The file did not load (or none was named): the registry's picture.
    const std::string registryKey = Value(section, nameKey, "").Text();
    if (registryKey.empty() || !ImageResources::Instance())
        return nullptr;
    ImageResource* sheet = ImageResources::Get(registryKey);
    if (!sheet)
        return nullptr;
    // Each call makes a new Image over the sheet, so two records naming the same entry can each
    // delete their own.
    image = new Image(sheet, 0, 0);
    image->UseTransparency(sheet->HasTransparency());
    return image;
}

// Always returns a new record, whose picture may be null. With only img given, [startbutton1] gets
// priority 1 and alpha 255, while [quitbutton] gets 0 for both.
MenuScreenButton* ConfigFileMenu::ReadButton(const std::string& section, bool fixed)
{
    MenuScreenButton* button = new MenuScreenButton();
    const bool perPixel = Int(Value(section, "imgperpixel", 0.0)) != 0;
    if (fixed)
        button->_image = Picture(section, "imgname", "img", perPixel, 4, 1);
    button->_pos = ValueAsPoint(section, "pos", FrPoint(0, 0));
    button->_shadow = ValueAsPoint(section, "shadow", FrPoint(0, 0));
    if (fixed) {
        // No defaults: a fixed button without these is at priority 0 and
        // fully transparent.
        button->_priority = Int(Value(section, "pri"));
        button->_alpha = Int(Value(section, "alpha"));
    } else {
        button->_priority = Int(Value(section, "pri", 1.0));
        button->_alpha = Int(Value(section, "alpha", 255.0));
        button->_image = Picture(section, "imgname", "img", perPixel, 4, 1);
    }
    button->_perPixelAccuracy = Int(Value(section, "imgperpixelaccuracy", 1.0)) != 0;
    return button;
}

void ConfigFileMenu::ReadTitles()
{
    Framework* app = Framework::GetApp();
    // Titles count from 0, unlike buttons and animations, and the first missing or empty one ends
    // the list: with title0, title1 and title3, the last is never read.
    for (int i = 0;; ++i) {
        const std::string title = Value("ratingTitles", Numbered("title", i), "").Text();
        if (title.empty())
            break;
        const FrPoint range = ValueAsPoint("ratingTitles", Numbered("titlerange", i), FrPoint(-1, -1));
        // -1 marks a missing range, so a range with -1 at either end drops that title, but reading
        // goes on with the next number.
        if (range.x == -1 || range.y == -1)
            continue;
        // Without a running Framework the titles are read and dropped, since this object keeps no
        // copy.
        if (app)
            app->AddPlayerTitle(title, range);
    }
}
