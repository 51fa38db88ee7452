// Web requests against a small server of the test on 127.0.0.1: what each
// mode asks for, how replies are judged, the refusals, and that deleting a
// request never hangs on a silent server.
#include "shell/WebUpdater.h"
#include "HeadlessEnvironment.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Framework.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/Debug.h"
#include "platform/Platform.h"

namespace {

// SDL's dummy drivers and a user folder of the program's own, for every test.
::testing::Environment* const kHeadless =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

// Accepts connections on a free loopback port, one at a time, records each
// request's head and answers with the reply given (or says nothing when
// silent). Bounded: it stops after a few connections or when told to.
class LoopbackServer {
public:
    // The socket is already listening when the constructor returns, so a client may connect at
    // once and waits in the queue until Serve accepts it.
    LoopbackServer(std::string reply, bool silent = false) : _reply(std::move(reply)), _silent(silent)
    {
        _socket = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(_socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port; getsockname then reads back which one it was,
        // for Base().
        address.sin_port = 0;
        ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof(address));
        ::listen(_socket, 4);
        socklen_t length = sizeof(address);
        ::getsockname(_socket, reinterpret_cast<sockaddr*>(&address), &length);
        _port = ntohs(address.sin_port);
        _thread = std::thread([this] { Serve(); });
    }
    // The thread is joined before the socket is closed, because Serve polls that descriptor until
    // it sees _stop. The polls last at most 50 ms, so the join is short.
    ~LoopbackServer()
    {
        _stop = true;
        _thread.join();
        ::close(_socket);
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(_port); }
    // Returns a copy made under the lock, since Serve may append from its own thread at the same
    // time.
    std::vector<std::string> Requests()
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _requests;
    }

private:
    void Serve()
    {
        // Longer than the 15 seconds Finish allows, so a slow request runs into the limit of the
        // test before the server gives up.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        int served = 0;
        while (!_stop && served < 4 && std::chrono::steady_clock::now() < end) {
            // Waiting in short polls instead of a blocking accept lets the loop notice _stop.
            pollfd wait{_socket, POLLIN, 0};
            if (::poll(&wait, 1, 50) <= 0)
                continue;
            const int client = ::accept(_socket, nullptr, nullptr);
            if (client < 0)
                continue;
            ++served;
            std::string head;
            char buffer[512];
            // The blank line that ends the head may be split over two reads, so the search covers
            // all that has been gathered, not just the last piece.
            while (head.find("\r\n\r\n") == std::string::npos && !_stop) {
                pollfd in{client, POLLIN, 0};
                if (::poll(&in, 1, 50) <= 0)
                    continue;
                const ssize_t got = ::recv(client, buffer, sizeof(buffer), 0);
                // Zero means the client closed and a negative value is an error; what came until
                // then is still recorded.
                if (got <= 0)
                    break;
                head.append(buffer, static_cast<size_t>(got));
            }
            {
                std::lock_guard<std::mutex> lock(_mutex);
                // Recorded before the reply goes out: a client that has its answer can count on
                // finding its request in the list. With a silent server the entry is the sign that
                // the client is now waiting.
                _requests.push_back(head);
            }
            // A silent server keeps the connection open until its destructor sets _stop, so it
            // serves a single client. In the other branch MSG_NOSIGNAL stops a client that has
            // already gone from ending the program with SIGPIPE.
            if (_silent) {
                while (!_stop)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
            } else {
                ::send(client, _reply.data(), _reply.size(), MSG_NOSIGNAL);
            }
            ::close(client);
        }
    }

    std::string _reply;
    bool _silent;
    int _socket = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::vector<std::string> _requests;
    std::thread _thread;
};

