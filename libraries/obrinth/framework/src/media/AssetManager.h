#pragma once
// AssetManager: a named table of reference-counted Asset records filled from
// the sections of the manager's own configuration file. The sections are
// groups: a screen or a phase of the game loads its group ahead of time
// (often on a loading thread), locks what it shows, and purges the group
// when it is left; a purge deletes only the assets that nobody has locked.
// Names not yet loaded are fetched from the default section on first use.
//
// Ownership: the manager owns its records (and through them their data) and
// its configuration file, which is shipped data and never written back.
//
// Threads: loading threads and the main thread use the table at once. Every
// lookup, insertion and removal holds the table mutex; loading an asset's
// data does not, so drawing goes on while a group loads. A record returned by
// GetAsset may be purged by another thread: lock it first to keep it.

#include <map>
#include <mutex>
#include <string>

#include "foundation/Debug.h"

class Asset;
class ConfigFile;

class AssetManager : public Debug {
public:
    typedef std::map<std::string, Asset*> AssetMap;

    // Reads the configuration file (quiet: no "FILE NOT FOUND" entry).
    AssetManager(const std::string& path, const std::string& defaultSection, bool quiet);
    ~AssetManager() override;

    // Deletes every record and its data, and empties the table.
    virtual void DeleteAll();
    // The data of the named asset, loaded from the default section when it is
    // not in the table yet; null when nothing could be loaded.
    virtual void* GetData(const std::string& name);
    // Loads every key of a section of another file that is not in the table.
    virtual void LoadAssets(ConfigFile* file, const std::string& section);
    // Loads every key of a section of the manager's own file that is not in
    // the table; a key that yields no asset is fatal.
    virtual void LoadAssets(const std::string& section);
    // The record of that name, or null.
    virtual Asset* GetAsset(const std::string& name);
    // Makes the record of one entry and enters it in the table (or returns
    // the one already there). This base kind knows no assets: null.
    virtual Asset* LoadAsset(ConfigFile* file, const std::string& section, const std::string& name);
    // Loads one asset, then purges the rest of its section that is unused.
    virtual Asset* LoadOneAsset(const std::string& section, const std::string& name);

    void LockAsset(const std::string& name);
    void UnlockAsset(const std::string& name);
    int ReferenceCountAsset(const std::string& name);
    // Deletes every asset of the section that is loaded, purgable and
    // unlocked; returns how many it deleted.
    int PurgeAssets(const std::string& section);
    void DebugDumpAssets();

    ConfigFile* GetConfig() const { return _config; }
    const std::string& GetDefaultSection() const { return _defaultSection; }
    // Number of records in the table.
    size_t Count() const;

protected:
    // Enters the record under the name unless another thread did so first;
    // then the given record is deleted and the one in the table returned.
    Asset* InsertOrGet(const std::string& name, Asset* asset);

    AssetMap _assets;    // owns the records
    ConfigFile* _config; // owned; never flushed
    std::string _defaultSection;
    mutable std::recursive_mutex _tableMutex; // guards _assets and every record's count
};
