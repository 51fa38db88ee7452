#include "shell/WebUpdater.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <mutex>

#include "app/Framework.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/StringUtils.h"

namespace {

const long kConnectTimeoutMs = 3000;
const long kRequestTimeoutMs = 10000;

// libcurl and the two dozen libraries it brings (TLS, Kerberos, LDAP, ...)
// are opened with the first request rather than with the program: requests
// are off in the shipped settings, and loading them would stand between
// every start and its first picture.
struct Curl {
    bool loaded = false;
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
};

template <typename Function> bool Find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library, opened and set up once for the whole run (never closed: its
// global state lives as long as the process). Not loaded when it is missing.
const Curl& Library()
{
    static Curl curl;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        Curl found;
        found.loaded = Find(library, "curl_global_init", found.globalInit) &&
                       Find(library, "curl_easy_init", found.easyInit) &&
                       Find(library, "curl_easy_setopt", found.easySetopt) &&
                       Find(library, "curl_easy_perform", found.easyPerform) &&
                       Find(library, "curl_easy_cleanup", found.easyCleanup) &&
                       Find(library, "curl_slist_append", found.slistAppend) &&
                       Find(library, "curl_slist_free_all", found.slistFreeAll) &&
                       found.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (found.loaded)
            curl = found;
    });
    return curl;
}

void GlobalInit()
{
    Library();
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

curl_socket_t OpenTransferSocket(void* user, curlsocktype, curl_sockaddr* address)
{
    const int socket =
        static_cast<WebUpdater*>(user)->OpenSocket(address->family, address->socktype, address->protocol);
    return socket < 0 ? CURL_SOCKET_BAD : socket;
}

int CloseTransferSocket(void* user, curl_socket_t socket)
{
    static_cast<WebUpdater*>(user)->CloseSocket(socket);
    return 0;
}

} // namespace

int WebUpdater::OpenSocket(int family, int type, int protocol)
{
    std::lock_guard<std::mutex> lock(_socketMutex);
    if (IsCancelRequested())
        return -1;
    _socket = ::socket(family, type, protocol);
    return _socket;
}

void WebUpdater::CloseSocket(int socket)
{
    std::lock_guard<std::mutex> lock(_socketMutex);
    if (socket == _socket)
        _socket = -1;
    ::close(socket);
}

void WebUpdater::EndTransferNow()
{
    std::lock_guard<std::mutex> lock(_socketMutex);
    _ending = true;
    if (_socket >= 0)
        ::shutdown(_socket, SHUT_RDWR);
}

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
    EndTransferNow();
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

    const Curl& library = Library();
    CURL* curl = library.loaded ? library.easyInit() : nullptr;
    if (!curl) {
        _serverReached = false;
        _error = "Socket connect failure.";
        DebugVar2(-1,
                  library.loaded ? "web request: no transfer handle" : "web request: libcurl.so.4 not found");
        return 1;
    }
    Transfer transfer{this, std::string()};
    const std::string url = _serverBase + target;
    curl_slist* headers = library.slistAppend(nullptr, "Connection: close");
    library.easySetopt(curl, CURLOPT_URL, url.c_str());
    library.easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    library.easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    library.easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    library.easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS, kConnectTimeoutMs);
    library.easySetopt(curl, CURLOPT_TIMEOUT_MS, kRequestTimeoutMs);
    library.easySetopt(curl, CURLOPT_HEADERFUNCTION, &Collect);
    library.easySetopt(curl, CURLOPT_HEADERDATA, &transfer);
    library.easySetopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    library.easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    library.easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    library.easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
    library.easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    library.easySetopt(curl, CURLOPT_OPENSOCKETFUNCTION, &OpenTransferSocket);
    library.easySetopt(curl, CURLOPT_OPENSOCKETDATA, this);
    library.easySetopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &CloseTransferSocket);
    library.easySetopt(curl, CURLOPT_CLOSESOCKETDATA, this);
    const CURLcode code = library.easyPerform(curl);
    library.slistFreeAll(headers);
    library.easyCleanup(curl);

    if (code == CURLE_ABORTED_BY_CALLBACK || IsCancelRequested()) {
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
