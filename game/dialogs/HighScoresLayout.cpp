// HighScoresLayout: reading a high-score style layout and building its skin.

#include "dialogs/HighScoresLayout.h"

#include "dialogs/DialogAttributes.h"
#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"
#include "media/Font.h"
#include "media/Image.h"

namespace {

const char* const kSection = "highscores";
const char* const kTitleSection = "highscorestitle";

int Number(const ConfigFile& file, const char* key)
{
    // A missing offset, width or margin reads as 0.
    return MultiType::ToInt(file.Value(kSection, key, "0"));
}

} // namespace

HighScoresLayout::HighScoresLayout(ConfigFile& file, bool backPerPixel, SDL_PixelFormat* format)
    : _path(file.GetPath()), _scoreColor(0, 0, 0, 255)
{
    SetName("HighScoresLayout");
    // Read fills the font and picture fields that the skin is given next, so it has to run first.
    Read(file, backPerPixel);
    _skin = new DialogAttributes(_rowFont, _titleFont, format);
    // All slots start as null, and only the first three pictures are filled in.
    Image* images[DialogAttributes::kImageCount] = {};
    images[DialogAttributes::kBackImage] = _backImage;
    images[1] = _clearImage;
    images[2] = _closeImage;
    _skin->InitImages(images);
}

HighScoresLayout::~HighScoresLayout()
{
    // The skin points at the pictures and fonts released below, so it goes before them.
    delete _skin;
    delete _backImage;
    delete _clearImage;
    delete _closeImage;
    ConfigFile::SafeFontDelete(_titleFont);
    ConfigFile::SafeFontDelete(_rowFont);
}

void HighScoresLayout::Read(ConfigFile& file, bool backPerPixel)
{
    _titlePos = file.ValueAsPoint(kSection, "titlepos", FrPoint(0, 0));
    _titleFont = file.GetFont(kTitleSection);
    _rowFont = file.GetFont(kSection);
    // Only the back picture follows the caller's choice of alpha channel; the two buttons pass
    // false.
    _backImage = file.NewImage(kSection, "backimg", backPerPixel, 1, 1);
    _clearImage = file.NewImage(kSection, "clearimg", false, 1, 1);
    _closeImage = file.NewImage(kSection, "closeimg", false, 1, 1);
    _clearPos = file.ValueAsPoint(kSection, "clearpos", FrPoint(0, 0));
    _closePos = file.ValueAsPoint(kSection, "closepos", FrPoint(0, 0));
    // The default is the close position just read, so the order of these two lines matters: with
    // closepos at (200, 150) and no closealonepos, both are (200, 150).
    _closeAlonePos = file.ValueAsPoint(kSection, "closealonepos", _closePos);
    _rankOffset = Number(file, "rankoffset");
    _nameOffset = Number(file, "nameoffset");
    _scoreOffset = Number(file, "scoreoffset");
    _scoreColor = file.ValueAsColor(kSection, "scorecolor", Color(0, 0, 0, 255));
    _rankWidth = Number(file, "rankwidth");
    _nameWidth = Number(file, "namewidth");
    _scoreWidth = Number(file, "scorewidth");
    _leftMargin = Number(file, "leftmargin");
    _topMargin = Number(file, "topmargin");
}

bool HighScoresLayout::IsUsable()
{
    // A picture counts as missing when its object is null or has no canvas. The first one found is
    // named, so if both are missing the log speaks of backimg. The clear picture is not tested: a
    // layout without it is still usable.
    const char* missing = nullptr;
    if (!_backImage || !_backImage->GetCanvas())
        missing = "backimg";
    else if (!_closeImage || !_closeImage->GetCanvas())
        missing = "closeimg";
    if (!missing)
        return true;
    // Nothing is remembered between calls, so each failed call logs again.
    DebugOut(-1, "%s: [%s] %s names no usable picture; the dialog is not shown", _path.c_str(), kSection,
             missing);
    return false;
}
