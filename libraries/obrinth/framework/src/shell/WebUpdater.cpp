#include "shell/WebUpdater.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

#include "app/Framework.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/StringUtils.h"

namespace {

const long kConnectTimeoutMs = 3000;
const long kRequestTimeoutMs = 10000;

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasControlCharacter(const std::string& text)
{
    for (char c : text) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f)
            return true;
    }
    return false;
}

// A tracking query is composed of key=value pairs joined by "&"; anything
// that a request line cannot carry as it is makes it unusable.
bool IsSafeQuery(const std::string& query)
{
    for (char c : query) {
        const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          std::strchr("-._~%&=+*'()!,", c) != nullptr;
        if (!safe)
            return false;
    }
    return true;
}

// Only an http or https base address without blanks or control characters.
bool IsUsableBase(const std::string& base)
{
    if (base.compare(0, 7, "http://") != 0 && base.compare(0, 8, "https://") != 0)
        return false;
    for (char c : base) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7f || c == '?' || c == '#')
            return false;
    }
    return true;
}

// The host part of an http(s) base address is a loopback address.
bool IsLoopback(const std::string& base)
{
    const size_t start = base.find("://");
    if (start == std::string::npos)
        return false;
    std::string host = base.substr(start + 3);
    host = host.substr(0, host.find('/'));
    if (!host.empty() && host[0] == '[')
        return host.compare(0, 5, "[::1]") == 0;
    host = host.substr(0, host.find(':'));
    return host == "localhost" || host.compare(0, 4, "127.") == 0;
}

struct Transfer {
    WebUpdater* request; // not owned; the request runs this transfer
    std::string received;
};

size_t Collect(char* data, size_t size, size_t count, void* user)
{
    Transfer* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    const size_t room = WebUpdater::kJudgedBytes - transfer->received.size();
    transfer->received.append(data, bytes < room ? bytes : room);
    // Nothing beyond the judged bytes is read: returning short ends the
    // transfer, and what arrived is judged.
    return bytes < room ? bytes : 0;
}

int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    Transfer* transfer = static_cast<Transfer*>(user);
    // Deleting the request raises its cancel flag; a non-zero answer aborts.
    return transfer->request->IsCancelRequested() ? 1 : 0;
}

} // namespace

WebUpdater::WebUpdater(Framework* framework, int mode, const std::string& param1, const std::string& param2,
                       const std::string& param3)
    : Thread(framework), _mode(mode), _param1(param1), _param2(param2), _param3(param3), _framework(framework)
{
    SetName("WebUpdater");
    GlobalInit();
    _serverBase = ServerBase();
    _version = Debug::GetProductVersion();
    _shortName = Debug::GetProductNameShort();
    _distributor = Debug::GetProductDistributor();
    _verbose = UsesDebugVar();
    Start();
}

WebUpdater::WebUpdater(Framework* framework, int mode, const std::string& param1, const std::string& param3)
    : WebUpdater(framework, mode, param1, "", param3)
{}

WebUpdater::~WebUpdater()
{
    // The body reads this object's texts: it must be over before they go.
    // Kill raises the cancel flag that the transfer's progress check reads.
    Kill();
}

std::string WebUpdater::ServerBase() const
{
    ConfigFileGame* settings = _framework ? _framework->GetGameConfig() : nullptr;
    if (!settings)
        return std::string();
    const char* key = _mode == 3 ? "trackingserver" : "updateserver";
    std::string base = settings->Value("game", key, "").Text();
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base;
}

