#include "shell/WebUpdater.h"

#include "app/Framework.h"

WebUpdater::WebUpdater(Framework* framework, int mode, const std::string& param1, const std::string& param2,
                       const std::string& param3)
    : Thread(framework), _mode(mode), _param1(param1), _param2(param2), _param3(param3)
{
    SetName("WebUpdater");
    Start();
}

WebUpdater::WebUpdater(Framework* framework, int mode, const std::string& param1, const std::string& param3)
    : WebUpdater(framework, mode, param1, "", param3)
{
}

WebUpdater::~WebUpdater()
{
    // The body reads this object's texts: it must be over before they go.
    WaitForThread();
}

int WebUpdater::OnExecute()
{
    // No request is sent: the server counts as not reached.
    _serverReached = false;
    _error = "Web requests are not available.";
    SetReturnValue(1);
    return 1;
}
