/*
 * Shows a placeholder until the prop's own picture comes in, and takes presses on that picture's
 * opaque pixels. LoadImageNow starts a worker, whose image comes back through ImageArrived; that
 * joins the worker, installs the image and reports to the screen. UnloadImage returns to the
 * placeholder, after which the cycle can run again. The loaded flag also tells who owns
 * loadedImage: this class while it is false, the sprite once it is true.
 */
#include "screens/search/CSearchScreenProp.h"

#include "media/Canvas.h"
#include "media/Image.h"
#include "screens/search/CSearchScreen.h"
#include "screens/search/CSearchScreenLoadThread.h"
#include "screens/ScreenHost.h"

CSearchScreenProp::CSearchScreenProp(CSearchScreen* owner, const std::string& path, int x, int y,
                                     int priority, const std::string& element, ConfigFile& /*file*/)
    : CastMemberImage(owner->GetScreenCast(), CSearchScreen::kUnloadedVisual, x, y, priority, false),
      screen(owner),
      imagePath(path),
      elementName(element)
{
    SetName("Search.Prop:" + element);
    owner->RegisterProp(this);
    AllowInput(true);
    AllowClicks(true);
}

CSearchScreenProp::~CSearchScreenProp()
{
    // The loader goes first: deleting it waits for the worker, so nothing can be queued for this
    // prop after ForgetProp.
    DeleteLoader();
    if (screen)
        screen->ForgetProp(this);
    // An installed image belongs to the sprite, and deleting it here as well would free it twice.
    if (!loaded)
        delete loadedImage;
    loadedImage = nullptr;
}

void CSearchScreenProp::DeleteLoader()
{
    delete loader;
    loader = nullptr;
}

void CSearchScreenProp::DetachScreen()
{
    DeleteLoader();
    screen = nullptr;
}

void CSearchScreenProp::LoadImageNow()
{
    // A loader still running delivers its picture; a second one would hand
    // the prop two images.
    if (loaded || loader || !screen)
        return;
    // Listed before the worker exists, so that the matching PropLoadFinish finds an entry to
    // remove.
    screen->PropLoadStart(this);
    CSearchScreenLoadThread::TLoadDesc description;
    description.type = CSearchScreenLoadThread::kLoadProp;
    description.path = imagePath;
    description.elementName = elementName;
    loader = new CSearchScreenLoadThread(screen->GetLoaderParent(), this, description, screen->GetPropQueue(),
                                         true);
}

void CSearchScreenProp::ImageArrived(Image* image)
{
    // A picture is already installed, so the extra one is freed and no second finish is reported.
    if (loaded) {
        delete image;
        return;
    }
    delete loadedImage;
    loadedImage = image;
    // On show in the frame that took it from the queue, and the screen hears
    // of it at once: going through the states 1004 and 1005 would cost a
    // frame each before the screen may begin.
    InstallArrivedImage();
    ReportLoadFinished();
}

void CSearchScreenProp::InstallArrivedImage()
{
    // The worker has handed its picture over and is only returning.
    DeleteLoader();
    PostLoadImageInit();
}

void CSearchScreenProp::ReportLoadFinished()
{
    if (screen)
        screen->PropLoadFinish(this);
}

// A null picture leaves the placeholder up and loaded false. ImageArrived reports the finish all
// the same, so a failed load doesn't hold the screen back.
void CSearchScreenProp::PostLoadImageInit()
{
    if (!loadedImage)
        return;
    DeleteImage();
    SetUseAsIs(true);
    SetImage(loadedImage);
    loaded = true;
}

void CSearchScreenProp::UnloadImage()
{
    if (!loaded)
        return;
    loaded = false;
    DeleteImage();
    // Only forgotten, not deleted, because the installed picture was the sprite's.
    loadedImage = nullptr;
    SetUseAsIs(false);
    SetImageResource(CSearchScreen::kUnloadedVisual);
    ChangeState(kUnloaded);
}

void CSearchScreenProp::DoState(int state)
{
    CastMemberImage::DoState(state);
    if (state == kImageArrived) {
        InstallArrivedImage();
        ChangeState(kLoadFinished, 1);
    } else if (state == kLoadFinished) {
        ReportLoadFinished();
    }
}

int CSearchScreenProp::AlphaAt(int x, int y)
{
    Image* image = GetImage();
    Canvas* canvas = image ? image->GetCanvas() : nullptr;
    if (!canvas)
        return -1;
    // Screen coordinates become picture coordinates: with the prop at x 300, a press at 310 reads
    // column 10.
    const int px = x - GetX();
    const int py = y - GetY();
    if (px < 0 || py < 0 || px >= GetW() || py >= GetH())
        return -1;
    return canvas->GetPixel(px, py).GetA();
}

// During a contest the press is swallowed by returning true; the other refusals return false. The
// play area includes its edges, so x 155 passes and 154 doesn't.
bool CSearchScreenProp::MouseDown(int x, int y, int button)
{
    if (!screen)
        return false;
    if (screen->GetScreenHost()->ContestActive())
        return true;
    if (screen->OnToolTip(x, y))
        return false;
    if (x < kMinX || x > kMaxX || y < kMinY || y > kMaxY)
        return false;
    if (PreventInput() || !OnPixel(x, y))
        return false;
    // Alpha 199 is refused and 200 accepted; the -1 for a point outside the picture fails here
    // too.
    if (AlphaAt(x, y) < kOpaqueAlpha)
        return false;
    return CastMemberImage::MouseDown(x, y, button);
}

bool CSearchScreenProp::Clicked(Receiver* /*receiver*/, int /*button*/)
{
    if (screen)
        screen->JudgeWrongClick();
    return true;
}
