#pragma once
// ImageResources: the image registry, the one AssetManager whose assets are
// sprite sheets (ImageResource) made from the entries of cfg/images.cfg:
//     key=file[,columns[,rows[,flag...]]]   flags perpixel, opaque, rle
// Sheets are shared by every user, counted by Lock/Unlock and deleted by a
// Purge of their group (section) while nobody holds them; a sheet that an
// image still shows outlives the purge until that image is gone.
//
// There is one instance, made by the framework at start-up over
// "cfg/images.cfg" with the default section "images"; the static operations
// reach it. Making a second one, or using the static operations without one
// (Lock, Unlock and ReferenceCount excepted), is fatal.

#include <string>

#include "media/AssetManager.h"

class ImageResource;

class ImageResources : public AssetManager {
public:
    ImageResources(const std::string& path, const std::string& defaultSection = "images", bool quiet = true);
    ~ImageResources() override;

    // The sheet of that key, loaded from the default section on first use; a
    // key that yields no sheet is fatal.
    static ImageResource* Get(const std::string& key);
    // Loads a whole image group.
    static void Load(const std::string& section);
    // Loads one key of a group and purges the rest of the group that is unused.
    static ImageResource* LoadOne(const std::string& section, const std::string& key);
    // Without a registry these do nothing (ReferenceCount answers 0): sprites
    // may let go of their sheets after the registry has ended.
    static void Lock(const std::string& key);
    static void Unlock(const std::string& key);
    static int ReferenceCount(const std::string& key);
    // Unloads an image group; returns how many sheets it deleted.
    static int Purge(const std::string& section);
    static void DebugDump();
    // The registry, or null.
    static ImageResources* Instance() { return _self; }

    Asset* LoadAsset(ConfigFile* file, const std::string& section, const std::string& key) override;

private:
    static ImageResources* Self(const char* operation);

    static ImageResources* _self; // not owned; the framework owns the registry
};
