// The image operations of ConfigFile: sprite sheets from image registry
// entries and images from file entries.

#include <cstdlib>
#include <vector>

#include "media/Canvas.h"
#include "foundation/ConfigFile.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "media/ImageResources.h"

namespace {

// Pieces between commas, empty pieces kept; an empty text has none.
std::vector<std::string> SplitAtCommas(const std::string& text)
{
    // For example "a.png,4,,rle" gives "a.png", "4", "" and "rle", so later pieces keep their
    // positions. A text that ends in a comma gets an empty last piece.
    std::vector<std::string> pieces;
    if (text.empty())
        return pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        pieces.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return pieces;
}

int DecimalPiece(const std::vector<std::string>& pieces, size_t index)
{
    // strtol saturates where atoi would overflow on a mistyped number.
    return index < pieces.size() ? MultiType::ToInt(double(std::strtol(pieces[index].c_str(), nullptr, 10)))
                                 : 1;
}

} // namespace

// The entry reads file, columns, rows, then flags: "a.png,4,2,rle" is a sheet of 4 columns and 2
// rows. Null means only that the entry is missing; a malformed entry or a sheet that does not load
// goes to FatalConfigError.
ImageResource* ConfigFile::NewImageResource(const std::string& section, const std::string& key)
{
    const std::string text = Find(section, key);
    if (text == "DoesNotExist")
        return nullptr;
    const std::vector<std::string> pieces = SplitAtCommas(text);
    if (pieces.empty())
        FatalConfigError(__FILE__, __LINE__, "numTokens > 0", _path, section, key);
    // A missing count is 1, but a piece that is no number reads as 0 and is refused below. Flags
    // therefore need both counts before them, as in "a.png,1,1,opaque".
    const int columns = DecimalPiece(pieces, 1);
    const int rows = DecimalPiece(pieces, 2);
    if (columns < 1)
        FatalConfigError(__FILE__, __LINE__, "cols >= 1", _path, section, key);
    if (rows < 1)
        FatalConfigError(__FILE__, __LINE__, "rows >= 1", _path, section, key);
    bool perPixel = false;
    bool opaque = false;
    bool rle = false;
    // Flags may come in any order and must match exactly, with no spaces around them.
    for (size_t i = 1; i < pieces.size(); ++i) {
        perPixel = perPixel || pieces[i] == "perpixel";
        opaque = opaque || pieces[i] == "opaque";
        rle = rle || pieces[i] == "rle";
    }
    ImageResource* sheet = new ImageResource(pieces[0], columns, rows,
                                             perPixel ? Canvas::Format32Alpha() : nullptr, !opaque, rle);
    if (!sheet->IsValid())
        FatalConfigError(__FILE__, __LINE__, "ir->_valid", _path, section, key);
    return sheet;
}

Image* ConfigFile::NewImage(const std::string& section, const std::string& key, bool perPixel, int columns,
                            int rows)
{
    const std::string file = Value(section, key, "");
    if (file.empty())
        return nullptr;
    if (_yield)
        SDL_Delay(1);
    SDL_PixelFormat* format = perPixel ? Canvas::Format32Alpha() : nullptr;
    // Rows count only together with at least two columns; below that the whole file becomes a
    // single frame.
    if (columns < 2)
        return new Image(file, format);
    ImageResource* sheet = new ImageResource(file, columns, rows, format, true, false);
    // The sheet is made for this image alone, so the last image that lets go of it has to delete
    // it.
    sheet->AllowImageDelete(true);
    return new Image(sheet, 0, 0);
}

// The file entry is tried first, and the image registry only when it yields no image. Null means
// that neither led to one. A registry sheet is not marked for deletion by its images here, unlike
// the sheet made in NewImage.
Image* ConfigFile::SmartNewImage(const std::string& section, const std::string& registryKeyKey,
                                 const std::string& fileKey, bool perPixel, int columns, int rows)
{
    if (!fileKey.empty()) {
        if (Image* image = NewImage(section, fileKey, perPixel, columns, rows))
            return image;
    }
    const std::string registryKey = Value(section, registryKeyKey, "");
    if (registryKey.empty())
        return nullptr;
    ImageResource* sheet = ImageResources::Get(registryKey);
    if (!sheet)
        return nullptr;
    Image* image = new Image(sheet, 0, 0);
    // Carries the sheet's transparency to the image's canvas, which may be a frame made for this
    // image alone.
    image->UseTransparency(sheet->HasTransparency());
    return image;
}
