/*
 * Loads prop pictures on worker threads and hands them to the frame loop through a locked queue.
 * Each loader waits until it is started or cancelled, builds its picture and pushes it with its
 * prop; TakeAll then passes the pictures on. A loader also reports queued and finished work to
 * FrameWake, once per load.
 */
#include "screens/search/CSearchScreenLoadThread.h"

#include <SDL.h>

#include "media/Canvas.h"
#include "media/Image.h"
#include "scene/FrameWake.h"

PropImageQueue::~PropImageQueue()
{
    for (auto& entry : arrived)
        delete entry.second;
}

void PropImageQueue::Push(CSearchScreenProp* prop, Image* image)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        arrived.emplace_back(prop, image);
    }
    // The frame loop takes the picture in its next frame, not one later.
    FrameWake::Wake();
}

// The swap keeps the lock short and leaves the queue empty; the caller now owns the pictures.
std::vector<std::pair<CSearchScreenProp*, Image*>> PropImageQueue::TakeAll()
{
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::pair<CSearchScreenProp*, Image*>> taken;
    taken.swap(arrived);
    return taken;
}

// Drops only pictures that have arrived. A loader still running for this prop can push another
// afterwards.
void PropImageQueue::Forget(CSearchScreenProp* prop)
{
    std::lock_guard<std::mutex> lock(mutex);
    for (auto it = arrived.begin(); it != arrived.end();) {
        if (it->first == prop) {
            delete it->second;
            it = arrived.erase(it);
        } else {
            ++it;
        }
    }
}

bool PropImageQueue::Empty()
{
    std::lock_guard<std::mutex> lock(mutex);
    return arrived.empty();
}

CSearchScreenLoadThread::CSearchScreenLoadThread(MessageHandler* parent, CSearchScreenProp* owner,
                                                 const TLoadDesc& desc,
                                                 std::shared_ptr<PropImageQueue> arrivals, bool startNow)
    : Thread(parent), description(desc), prop(owner), queue(std::move(arrivals)), started(startNow)
{
    SetName("CSearchScreenLoadThread");
    if (startNow)
        CountWork();
    // A scene starts all its loaders in one go: none waits for the one
    // before it to be running.
    StartWithoutWaiting(true);
    Start();
}

CSearchScreenLoadThread::~CSearchScreenLoadThread()
{
    // The body reads this object's members: wait before they go.
    Kill();
    // Covers a thread that ended before reporting; EndWork does nothing if it already has.
    EndWork();
}

void CSearchScreenLoadThread::StartLoading()
{
    // Counted before started is set, or the thread could finish before its work was counted.
    CountWork();
    started = true;
}

void CSearchScreenLoadThread::CountWork()
{
    // The atomic exchange lets only one call count, however often it is asked.
    if (!counted.exchange(true))
        FrameWake::WorkQueued();
}

void CSearchScreenLoadThread::EndWork()
{
    if (counted.exchange(false))
        FrameWake::WorkDone();
}

Image* CSearchScreenLoadThread::LoadPropImage(const std::string& path, const std::string& elementName)
{
    SDL_PixelFormat* format = elementName == "element_0" ? nullptr : Canvas::Format32Alpha();
    Canvas* canvas = new Canvas(path, format);
    Image* image = new Image(canvas);
    image->UseTransparency(false, false);
    image->ForceCanvasDelete();
    return image;
}

int CSearchScreenLoadThread::OnExecute()
{
    while (!started) {
        if (CancelRequested()) {
            EndWork();
            return 0;
        }
        SDL_Delay(20);
    }
    switch (description.type) {
    case kLoadProp: {
        state = 1;
        Image* image = LoadPropImage(description.path, description.elementName);
        // After a cancel the picture is deleted here, as it is never queued.
        if (CancelRequested())
            delete image;
        else
            queue->Push(prop, image);
        state = 2;
        EndWork();
        return 1;
    }
    case 1:
    case 2:
        state = 2;
        EndWork();
        return 1;
    default:
        EndWork();
        return 0;
    }
}
