#include "state/CPetInfoRecord.h"

#include "media/ImageResources.h"

CPetInfoRecord::CPetInfoRecord(const std::string& group) : imageGroup(group)
{
    SetName("CPetInfoRecord");
}

CPetInfoRecord::~CPetInfoRecord()
{
    if (!imagesLoaded)
        return;
    // The registry may have ended first at the close of the run; its purge
    // of everything has then freed the pictures already.
    if (ImageResources::Instance())
        ImageResources::Purge(imageGroup);
}

void CPetInfoRecord::LoadImages()
{
    if (imagesLoaded)
        return;
    if (!ImageResources::Instance()) {
        DebugOut(-1, "no image registry: pictures of %s not loaded", imageGroup.c_str());
        return;
    }
    ImageResources::Load(imageGroup);
    imagesLoaded = true;
}
