#pragma once
// The pet catalogue: the missing pets of the story, read once from
// cfg/Pets.cfg (shipped data, read with the usual substitutions and never
// written). A read-only table: which pets the player found is kept in the
// save file as ids. Index i is the pet of section [Pet<i>].
//
// The catalogue owns its records; GetPetInfo lends one out, good until the
// catalogue is initialized again, un-initialized or destroyed. Lookups by id
// take the first record with that id. The image getters and GetPetInfo load
// the pet's pictures on first use; the text getters load nothing.

#include <string>
#include <vector>

#include "foundation/Debug.h"

class CPetInfoRecord;

class CPetsInfo : public Debug {
public:
    static const char* const kPetsPath; // "cfg/Pets.cfg"

    CPetsInfo();
    ~CPetsInfo() override;
    CPetsInfo(const CPetsInfo&) = delete;
    CPetsInfo& operator=(const CPetsInfo&) = delete;

    // Reads the catalogue file; an initialized catalogue is emptied first.
    // A missing file, or one without [Pets] Count, gives no pets; a Count
    // above the believable limit gives no pets and a log line.
    void Initialize(const std::string& path);
    // Destroys every record (each purging the pictures it loaded).
    CPetsInfo& UnInitialize();
    bool IsInitialized() const { return initialized; }
    int GetNumPets() const { return int(records.size()); }

    // The index of the first pet with exactly that id, or -1.
    int FindPet(const std::string& id) const;
    // The record with its pictures loaded, or null out of range.
    CPetInfoRecord* GetPetInfo(int index);
    CPetInfoRecord* GetPetInfo(const std::string& id);

    // Empty text out of range or for an unknown id.
    std::string GetPetId(int index) const;
    std::string GetPetName(int index) const;
    std::string GetPetName(const std::string& id) const;
    std::string GetPetKind(int index) const;
    std::string GetPetKind(const std::string& id) const;
    std::string GetPetAge(int index) const;
    std::string GetPetAge(const std::string& id) const;
    std::string GetPetDescription(int index) const;
    std::string GetPetDescription(const std::string& id) const;
    // These load the pet's pictures first.
    std::string GetPetFullImage(int index);
    std::string GetPetFullImage(const std::string& id);
    std::string GetPetNormalImage(int index);
    std::string GetPetNormalImage(const std::string& id);
    std::string GetPetSmallImage(int index);
    std::string GetPetSmallImage(const std::string& id);
    std::string GetPetThumbImage(int index);
    std::string GetPetThumbImage(const std::string& id);

    // Visits every record and produces nothing.
    void Dump() const;

private:
    const CPetInfoRecord* Record(int index) const;

    std::vector<CPetInfoRecord*> records; // owned, index order
    bool initialized = false;
};