std::string WebUpdater::BuildRequest() const
{
    std::string request;
    switch (_mode) {
    case 0:
        if (HasControlCharacter(_version) || HasControlCharacter(_shortName) ||
            HasControlCharacter(_distributor))
            return std::string();
        request = "/qpx?ver=" + StringUtils::URLEncode(_version) +
                  "&game=" + StringUtils::URLEncode(_shortName) +
                  "&dist=" + StringUtils::URLEncode(_distributor);
        break;
    case 1:
        if (HasControlCharacter(_param1) || HasControlCharacter(_param3) || HasControlCharacter(_shortName) ||
            HasControlCharacter(_distributor))
            return std::string();
        request = "/qpx?from=" + StringUtils::URLEncode(_param1) + "&to=" + StringUtils::URLEncode(_param3) +
                  "&game=" + StringUtils::URLEncode(_shortName) +
                  "&dist=" + StringUtils::URLEncode(_distributor);
        break;
    case 3:
        if (!IsSafeQuery(_param1))
            return std::string();
        request = "/gametrack/Track?" + _param1;
        break;
    default:
        // No other kind of request exists; such a request asks for the
        // update path alone.
        request = "/qpx";
        break;
    }
    // The request line's limit: "GET ", the target and " HTTP/1.1\r\n".
    if (request.size() + 15 > kMaxRequest)
        return std::string();
    return request;
}

void WebUpdater::JudgeReply(const std::string& received)
{
    // A zero byte ends the text.
    std::string text = received.substr(0, kJudgedBytes);
    const size_t zero = text.find('\0');
    if (zero != std::string::npos)
        text.erase(zero);
    _serverReached = true;
    if (text.find("QPX*ok") != std::string::npos) {
        if (_mode == 1)
            DebugVar2(0, "Mail successfully sent.");
        return;
    }
    _reply = text;
    if (text.find("QPX*err") != std::string::npos)
        return;
    const size_t token = text.find("QPX");
    if (token == std::string::npos)
        return;
    const size_t start = token + 4;
    _response = start < text.size() ? text.substr(start) : std::string();
    if (_verbose)
        DebugVar2(1, "WEB UPDATER GOT RESPONSE 2 %s", _mode == 1 ? "(mail reply)" : _response.c_str());
}

int WebUpdater::OnExecute()
{
    SetReturnValue(1);
    const std::string target = BuildRequest();
    if (target.empty()) {
        _serverReached = false;
        _error = "Request refused.";
        DebugVar2(-1, "web request of mode %d refused: a value cannot be sent", _mode);
        return 1;
    }
    if (_serverBase.empty() || !IsUsableBase(_serverBase)) {
        // No server configured (the shipped settings): nothing to look up.
        _serverReached = false;
        _error = "DNS failure.";
        if (_verbose)
            DebugVar2(1, "NOT CONNECTED TO INTERNET - DNS failure");
        return 1;
    }
    if (_mode == 1 && _serverBase.compare(0, 8, "https://") != 0 && !IsLoopback(_serverBase)) {
        _serverReached = false;
        _error = "Not sent.";
        DebugVar2(-1, "mail request not sent: its server is not reached over https");
        return 1;
    }
    // Mail requests carry e-mail addresses: their query never reaches the log.
    if (_verbose)
        DebugVar2(1, "Request: GET %s", _mode == 1 ? "/qpx (mail)" : target.c_str());

    CURL* curl = curl_easy_init();
    if (!curl) {
        _serverReached = false;
        _error = "Socket connect failure.";
        DebugVar2(-1, "web request: no transfer handle");
        return 1;
    }
    Transfer transfer{this, std::string()};
    const std::string url = _serverBase + target;
    curl_slist* headers = curl_slist_append(nullptr, "Connection: close");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kRequestTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    const CURLcode code = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (code == CURLE_ABORTED_BY_CALLBACK) {
        _serverReached = false;
        _error = "Request cancelled.";
        return 1;
    }
    if (code == CURLE_COULDNT_RESOLVE_HOST) {
        _serverReached = false;
        _error = "DNS failure.";
        if (_verbose)
            DebugVar2(1, "NOT CONNECTED TO INTERNET - DNS failure");
        return 1;
    }
    if (code == CURLE_COULDNT_CONNECT || (code == CURLE_OPERATION_TIMEDOUT && transfer.received.empty()) ||
        code == CURLE_SSL_CONNECT_ERROR || code == CURLE_PEER_FAILED_VERIFICATION) {
        _serverReached = false;
        _error = "Socket connect failure.";
        if (_verbose)
            DebugVar2(1, "NOT CONNECTED TO INTERNET - socket connect fail. Connect() return %d", int(code));
        return 1;
    }
    // A broken or cut-off reception is no failure of its own: what arrived
    // is judged.
    JudgeReply(transfer.received);
    return 1;
}
