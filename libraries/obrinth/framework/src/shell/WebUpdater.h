#pragma once
// WebUpdater: one web request (update and news check, tell-a-friend mail,
// usage tracking) on a thread of its own; the framework keeps at most one
// current request and deletes it at exit after waiting for it.
//
// This build sends nothing: web requests are switched off in the shipped
// settings, and until the shell's request code joins, a request ends at once
// without touching the network, reporting the server as not reached.
// Clients read the result fields only after IsRunning() has turned false.

#include <string>

#include "app/Thread.h"

class Framework;

class WebUpdater : public Thread {
public:
    // Stores the mode and the texts and starts the thread at once.
    WebUpdater(Framework* framework, int mode, const std::string& param1, const std::string& param2,
               const std::string& param3);
    WebUpdater(Framework* framework, int mode, const std::string& param1, const std::string& param3);
    // Waits for the request thread before the texts go.
    ~WebUpdater() override;

    int OnExecute() override;
    // The answer for the menu: what followed the reply token; empty otherwise.
    virtual std::string GetUpdaterResponse() { return _response; }

    bool _serverReached = false;
    std::string _error;
    std::string _response;
    std::string _reply;
    int _mode;
    std::string _param1;
    std::string _param2;
    std::string _param3;
};
