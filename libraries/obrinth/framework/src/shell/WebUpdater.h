#pragma once
// WebUpdater: one web request on a thread of its own: the update and news
// check (mode 0), the tell-a-friend mail (mode 1) and the usage-tracking
// reports (mode 3). The framework keeps at most one current request; the
// shell collects its answer once IsRunning() has turned false.
//
// The transfer is libcurl's: a GET on the update server (modes other than 3)
// or the tracking server (mode 3), whose base addresses with their scheme are
// game.cfg [game] "updateserver" and "trackingserver" (shipped empty, which
// ends a request as a DNS failure). A connect time-out of 3 s, 10 s for the
// whole request, and deleting the object cancels a running transfer.
//
// What the request says: mode 0 "/qpx?ver=&game=&dist=", mode 1
// "/qpx?from=&to=&game=&dist=", mode 3 "/gametrack/Track?<query>". Every
// value is URL-encoded here (callers pass plain texts); a tracking query is
// sent as composed and must hold only URL-safe characters. Requests over 999
// characters, or values with control characters, are refused. A mail, which
// carries e-mail addresses, goes only over https or to a loopback address;
// no address ever reaches the log.
//
// The reply, status line and headers included as received, is judged on its
// first 1024 bytes: "QPX*ok" is success, "QPX*err" gives no answer, and
// otherwise the text after "QPX*" is the answer.
//
// The request thread writes the result fields; clients read them only after
// IsRunning() has turned false.

#include <atomic>
#include <mutex>
#include <string>

#include "app/Thread.h"

class Framework;

class WebUpdater : public Thread {
public:
    static constexpr size_t kMaxRequest = 999;
    static constexpr size_t kJudgedBytes = 1024;

    // Stores the mode and the texts and starts the thread at once.
    WebUpdater(Framework* framework, int mode, const std::string& param1, const std::string& param2,
               const std::string& param3);
    WebUpdater(Framework* framework, int mode, const std::string& param1, const std::string& param3);
    // Cancels a running transfer and waits for the thread before the texts go.
    ~WebUpdater() override;
    WebUpdater(const WebUpdater&) = delete;
    WebUpdater& operator=(const WebUpdater&) = delete;

    int OnExecute() override;
    // The answer for the menu: what followed the reply token; empty otherwise.
    virtual std::string GetUpdaterResponse() { return _response; }

    // The request's path and query ("/qpx?ver=..."), or empty when it is
    // refused (a control character, too long); on the request thread, and
    // for tests.
    std::string BuildRequest() const;
    // The judging of a received text, on the request thread.
    void JudgeReply(const std::string& received);
    // Whether the owner asked the transfer to end (read by the transfer).
    bool IsCancelRequested() const { return CancelRequested() || _ending.load(); }
    // The transfer's socket, opened and closed through these (on the request
    // thread) so that the deleting thread can shut it down.
    int OpenSocket(int family, int type, int protocol);
    void CloseSocket(int socket);

    bool _serverReached = false;
    std::string _error;
    std::string _response;
    std::string _reply;
    int _mode;
    std::string _param1;
    std::string _param2;
    std::string _param3;

private:
    // The base address of the server of this mode ("" when unset).
    std::string ServerBase() const;

    Framework* _framework; // not owned; the framework outlives its requests
    // Copied on the constructing thread: game.cfg is not read on the request thread.
    std::string _serverBase;
    std::string _version;
    std::string _shortName;
    std::string _distributor;
    bool _verbose = false;

    // A transfer that waits on a silent server would notice a cancel only at
    // libcurl's next progress call, up to a second later: the deleting thread
    // shuts its socket down (never closes it), which wakes the wait at once.
    void EndTransferNow();
    std::mutex _socketMutex;
    int _socket = -1;                 // libcurl's while open; guarded by _socketMutex
    std::atomic<bool> _ending{false}; // set once by the destructor
};
