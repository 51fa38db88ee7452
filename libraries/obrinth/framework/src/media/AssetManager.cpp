/*
 * Keeps a table of named asset records, fills it from configuration sections and empties it again
 * by section or as a whole. Loading goes through the virtual LoadAsset, which a derived class
 * overrides; entering the record through InsertOrGet makes two threads that load the same name end
 * up with one record. Lock and unlock calls change a record's count, and PurgeAssets removes just
 * the records whose count is 0 and whose purgable flag is set. The table mutex guards each lookup
 * and change, but records are deleted after it is released.
 */
#include "media/AssetManager.h"

#include "foundation/FatalAssert.h"
#include "media/Asset.h"
#include "foundation/ConfigFile.h"

AssetManager::AssetManager(const std::string& path, const std::string& defaultSection, bool quiet)
    : Debug("AssetManager"),
      _config(new ConfigFile(path, ConfigFile::Switches().Quiet(quiet))),
      _defaultSection(defaultSection)
{
    // The registry's file is shipped data: it is read, never written back.
    _config->AllowFlushes(false);
}

AssetManager::~AssetManager()
{
    // Inside a destructor a virtual call reaches this class's own DeleteAll, not an override in a
    // derived class.
    DeleteAll();
    delete _config;
}

void AssetManager::DeleteAll()
{
    AssetMap doomed;
    {
        std::lock_guard<std::recursive_mutex> lock(_tableMutex);
        // Swapping the table out under the lock leaves it empty at once for other threads, and the
        // deletions then run without the mutex. Locked records go too: the count is not looked at
        // here.
        doomed.swap(_assets);
    }
    for (auto& entry : doomed)
        delete entry.second;
}

size_t AssetManager::Count() const
{
    std::lock_guard<std::recursive_mutex> lock(_tableMutex);
    return _assets.size();
}

Asset* AssetManager::GetAsset(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(_tableMutex);
    auto it = _assets.find(name);
    return it == _assets.end() ? nullptr : it->second;
}

void* AssetManager::GetData(const std::string& name)
{
    Asset* asset = GetAsset(name);
    if (!asset)
        asset = LoadAsset(_config, _defaultSection, name);
    return asset ? asset->GetData() : nullptr;
}

Asset* AssetManager::LoadAsset(ConfigFile* /*file*/, const std::string& /*section*/,
                               const std::string& /*name*/)
{
    return nullptr;
}

// Takes ownership of the record given: it may be deleted here, so the caller must go on with the
// returned pointer alone. Lookup and insertion share one lock, so of two threads entering a new
// name exactly one inserts.
Asset* AssetManager::InsertOrGet(const std::string& name, Asset* asset)
{
    Asset* existing = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(_tableMutex);
        auto it = _assets.find(name);
        if (it == _assets.end()) {
            _assets[name] = asset;
            return asset;
        }
        existing = it->second;
    }
    // Another thread loaded the same name meanwhile: keep the first.
    delete asset;
    return existing;
}

void AssetManager::LoadAssets(const std::string& section)
{
    for (const std::string& key : _config->GetKeysInSection(section)) {
        if (GetAsset(key))
            continue;
        Asset* asset = LoadAsset(_config, section, key);
        FATAL_ASSERT(asset != nullptr, "asset != NULL", _config->GetPath() + " [" + section + "] " + key);
        SDL_Delay(1);
    }
}

void AssetManager::LoadAssets(ConfigFile* file, const std::string& section)
{
    if (!file)
        return;
    for (const std::string& key : file->GetKeysInSection(section)) {
        if (GetAsset(key))
            continue;
        LoadAsset(file, section, key);
        SDL_Delay(1);
    }
}

Asset* AssetManager::LoadOneAsset(const std::string& section, const std::string& name)
{
    Asset* asset = LoadAsset(_config, section, name);
    if (!asset)
        return nullptr;
    // The lock raises the count above 0, so the purge of the same section passes over the asset
    // just loaded.
    LockAsset(name);
    PurgeAssets(section);
    UnlockAsset(name);
    return asset;
}

void AssetManager::LockAsset(const std::string& name)
{
    if (name.empty())
        return;
    std::lock_guard<std::recursive_mutex> lock(_tableMutex);
    auto it = _assets.find(name);
    if (it == _assets.end()) {
        DebugOut("Attempt to lock asset that has not been loaded, ", name);
        return;
    }
    it->second->Increment();
}

void AssetManager::UnlockAsset(const std::string& name)
{
    if (name.empty())
        return;
    std::lock_guard<std::recursive_mutex> lock(_tableMutex);
    auto it = _assets.find(name);
    if (it != _assets.end())
        it->second->Decrement();
}

int AssetManager::ReferenceCountAsset(const std::string& name)
{
    std::lock_guard<std::recursive_mutex> lock(_tableMutex);
    auto it = _assets.find(name);
    return it == _assets.end() ? 0 : it->second->ReferenceCount();
}

int AssetManager::PurgeAssets(const std::string& section)
{
    const bool verbose = UsesDebugVar();
    if (verbose)
        DebugVar2(1, "Number of assets before purge = %d", int(Count()));
    int failed = 0;
    int purged = 0;
    // failed counts the keys not in the table as well as the locked and non-purgable ones: of five
    // keys, two locked and one not loaded, two are purged and three count as failed.
    for (const std::string& key : _config->GetKeysInSection(section)) {
        Asset* victim = nullptr;
        {
            // The test and the removal are one step, so that no Lock slips in
            // between them.
            std::lock_guard<std::recursive_mutex> lock(_tableMutex);
            auto it = _assets.find(key);
            if (it != _assets.end() && it->second->IsPurgable() && !it->second->IsUsed()) {
                victim = it->second;
                _assets.erase(it);
            }
        }
        if (!victim) {
            ++failed;
            continue;
        }
        // Delete frees the data first; an ImageResourceAsset then holds a null pointer, so the
        // second Delete, from its destructor, does nothing.
        victim->Delete();
        delete victim;
        ++purged;
        SDL_Delay(1);
    }
    if (verbose) {
        if (failed > 0)
            DebugVar2(1, "Number of assets that failed to purge = %d", failed);
        DebugVar2(1, "Number of assets after purge = %d", int(Count()));
    }
    return purged;
}

void AssetManager::DebugDumpAssets()
{
    DebugOut(0, "List of loaded assets: ");
    if (UsesDebugVar()) {
        std::lock_guard<std::recursive_mutex> lock(_tableMutex);
        for (auto& entry : _assets)
            DebugOut(0, "--%s--", entry.first.c_str());
    }
    DebugOut(0, "End list of loaded assets.");
    DebugFlush();
}
