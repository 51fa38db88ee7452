/*
 * Fills its public fields entirely in the constructor, from the [main], [subtitle] and
 * [animations] sections of the given file, so a finished object needs no further call before it is
 * read. Whole numbers pass through Int, and numbered sprite keys are built by Key. Each sprite
 * entry that is kept becomes a heap record in _anims. The destructor frees those records and the
 * subtitle font, so pointers taken from this object end with it.
 */
#include "shell/SpriteRunnerConfigFile.h"

#include "media/Font.h"

namespace {

// "anim%d<suffix>" with the entry's index.
std::string Key(const char* format, int index)
{
    std::string key(format);
    // The format must contain "%d": without it find gives npos and replace throws
    // std::out_of_range. "anim%dpos" with index 3 becomes "anim3pos".
    const size_t at = key.find("%d");
    return key.replace(at, 2, std::to_string(index));
}

} // namespace

SpriteRunnerConfigFile::SpriteRunnerConfigFile(const std::string& path) : ConfigFile(path)
{
    SetName("SpriteRunnerConfigFile");
    AllowFlushes(false);
    _background = Value("main", "background").Text();
    _seconds = Int(Value("main", "seconds", 60.0));
    _frameMillis = Int(Value("main", "framemillis", 500.0));
    // The value is already truncated here, so a framemillis of 0.4 arrives as 0 and is raised to
    // 1. The message goes out before the correction in order to show the value that was read.
    if (_frameMillis < 1) {
        DebugVar2(-1, "%s: [main] framemillis %d is below 1; 1 is used", GetPath().c_str(), _frameMillis);
        _frameMillis = 1;
    }
    _bgOffset = Int(Value("main", "bgoffset", 0.0));
    _bgColor = ValueAsColor("main", "bgcolor", Color(0, 0, 0));

    _subtitleFontSize = Int(Value("subtitle", "fontsize", 0.0));
    // Size 0, which is also the default for a missing key, means no subtitle: the rest of the
    // section stays unread and the font pointer stays null.
    if (_subtitleFontSize != 0) {
        _subtitlePos = ValueAsPoint("subtitle", "pos", FrPoint(0, 0));
        _subtitleShadow = ValueAsPoint("subtitle", "shadow", FrPoint(0, 0));
        _subtitleCol = ValueAsColor("subtitle", "col", Color(0, 0, 0));
        _subtitleShadowCol = ValueAsColor("subtitle", "shadowcol", Color(0, 0, 0));
        _subtitleJustify = Int(Value("subtitle", "justify"));
        _subtitleWidth = Int(Value("subtitle", "width"));
        _subtitleFont = Value("subtitle", "font").Text();
        _subtitleFontStyle = Int(Value("subtitle", "fontstyle"));
        _subtitleFontObj = new Font(_subtitleFont, _subtitleFontSize, _subtitleFontStyle);
    }

    _numAnims = Int(Value("animations", "num", 0.0));
    // The declared number bounds the loop, so entries numbered num or higher are not read, and a
    // num of zero or less gives no records.
    for (int i = 0; i < _numAnims; ++i) {
        const std::string img = Value("animations", Key("anim%dimg", i)).Text();
        // A present but empty image entry is passed over; a missing one
        // ("0") keeps its record.
        if (img.empty())
            continue;
        // From here on i is the entry's number in the file, not its place in _anims: with num 3
        // and an empty anim1img, entry 2 ends up at _anims[1].
        AnimData* data = new AnimData();
        data->_img = img;
        data->_frames = Int(Value("animations", Key("anim%dframes", i), 1.0));
        data->_pos = ValueAsPoint("animations", Key("anim%dpos", i), FrPoint(0, 0));
        data->_shadow = ValueAsPoint("animations", Key("anim%dshadow", i), FrPoint(0, 0));
        data->_pri = Int(Value("animations", Key("anim%dpri", i), 5.0));
        data->_loops = Int(Value("animations", Key("anim%dloops", i), 0.0));
        data->_speed = Int(Value("animations", Key("anim%dspeed", i), 0.0));
        data->_beginDelay = Int(Value("animations", Key("anim%dbegindelay", i), 0.0));
        data->_loopDelay = Int(Value("animations", Key("anim%dloopdelay", i), 0.0));
        data->_transparency = Int(Value("animations", Key("anim%dtransparency", i), 1.0));
        data->_alpha = Int(Value("animations", Key("anim%dalpha", i), 255.0));
        data->_visible = Int(Value("animations", Key("anim%dvisible", i), 1.0)) != 0;
        data->_smooth = Int(Value("animations", Key("anim%dsmooth", i), 1.0)) != 0;
        // Scale and rotation bypass Int, which would cut a scale of 0.5 down to 0.
        data->_scale = static_cast<float>(double(Value("animations", Key("anim%dscale", i), 1.0)));
        data->_rotation = static_cast<float>(double(Value("animations", Key("anim%drotation", i), 0.0)));
        data->_rotMillis = Int(Value("animations", Key("anim%drotmillis", i), 0.0));
        data->_sequence = Value("animations", Key("anim%dsequence", i), "").Text();
        data->_mirror = Value("animations", Key("anim%dmirror", i), "").Text();
        _anims.push_back(data);
    }
}

SpriteRunnerConfigFile::~SpriteRunnerConfigFile()
{
    for (AnimData* data : _anims)
        delete data;
    _anims.clear();
    delete _subtitleFontObj;
    _subtitleFontObj = nullptr;
}

int SpriteRunnerConfigFile::Int(const MultiType& value)
{
    // A plain cast of a double outside the int range is undefined in C++, so the conversion is
    // left to MultiType::ToInt.
    return MultiType::ToInt(double(value));
}
