// ControlBackground: the picture and look keys, and the dialog's shadow and
// fades.

#include "dialogs/ControlBackground.h"

#include <algorithm>

#include "dialogs/CastMemberDialog.h"
#include "foundation/ConfigFile.h"
#include "media/Canvas.h"
#include "media/Image.h"

namespace {

// Reads a dialog's backdrop from its section and passes the shadow and fades on to the dialog.
// Load picks the picture by one of two routes, derives the fill colour from it where it is
// colour-keyed, and settles the fade times. AddTo then hands over only shadow and fades, so it has
// to follow Load for the configured values to count. The picture, tile counts and band heights are
// offered through getters.
constexpr int kShadowAlpha = 64;

} // namespace

ControlBackground::ControlBackground()
    : Control(CONTROL_BACKGROUND),
      _image(nullptr),
      _dimAlpha(160),
      _headerHeight(1),
      _footerHeight(0),
      _fadeTime(1),
      _fadeInTime(1),
      _fadeOutTime(1),
      _shadow(7, 7),
      _shadowColor(0, 0, 0, 255),
      _tileRows(1),
      _tileCols(1),
      _fillColor(2, 5, 9, 255)
{}

ControlBackground::~ControlBackground()
{
    delete _image;
}

bool ControlBackground::Load(ConfigFile* cfg, const std::string& section)
{
    Control::Load(cfg, section);
    _tileCols = Number(cfg, section, "tilecols", _tileCols);
    _tileRows = Number(cfg, section, "tilerows", _tileRows);
    const bool perPixel = Switch(cfg, section, "perpixel", false);
    const std::string name = cfg->Value(section, "imgname", "");
    delete _image;
    // Cleared because the old picture is already deleted; the NewImage calls below are given
    // nullptr in its place.
    _image = nullptr;
    if (!name.empty()) {
        _image = cfg->SmartNewImage(section, "imgname", "", false, 1, 1);
    } else {
        // Tiles are cut by the dialog that draws the frame; the picture is
        // kept whole.
        _image = NewImage(cfg, nullptr, section, "img", perPixel, 1, 1);
        // "tileimage" is tried only when "img" gives nothing. On the "imgname" route a null
        // picture does not reach Fatal; it makes Load return false instead.
        if (!_image)
            _image = NewImage(cfg, nullptr, section, "tileimage", perPixel, 1, 1);
        if (!_image)
            Fatal(__FILE__, __LINE__, "_image", "img");
        if (!_image->GetCanvas())
            Fatal(__FILE__, __LINE__, "_image->GetCanvas()", "img");
    }
    _fillColor = cfg->ValueAsColor(section, "fillcolor", _fillColor);
    Canvas* canvas = _image ? _image->GetCanvas() : nullptr;
    // A frame read from its file keys out the magenta it is drawn on, as the
    // image registry does for the same file; without that its rounded
    // corners would show the key colour.
    if (canvas && !perPixel && !canvas->HasColorKey() && name.empty()) {
        const Color corner = canvas->GetPixel(0, 0);
        if (corner.GetR() == 255 && corner.GetG() == 0 && corner.GetB() == 255 && corner.GetA() == 255)
            canvas->UseTransparency(true, false);
    }
    // A colour-keyed picture overrides "fillcolor" with its top left pixel. This has to come after
    // the magenta test above, which may have just switched transparency on.
    if (canvas && canvas->HasColorKey())
        _fillColor = canvas->GetPixel(0, 0);
    _dimAlpha = Number(cfg, section, "dimalpha", _dimAlpha);
    _shadow = cfg->ValueAsPoint(section, "shadow", _shadow);
    _shadowColor = cfg->ValueAsColor(section, "shadowcol", _shadowColor);
    const int fade = Number(cfg, section, "fadetime", -1);
    // -1 stands for a missing key. "fadetime" sets all the times first and the two specific keys
    // then override it: fadetime 300 with fadeouttime 0 gives 300 in and, after the clamp to at
    // least 1, 1 out.
    if (fade != -1)
        _fadeTime = _fadeInTime = _fadeOutTime = fade;
    const int fadeIn = Number(cfg, section, "fadeintime", -1);
    if (fadeIn != -1)
        _fadeInTime = fadeIn;
    _fadeInTime = std::max(_fadeInTime, 1);
    const int fadeOut = Number(cfg, section, "fadeouttime", -1);
    if (fadeOut != -1)
        _fadeOutTime = fadeOut;
    _fadeOutTime = std::max(_fadeOutTime, 1);
    _fadeTime = _fadeInTime;
    _headerHeight = Number(cfg, section, "headerheight", _headerHeight);
    _footerHeight = Number(cfg, section, "footerheight", 0);
    return _image != nullptr;
}

void ControlBackground::AddTo(CastMemberDialog* dialog)
{
    dialog->SetDropShadow(_shadow.x, _shadow.y, _shadowColor, kShadowAlpha);
    dialog->SetFadeInTime(_fadeInTime);
    dialog->SetFadeOutTime(_fadeOutTime);
}

// Size of one tile, rounded down; with the default single column it is the whole picture's width.
int ControlBackground::GetW()
{
    return _image && _tileCols > 0 ? _image->GetW() / _tileCols : 0;
}
int ControlBackground::GetH()
{
    return _image && _tileRows > 0 ? _image->GetH() / _tileRows : 0;
}