// Wraps a body in a complete reply with a matching length: "QPX*ok" gets Content-Length 6.
std::string Http(const std::string& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// The product texts in Debug are static and shared by the whole program, so SetUp saves them and
// TearDown puts them back.
class WebUpdaterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        _cwd.reset(new testsupport::ScopedChdir(_resources.Path()));
        _oldVersion = Debug::GetProductVersion();
        _oldShort = Debug::GetProductNameShort();
        _oldDist = Debug::GetProductDistributor();
        Debug::SetProductVersion("1.0 beta");
        Debug::SetProductNameShort("ZLM");
    }
    void TearDown() override
    {
        // Deleting null does nothing, so a test may delete the framework itself as long as it also
        // clears the pointer.
        delete _framework;
        _framework = nullptr;
        Framework::ExitChecks();
        Debug::SetProductVersion(_oldVersion);
        Debug::SetProductNameShort(_oldShort);
        Debug::SetProductDistributor(_oldDist);
        _cwd.reset();
    }
    // A framework whose settings name the two servers.
    Framework* Start(const std::string& update, const std::string& tracking)
    {
        testsupport::WriteFile(platform::GetApplicationSupportFolder() + "game.cfg",
                               "[game]\nupdateserver=" + update + "\ntrackingserver=" + tracking + "\n");
        // The old pointer is overwritten, not deleted: a test that starts a second framework must
        // delete the first one before.
        _framework = new Framework();
        // The blanks and the ampersand are there to be encoded; a raw "&" would cut the dist value
        // short in the query.
        Debug::SetProductDistributor("Kolv & Co");
        return _framework;
    }
    // Waits until the request has stopped running, for at most 15 seconds. Call it before reading
    // the results of a request, which are not final while it runs.
    static void Finish(WebUpdater& request)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (request.IsRunning() && std::chrono::steady_clock::now() < end)
            SDL_Delay(5);
        ASSERT_FALSE(request.IsRunning());
    }
    // Without a line break find gives npos, and the whole head is returned.
    static std::string RequestLine(const std::string& head) { return head.substr(0, head.find("\r\n")); }

    testsupport::TempUserFolder _user;
    testsupport::TempDir _resources;
    std::unique_ptr<testsupport::ScopedChdir> _cwd;
    Framework* _framework = nullptr; // owned
    std::string _oldVersion, _oldShort, _oldDist;
};

} // namespace

TEST_F(WebUpdaterFixture, EachModeAsksItsServerForItsPathWithEncodedValues)
{
    LoopbackServer update(Http("QPX*ok"));
    LoopbackServer tracking(Http("QPX*ok"));
    // One base address ends in a slash and the other does not; the expected lines have a single
    // slash before the path in both cases.
    Framework* framework = Start(update.Base() + "/", tracking.Base());
    const struct {
        int mode;
        const char* param1;
        const char* param3;
        bool tracked;
        const char* line;
    } cases[] = {
        {0, "", "", false, "GET /qpx?ver=1.0%20beta&game=ZLM&dist=Kolv%20%26%20Co HTTP/1.1"},
        {1, "a@b.org", "c+d@e.org", false,
         "GET /qpx?from=a%40b.org&to=c%2Bd%40e.org&game=ZLM&dist=Kolv%20%26%20Co HTTP/1.1"},
        {3, "cmd=startgame&id=4", "", true, "GET /gametrack/Track?cmd=startgame&id=4 HTTP/1.1"},
    };
    size_t updates = 0;
    size_t tracks = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        WebUpdater request(framework, c.mode, c.param1, "", c.param3);
        Finish(request);
        EXPECT_TRUE(request._serverReached);
        EXPECT_EQ(request._error, "");
        LoopbackServer& server = c.tracked ? tracking : update;
        const std::vector<std::string> seen = server.Requests();
        // Each server has its own count: mode 0 makes updates 1, mode 1 makes it 2, mode 3 makes
        // tracks 1. A request sent to the wrong server fails here. The macro evaluates its
        // arguments once, so the increment is not repeated.
        ASSERT_EQ(seen.size(), (c.tracked ? ++tracks : ++updates));
        EXPECT_EQ(RequestLine(seen.back()), c.line);
        // The check stops at the colon because the port differs from run to run.
        EXPECT_NE(seen.back().find("\r\nHost: 127.0.0.1:"), std::string::npos);
        EXPECT_NE(seen.back().find("\r\nConnection: close\r\n"), std::string::npos);
    }
}

