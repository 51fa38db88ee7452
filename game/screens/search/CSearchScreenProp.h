#pragma once
// CSearchScreenProp: a scenery object of a search scene, not to be found.
// It shows the small placeholder "unloaded_visual" until its own picture,
// loaded by a worker while the screen is on show, arrives (states 1004 and
// 1005); the screen's deactivation drops the picture again (state 1006). A
// press on its opaque pixels inside the play area takes the click, which
// the prop judges as a wrong click.
//
// Ownership: a sprite of the screen's hosted scene, deleted by its scene. It
// owns its loader and joins it before it dies; its loaded image belongs to
// the sprite once installed.

#include <memory>
#include <string>

#include "sprites/CastMemberImage.h"

class ConfigFile;
class CSearchScreen;
class CSearchScreenLoadThread;
class PropImageQueue;

class CSearchScreenProp : public CastMemberImage {
public:
    // Idle pacing: nothing clocked beyond the picture's own work.
    unsigned int NextDueTime(unsigned int now) override { return ImageDueTime(now); }
    static constexpr int kImageArrived = 1004;
    static constexpr int kLoadFinished = 1005;
    static constexpr int kUnloaded = 1006;
    static constexpr int kMinX = 155;
    static constexpr int kMaxX = 788;
    static constexpr int kMinY = 8;
    static constexpr int kMaxY = 588;
    static constexpr int kOpaqueAlpha = 200;

    CSearchScreenProp(CSearchScreen* screen, const std::string& imagePath, int x, int y, int priority,
                      const std::string& elementName, ConfigFile& file);
    ~CSearchScreenProp() override;

    virtual void UnloadImage();
    virtual void LoadImageNow();
    virtual void PostLoadImageInit();

    bool MouseDown(int x, int y, int button) override;
    bool Clicked(Receiver* receiver, int button) override;
    void DoState(int state) override;

    // The main thread hands over the image the worker made (the prop owns
    // it from here); the prop shows it and reports its load finished at
    // once, the work of its states 1004 and 1005.
    void ImageArrived(Image* image);
    // The screen is going away first: the prop stops its loader and no
    // longer reports to it.
    void DetachScreen();
    bool IsLoaded() const { return loaded; }
    bool IsLoading() const { return loader != nullptr; }
    const std::string& GetImagePath() const { return imagePath; }
    const std::string& GetElementName() const { return elementName; }

    std::string id; // the element's id; empty when it has none

private:
    // Joins the finished loader and shows the loaded image (state 1004).
    void InstallArrivedImage();
    // Tells the screen that this prop's load is over (state 1005).
    void ReportLoadFinished();
    // The alpha of the prop's own pixel under (x, y); -1 outside the picture.
    int AlphaAt(int x, int y);
    void DeleteLoader();

    Image* loadedImage = nullptr;              // owned until installed, then the sprite's
    CSearchScreenLoadThread* loader = nullptr; // owned
    CSearchScreen* screen;                     // not owned; null once the screen detached it
    std::string imagePath;
    std::string elementName;
    bool loaded = false;
};
