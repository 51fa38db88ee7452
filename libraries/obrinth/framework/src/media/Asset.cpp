#include "media/Asset.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/Debug.h"
#include "foundation/FatalAssert.h"
#include "media/ImageResource.h"

// ---- Asset ------------------------------------------------------------------------

Asset::Asset(void* data) : _data(data), _purgable(true), _referenceCount(0) {}

Asset::~Asset() = default;

// Without the object's type no destructor can run, and freeing the bare
// memory could not be undone if the object held anything; the data is
// forgotten (leaked) and the missing override reported.
void Asset::Delete()
{
    Debug::LogAs("Asset", -1, "Asset::Delete() virtual function call");
    _data = nullptr;
}

void Asset::Decrement()
{
    --_referenceCount;
    FATAL_ASSERT(_referenceCount >= 0, "_referenceCount >= 0",
                 "an asset was unlocked more often than locked");
}

// ---- ImageResourceAsset ---------------------------------------------------------

ImageResourceAsset::ImageResourceAsset(ImageResource* sheet) : Asset(sheet) {}

ImageResourceAsset::~ImageResourceAsset()
{
    Delete();
}

ImageResource* ImageResourceAsset::GetSheet() const
{
    return static_cast<ImageResource*>(_data);
}

void ImageResourceAsset::Delete()
{
    ImageResource* sheet = GetSheet();
    _data = nullptr;
    if (!sheet)
        return;
    if (sheet->ReleaseWhenUnshown()) {
        Debug::LogAs("ImageResourceAsset", 0,
                     "%s is still shown by %d image(s): it stays until the last of them is gone",
                     sheet->GetName().c_str(), sheet->ImagesShowing());
        return;
    }
    delete sheet;
}