TEST_F(WebUpdaterFixture, RepliesAreJudgedByTheirTokens)
{
    // With 1100 filler characters before it, the token lies beyond the first 1024 bytes however
    // short the headers are.
    const std::string longHead = std::string(1100, 'x');
    // The tokens are looked for in the raw reply, headers included, and the answer is all that
    // follows "QPX*", further stars and lines too. An ok wins even after an err, and it is the one
    // case that leaves _reply empty.
    const struct {
        const char* name;
        std::string reply;
        const char* response;
        bool replyKept;
    } cases[] = {
        {"ok beats err", Http("QPX*err QPX*ok"), "", false},
        {"err gives no answer", Http("QPX*err"), "", true},
        {"answer to the end", Http("QPX*news*Hello*there"), "news*Hello*there", true},
        {"token in a header", "HTTP/1.1 200 OK\r\nX-Answer: QPX*oof*2.0\r\nContent-Length: 0\r\n\r\n",
         "oof*2.0\r\nContent-Length: 0\r\n\r\n", true},
        {"nothing after QPX", Http("QPX"), "", true},
        {"no token", Http("hello"), "", true},
        {"token past 1024 bytes", Http(longHead + "QPX*news*late"), "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server for each case, as each has a single reply. It is declared before the
        // request and so outlives it.
        LoopbackServer server(c.reply);
        delete _framework;
        _framework = nullptr;
        Framework* framework = Start(server.Base(), "");
        WebUpdater request(framework, 0, "", "");
        Finish(request);
        EXPECT_TRUE(request._serverReached);
        EXPECT_EQ(request._error, "");
        EXPECT_EQ(request.GetUpdaterResponse(), c.response);
        EXPECT_EQ(!request._reply.empty(), c.replyKept);
        EXPECT_LE(request._reply.size(), WebUpdater::kJudgedBytes);
        if (c.replyKept) {
            // The status line up to "OK" is 15 characters long.
            EXPECT_EQ(request._reply.compare(0, 15, "HTTP/1.1 200 OK"), 0)
                << "status line and headers as received";
        }
    }
}

TEST_F(WebUpdaterFixture, FailuresAndRefusals)
{
    // The shipped settings name no server: a DNS failure, nothing sent.
    Framework* framework = Start("", "");
    {
        // The block ends the request before the framework it was given is deleted.
        WebUpdater request(framework, 0, "", "");
        Finish(request);
        EXPECT_FALSE(request._serverReached);
        EXPECT_EQ(request._error, "DNS failure.");
        EXPECT_EQ(request.GetUpdaterResponse(), "");
    }
    delete _framework;
    _framework = nullptr;
    // A port nobody listens on.
    int closedPort = 0;
    {
        // This server only finds a free port; once the block ends its socket is closed and the
        // port has no listener.
        LoopbackServer probe("");
        // The last colon is the one before the port; the first belongs to "http:".
        closedPort = std::stoi(probe.Base().substr(probe.Base().rfind(':') + 1));
    }
    framework = Start("http://127.0.0.1:" + std::to_string(closedPort), "https://192.0.2.1");
    {
        WebUpdater request(framework, 0, "", "");
        Finish(request);
        EXPECT_FALSE(request._serverReached);
        EXPECT_EQ(request._error, "Socket connect failure.");
    }
    // A control character, an unsafe tracking query, or a request over 999
    // characters is refused before anything is sent.
    for (WebUpdater* request :
         {new WebUpdater(framework, 1, "a@b.org\r\nX: 1", ""), new WebUpdater(framework, 3, "cmd=a b", ""),
          new WebUpdater(framework, 3, "q=" + std::string(990, 'z'), "")}) {
        // All three requests are made before the loop begins, so they may run side by side. The
        // long query has 992 characters and stays under the limit by itself; "/gametrack/Track?"
        // adds 17, which makes 1009.
        Finish(*request);
        EXPECT_FALSE(request->_serverReached);
        // The update server's port is closed, so a connect failure here would mean that the mail
        // request had been tried before it was judged.
        EXPECT_EQ(request->_error, "Request refused.");
        delete request;
    }
}

TEST_F(WebUpdaterFixture, MailGoesOnlyOverHttpsOrLoopbackAndNoAddressIsLogged)
{
    LoopbackServer server(Http("QPX*ok"));
    const bool allowed = Debug::_AllowDebugDotText;
    // Lets the log be written; the flag is static, so its old value is put back further down.
    Debug::_AllowDebugDotText = true;
    Framework* framework = Start(server.Base(), "");
    // Verbose diagnostics on: even the request lines must not show addresses.
    Debug::UseDebugVar(true);
    {
        WebUpdater request(framework, 1, "secret.sender@example.org", "friend.address@example.org");
        Finish(request);
        EXPECT_TRUE(request._serverReached);
    }
    EXPECT_EQ(server.Requests().size(), 1u);
    // Plain http to another host: not sent.
    framework->GetGameConfig()->Write("game", "updateserver", "http://192.0.2.7");
    {
        WebUpdater request(framework, 1, "secret.sender@example.org", "friend.address@example.org");
        Finish(request);
        EXPECT_FALSE(request._serverReached);
        // A different error from "Request refused.": the addresses are well formed, and it is the
        // plain connection that rules the mail out.
        EXPECT_EQ(request._error, "Not sent.");
    }
    Debug::UseDebugVar(false);
    // The path is taken while the framework lives, but the file is read only after it has gone, so
    // lines written at the end are searched too.
    const std::string log = Debug::GetLogPath();
    delete _framework;
    _framework = nullptr;
    Framework::ExitChecks();
    Debug::_AllowDebugDotText = allowed;
    const std::string text = testsupport::ReadFile(log);
    // Shows that the mail did reach the log; without it the two searches below would also pass on
    // an empty file.
    EXPECT_NE(text.find("Mail successfully sent"), std::string::npos);
    // Only the part before the "@" is searched for, so an address in encoded form, with "%40",
    // would be found as well.
    EXPECT_EQ(text.find("secret.sender"), std::string::npos) << text;
    EXPECT_EQ(text.find("friend.address"), std::string::npos) << text;
}

TEST_F(WebUpdaterFixture, DeletingARequestToASilentServerDoesNotHang)
{
    LoopbackServer silent("", true);
    Framework* framework = Start(silent.Base(), "");
    const auto start = std::chrono::steady_clock::now();
    {
        WebUpdater request(framework, 0, "", "");
        // Let it connect and wait for a reply that never comes.
        const auto connected = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // A recorded request means the server has read the whole head, so the client has nothing
        // left to do but wait.
        while (silent.Requests().empty() && std::chrono::steady_clock::now() < connected)
            SDL_Delay(5);
        EXPECT_TRUE(request.IsRunning());
    }
    // The request was deleted at the end of the block while the silent server still lives, so no
    // closing on the server's side can have ended the wait. The time includes connecting.
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_LT(waited, std::chrono::seconds(4)) << "deletion cancels the transfer";
}

TEST_F(WebUpdaterFixture, AQuitWhileTheServerHangsEndsWithinASecond)
{
    LoopbackServer silent("", true);
    Start(silent.Base(), "");
    // Here the framework holds the request, so deleting the framework has to end the transfer as
    // well.
    _framework->CreateNewWebUpdater(0, "", "", "");
    const auto connected = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (silent.Requests().empty() && std::chrono::steady_clock::now() < connected)
        SDL_Delay(5);
    ASSERT_NE(_framework->GetWebUpdater(), nullptr);
    ASSERT_TRUE(_framework->GetWebUpdater()->IsRunning());
    // Taken after the connection stands, so only the deletion is timed.
    const auto start = std::chrono::steady_clock::now();
    delete _framework; // the end of the program's run
    // Cleared so that TearDown does not delete the framework a second time.
    _framework = nullptr;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}
