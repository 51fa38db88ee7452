#pragma once
// One missing pet of the story as cfg/Pets.cfg describes it: its id, display
// name, four image registry names, free texts for display, and the image
// group (a section of cfg/images.cfg, "Pet_<id>") that holds its pictures.
//
// The record loads its image group on first use and purges it when it is
// destroyed, and only then: a record that never loaded its group purges
// nothing, so two records sharing a group never free the other's pictures
// unless both loaded them. Owned by the pet catalogue.

#include <string>

#include "foundation/Debug.h"

class CPetInfoRecord : public Debug {
public:
    explicit CPetInfoRecord(const std::string& imageGroup);
    // Purges the image group when this record loaded it.
    ~CPetInfoRecord() override;

    // Loads the image group the first time; later calls do nothing. Without
    // an image registry nothing is loaded and the record stays unloaded.
    void LoadImages();
    bool ImagesLoaded() const { return imagesLoaded; }

    std::string id = "unnamed_pet";
    std::string name = "Unnamed";
    std::string fullImage;
    std::string normalImage;
    std::string smallImage;
    std::string thumbImage;
    std::string kind;
    std::string age;
    std::string description;
    std::string imageGroup; // "Pet_" followed by the id as read
    std::string foundIn;
    bool storyPet = false;

private:
    bool imagesLoaded = false;
};
