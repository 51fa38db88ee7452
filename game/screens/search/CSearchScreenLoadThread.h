#pragma once
// CSearchScreenLoadThread: the worker that loads one scenery prop's picture.
// It builds the canvas and image on its own thread and hands (prop, image)
// to the screen's arrival queue; the main thread drains the queue once per
// frame and installs the image. The worker never touches the prop or a
// scene.
//
// PropImageQueue: the locked hand-over between the workers and the main
// thread, shared by the screen and every worker so that it outlives both.
// Images still queued when it dies are deleted with it.
//
// Ownership: the prop owns its loader and deletes it on the main thread;
// deleting it waits for the worker.

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/Thread.h"

class CSearchScreenProp;
class Image;

class PropImageQueue {
public:
    PropImageQueue() = default;
    ~PropImageQueue();
    PropImageQueue(const PropImageQueue&) = delete;
    PropImageQueue& operator=(const PropImageQueue&) = delete;

    // Queues an image for the prop (the queue owns it until taken).
    void Push(CSearchScreenProp* prop, Image* image);
    // Everything queued, in arrival order; the caller owns the images.
    std::vector<std::pair<CSearchScreenProp*, Image*>> TakeAll();
    // Deletes the images queued for the prop (it is going away).
    void Forget(CSearchScreenProp* prop);
    bool Empty();

private:
    std::mutex mutex;
    std::vector<std::pair<CSearchScreenProp*, Image*>> arrived; // images owned
};

class CSearchScreenLoadThread : public Thread {
public:
    enum { kLoadProp = 3, kNewDescription = 4 };

    struct TLoadDesc {
        int type = kNewDescription;
        std::string path;
        std::string elementName;
    };

    CSearchScreenLoadThread(MessageHandler* parent, CSearchScreenProp* prop, const TLoadDesc& description,
                            std::shared_ptr<PropImageQueue> queue, bool started);
    ~CSearchScreenLoadThread() override;

    virtual void StartLoading();
    virtual bool WasStarted() { return started; }
    virtual int GetState() { return state; }
    int OnExecute() override;

    // The picture of an element: element_0 (the backdrop) in the default
    // pixel format, every other element with its own alpha channel. Null
    // when nothing could be made.
    static Image* LoadPropImage(const std::string& path, const std::string& elementName);

private:
    std::atomic<int> state{0};
    TLoadDesc description;
    CSearchScreenProp* prop; // not owned; only handed back through the queue
    std::shared_ptr<PropImageQueue> queue;
    std::atomic<bool> started{false};
    // Counted as background work in flight (FrameWake) from the start until
    // the picture is handed over or the loader ends without one.
    std::atomic<bool> counted{false};
    void CountWork();
    void EndWork();
};
