/*
 * Registers sprite sheets by key on top of AssetManager, whose inherited methods do the counting,
 * loading by group and purging. The static operations reach the one instance through _self and
 * hand the work on to it; LoadAsset is the part supplied here, turning a config entry into a sheet
 * wrapped as an asset. The instance has to exist before Get, Load, LoadOne, Purge or DebugDump is
 * called.
 */
#include "media/ImageResources.h"

#include "foundation/FatalAssert.h"
#include "media/Asset.h"
#include "foundation/ConfigFile.h"
#include "media/ImageResource.h"

ImageResources* ImageResources::_self = nullptr;

ImageResources::ImageResources(const std::string& path, const std::string& defaultSection, bool quiet)
    : AssetManager(path, defaultSection, quiet)
{
    FATAL_ASSERT(_self == nullptr, "_self == NULL", "a second image registry over " + path);
    SetName("ImageResources");
    _self = this;
}

ImageResources::~ImageResources()
{
    // The sheets go while _self still points here; once it is null, Lock and Unlock do nothing and
    // ReferenceCount answers 0.
    DeleteAll();
    if (_self == this)
        _self = nullptr;
}

ImageResources* ImageResources::Self(const char* operation)
{
    FATAL_ASSERT(_self != nullptr, "_self",
                 std::string("ImageResources::") + operation + " without a registry");
    return _self;
}

Asset* ImageResources::LoadAsset(ConfigFile* file, const std::string& section, const std::string& key)
{
    if (Asset* existing = GetAsset(key))
        return existing;
    if (!file)
        file = _config;
    // Decoding takes long: it runs outside the table lock, and InsertOrGet
    // settles a race with another thread loading the same key.
    ImageResource* sheet = file->NewImageResource(section, key);
    Asset* asset = new ImageResourceAsset(sheet);
    FATAL_ASSERT(asset->GetData() != nullptr, "p->GetData()",
                 "no image registry entry [" + section + "] " + key + " in " + file->GetPath());
    // If another thread was first with this key, the asset returned is not the one made above, so
    // callers must use the result.
    return InsertOrGet(key, asset);
}

ImageResource* ImageResources::Get(const std::string& key)
{
    ImageResources* self = Self("Get");
    ImageResource* sheet = static_cast<ImageResource*>(self->GetData(key));
    FATAL_ASSERT(sheet != nullptr, "ir", "image registry key " + key);
    return sheet;
}

void ImageResources::Load(const std::string& section)
{
    Self("Load")->LoadAssets(section);
}

ImageResource* ImageResources::LoadOne(const std::string& section, const std::string& key)
{
    Asset* asset = Self("LoadOne")->LoadOneAsset(section, key);
    // Null when nothing was loaded, unlike Get, where a missing sheet is fatal.
    return asset ? static_cast<ImageResource*>(asset->GetData()) : nullptr;
}

void ImageResources::Lock(const std::string& key)
{
    if (_self)
        _self->LockAsset(key);
}

void ImageResources::Unlock(const std::string& key)
{
    if (_self)
        _self->UnlockAsset(key);
}

int ImageResources::ReferenceCount(const std::string& key)
{
    return _self ? _self->ReferenceCountAsset(key) : 0;
}

int ImageResources::Purge(const std::string& section)
{
    return Self("Purge")->PurgeAssets(section);
}

void ImageResources::DebugDump()
{
    Self("DebugDump")->DebugDumpAssets();
}
