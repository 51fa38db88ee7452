#pragma once
// Asset: one record of an AssetManager's table: an untyped pointer to the
// managed object, a purgable flag and a reference count of the users that
// locked it. The record owns its data; each kind of asset says how to free it
// by overriding Delete. ImageResourceAsset is the kind the image registry
// keeps: its data is a sprite sheet (ImageResource).
//
// The count is not locked here: the manager changes it under its table lock.

#include <string>

class ImageResource;

class Asset {
public:
    explicit Asset(void* data);
    virtual ~Asset();
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    // Frees the data. This fallback knows nothing of the object's type: it
    // logs an error entry and frees the memory without running a destructor;
    // every kind of asset overrides it.
    virtual void Delete();

    void* GetData() const { return _data; }
    void Increment() { ++_referenceCount; }
    // A count below 0 is a broken lock/unlock pairing and stops the program.
    void Decrement();
    bool IsUsed() const { return _referenceCount > 0; }
    bool IsPurgable() const { return _purgable; }
    void SetPurgable(bool on) { _purgable = on; }
    int ReferenceCount() const { return _referenceCount; }

protected:
    void* _data; // owned; freed by Delete
    bool _purgable;
    int _referenceCount;
};

// A sprite sheet of the image registry. Deleting the record deletes the
// sheet, except while images still show it: then the last of those images
// deletes it (a purge must never free pixels that are on screen).
class ImageResourceAsset : public Asset {
public:
    explicit ImageResourceAsset(ImageResource* sheet);
    ~ImageResourceAsset() override;
    void Delete() override;
    ImageResource* GetSheet() const;
};
