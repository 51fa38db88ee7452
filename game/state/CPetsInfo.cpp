/*
 * Turns the numbered sections of the pet file into heap records kept in one vector and answers the
 * lookups from that vector. A lookup by id goes through FindPet to an index, and the index form
 * does the range check, so an unknown id arrives there as -1 and ends as null or empty text. Two
 * ways lead to a record: Record only looks, while GetPetInfo also has the record load its
 * pictures, which is why the image getters are not const. The initialized flag, not the size of
 * the vector, decides whether UnInitialize has work to do.
 */
#include "state/CPetsInfo.h"

#include "foundation/ConfigFile.h"
#include "state/CPetInfoRecord.h"
#include "state/StateValues.h"

const char* const CPetsInfo::kPetsPath = "cfg/Pets.cfg";

CPetsInfo::CPetsInfo()
{
    SetName("CPetsInfo");
}

CPetsInfo::~CPetsInfo()
{
    UnInitialize();
}

void CPetsInfo::Initialize(const std::string& path)
{
    // Without this a second call would append to the old records and shift the index of each new
    // pet by their number.
    if (initialized)
        UnInitialize();
    ConfigFile file(path);
    file.AllowFlushes(false); // shipped data

    const int count = StateValues::Number(file, "Pets", "Count");
    if (StateValues::CountFits(file, "Pets", "Count", count)) {
        // Each pass pushes exactly one record, so a Count of 3 puts Pet0, Pet1 and Pet2 at the
        // indexes 0, 1 and 2.
        for (int i = 0; i < count; ++i) {
            const std::string section = "Pet" + std::to_string(i);
            // The id is read before the record is made because the constructor takes the image
            // group: the id "rex" gives "Pet_rex".
            const std::string id = file.Value(section, "Id", "unnamed_pet").Text();
            CPetInfoRecord* record = new CPetInfoRecord("Pet_" + id);
            record->id = id;
            record->name = file.Value(section, "Name", "Unnamed").Text();
            record->fullImage = file.Value(section, "FullImage", "").Text();
            record->normalImage = file.Value(section, "NormalImage", "").Text();
            record->smallImage = file.Value(section, "SmallImage", "").Text();
            record->thumbImage = file.Value(section, "ThumbImage", "").Text();
            record->kind = file.Value(section, "Kind", "").Text();
            record->age = file.Value(section, "Age", "").Text();
            record->description = file.Value(section, "Description", "").Text();
            record->foundIn = file.Value(section, "FoundIn", "").Text();
            record->storyPet = StateValues::Number(file, section, "StoryPet") != 0;
            records.push_back(record);
        }
    }
    // Set even when the count was refused: the catalogue is then initialized and empty.
    initialized = true;
}

CPetsInfo& CPetsInfo::UnInitialize()
{
    if (!initialized)
        return *this;
    // The vector holds plain pointers, so clear() alone would drop them without running a
    // destructor.
    for (CPetInfoRecord* record : records)
        delete record;
    records.clear();
    initialized = false;
    return *this;
}

int CPetsInfo::FindPet(const std::string& id) const
{
    // The comparison is case-sensitive. A later pet with the same id can be reached by index only.
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i]->id == id)
            return int(i);
    }
    return -1;
}

const CPetInfoRecord* CPetsInfo::Record(int index) const
{
    // Tested before the cast to size_t, which would turn the -1 of FindPet into a huge index.
    if (index < 0 || index >= int(records.size()))
        return nullptr;
    return records[size_t(index)];
}

CPetInfoRecord* CPetsInfo::GetPetInfo(int index)
{
    if (index < 0 || index >= int(records.size()))
        return nullptr;
    CPetInfoRecord* record = records[size_t(index)];
    // Called on each request; the record itself remembers whether it has loaded.
    record->LoadImages();
    return record;
}

CPetInfoRecord* CPetsInfo::GetPetInfo(const std::string& id)
{
    return GetPetInfo(FindPet(id));
}

std::string CPetsInfo::GetPetId(int index) const
{
    const CPetInfoRecord* record = Record(index);
    return record ? record->id : std::string();
}

std::string CPetsInfo::GetPetName(int index) const
{
    const CPetInfoRecord* record = Record(index);
    return record ? record->name : std::string();
}

std::string CPetsInfo::GetPetName(const std::string& id) const
{
    return GetPetName(FindPet(id));
}

std::string CPetsInfo::GetPetKind(int index) const
{
    const CPetInfoRecord* record = Record(index);
    return record ? record->kind : std::string();
}

std::string CPetsInfo::GetPetKind(const std::string& id) const
{
    return GetPetKind(FindPet(id));
}

std::string CPetsInfo::GetPetAge(int index) const
{
    const CPetInfoRecord* record = Record(index);
    return record ? record->age : std::string();
}

std::string CPetsInfo::GetPetAge(const std::string& id) const
{
    return GetPetAge(FindPet(id));
}

std::string CPetsInfo::GetPetDescription(int index) const
{
    const CPetInfoRecord* record = Record(index);
    return record ? record->description : std::string();
}

std::string CPetsInfo::GetPetDescription(const std::string& id) const
{
    return GetPetDescription(FindPet(id));
}

std::string CPetsInfo::GetPetFullImage(int index)
{
    // Uses GetPetInfo rather than Record so that loading has been attempted before the image name
    // is handed out. The name is returned even when there was no image registry.
    CPetInfoRecord* record = GetPetInfo(index);
    return record ? record->fullImage : std::string();
}

std::string CPetsInfo::GetPetFullImage(const std::string& id)
{
    return GetPetFullImage(FindPet(id));
}

std::string CPetsInfo::GetPetNormalImage(int index)
{
    CPetInfoRecord* record = GetPetInfo(index);
    return record ? record->normalImage : std::string();
}

std::string CPetsInfo::GetPetNormalImage(const std::string& id)
{
    return GetPetNormalImage(FindPet(id));
}

std::string CPetsInfo::GetPetSmallImage(int index)
{
    CPetInfoRecord* record = GetPetInfo(index);
    return record ? record->smallImage : std::string();
}

std::string CPetsInfo::GetPetSmallImage(const std::string& id)
{
    return GetPetSmallImage(FindPet(id));
}

std::string CPetsInfo::GetPetThumbImage(int index)
{
    CPetInfoRecord* record = GetPetInfo(index);
    return record ? record->thumbImage : std::string();
}

std::string CPetsInfo::GetPetThumbImage(const std::string& id)
{
    return GetPetThumbImage(FindPet(id));
}

void CPetsInfo::Dump() const
{
    for (const CPetInfoRecord* record : records)
        (void)record;
}
