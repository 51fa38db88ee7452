// The debug log, object tracking and crash marking keep process-wide state
// that is set up once per process, so every scenario here runs in a forked
// child: each child is a fresh "run" of the program, and the parent reads the
// files it left behind, the way the next start of the program would.

#include "foundation/Debug.h"
#include "foundation/LogFile.h"
#include "platform/Platform.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempUserFolder;
using testsupport::WriteFile;

namespace {

// Runs body in a child process and returns its exit code (-1 on a signal).
int RunChild(const std::function<int()>& body)
{
    // Bytes still buffered in stdout would be copied into the child by fork and written a second
    // time by its fflush(nullptr), so the buffer is emptied first.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        int code = 99;
        code = body();
        // Plain log lines are buffered until a flush; a normal end of the
        // process writes them out, which _exit alone would not.
        fflush(nullptr);
        // _exit skips exit handlers and static destructors, so the child neither runs the rest of
        // the test program nor destroys the static object made by AbsorbForce. A body that wants a
        // clean shutdown has to call CloseDebugFile itself.
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // The bodies return 0 for success and small distinct codes for each failed check, so the
    // number in a failed assertion tells which check it was. -1 cannot collide with them, as an
    // exit status is 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Splits on newlines and drops them. A final newline adds no empty last element, and an empty text
// gives an empty vector, which is why callers assert the size before they index.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Counts matches that do not overlap, since each search resumes behind the previous hit. The
// searched string must not be empty, or the position would not advance.
int CountOf(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// The first object of a process is forced; tests that look at the level rule
// construct this one first so that the objects under test are ordinary.
void AbsorbForce()
{
    // Being static, it is built once per process and stays alive after the return, so it keeps
    // tracking id 0. The next object then gets id 1, the number the expected full names end in.
    // The tests call this only inside children, so each child builds its own.
    static Debug first("First");
}

// Gives each test its own user folder, which the children share because they are forked while
// _user is alive. File names are appended directly to Folder(), so that path has to end in a
// separator. Log() reads the file afresh on each call and is meant for use after the child has
// ended.
class DebugLog : public ::testing::Test {
protected:
    std::string Folder() const { return platform::GetApplicationSupportFolder(); }
    std::string Log() const { return ReadFile(Folder() + "debug.txt"); }
    TempUserFolder _user;
};

} // namespace

TEST_F(DebugLog, LinesCarryTimeStampAndFullName)
{
    // The full name is name, position, size and id joined by colons, and unset parts stay empty:
    // "(Widget:::1)" at first, then "(Widget:10,20:5x5:1)". A short name replaces the whole of it,
    // leaving "(W)".
    ASSERT_EQ(0, RunChild([] {
                  AbsorbForce();
                  Debug object("Widget");
                  object.DebugVar2(0, "hello %d", 42);
                  object.SetPos("10,20");
                  object.SetSize("5x5");
                  object.DebugOut("sized");
                  object.SetShortName("W");
                  object.DebugOut("count", 7);
                  object.DebugOut("a", "b");
                  return 0;
              }));
    const std::vector<std::string> lines = Lines(Log());
    // One line for the opened file plus the four entries; lines[1] to lines[4] are indexed below.
    ASSERT_GE(lines.size(), 5u);
    // The first line names the log file that was opened.
    EXPECT_NE(lines[0].find(Folder() + "debug.txt opened."), std::string::npos) << lines[0];
    // The stamp is ten characters, right-aligned digits padded with blanks, followed by a colon
    // and a blank. That makes twelve characters, which other tests skip with substr(12).
    const std::regex stamped("^[ 0-9]{9}[0-9]: (.*)$");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[1], m, stamped)) << lines[1];
    EXPECT_EQ("(Widget:::1): hello 42", m[1].str());
    ASSERT_TRUE(std::regex_match(lines[2], m, stamped));
    EXPECT_EQ("(Widget:10,20:5x5:1): sized", m[1].str());
    ASSERT_TRUE(std::regex_match(lines[3], m, stamped));
    EXPECT_EQ("(W): count 7", m[1].str());
    ASSERT_TRUE(std::regex_match(lines[4], m, stamped));
    EXPECT_EQ("(W): a b", m[1].str());
}

// Runs a table of forced flag, object level and entry code. Unforced, level 3 lets code 2 through
// but not 3, while code 0 and negative codes pass even at level 0. A forced object writes code 9
// at level 0.
TEST_F(DebugLog, LevelRuleDecidesWhatIsWritten)
{
    struct Case {
        bool forced;
        int level;
        int code;
        bool written;
    };
    const Case cases[] = {
        {false, 0, 1, false}, {false, 0, 0, true},  {false, 0, -1, true}, {true, 0, 1, true},
        {false, 3, 2, true},  {false, 3, 3, false}, {true, 0, 9, true},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so an entry written by an earlier case cannot be found in
        // the log of a later one.
        TempUserFolder user;
        ASSERT_EQ(0, RunChild([&] {
                      AbsorbForce();
                      // Called after AbsorbForce has built its object, so the probe is the next
                      // one constructed after the call.
                      if (c.forced)
                          Debug::ForceDebugOn();
                      Debug object("Probe");
                      object.SetLogLevel(c.level);
                      object.DebugVar2(c.code, "entry");
                      return 0;
                  }));
        const std::string log = ReadFile(platform::GetApplicationSupportFolder() + "debug.txt");
        EXPECT_EQ(c.written, log.find("(Probe:::") != std::string::npos)
            << "forced " << c.forced << " level " << c.level << " code " << c.code;
        // The error marker depends on the sign of the code: a written entry with code 0 or above
        // must not carry it, and a suppressed error must leave no marker either.
        EXPECT_EQ(c.written && c.code < 0, log.find("***ERROR******") != std::string::npos);
    }
}

// Each object has its own switch, and there is a global one reached by passing true. An entry
// needs both on: quiet is silenced by its own flag, loud later by the global one. DebugRaw ignores
// both, and OkToLog reports the combined state.
TEST_F(DebugLog, SwitchesSilenceObjectsButNotRawLines)
{
    ASSERT_EQ(0, RunChild([] {
                  AbsorbForce();
                  Debug quiet("Quiet"), loud("Loud");
                  quiet.DebugOff();
                  quiet.DebugVar2(0, "quiet-hidden");
                  loud.DebugVar2(0, "loud-shown");
                  loud.DebugOff(true); // global switch off
                  loud.DebugOn();      // own flag back on, global still off
                  loud.DebugVar2(-1, "global-hidden");
                  loud.DebugOut("global-hidden-too");
                  loud.DebugRaw("raw-shown");
                  if (loud.OkToLog())
                      return 2;
                  loud.DebugOn(true);
                  loud.DebugVar2(0, "back-on");
                  return loud.OkToLog() ? 0 : 3;
              }));
    const std::string log = Log();
    EXPECT_EQ(std::string::npos, log.find("quiet-hidden"));
    EXPECT_NE(std::string::npos, log.find("loud-shown"));
    // This text is also the start of "global-hidden-too", so one search covers both the DebugVar2
    // and the DebugOut call.
    EXPECT_EQ(std::string::npos, log.find("global-hidden"));
    EXPECT_NE(std::string::npos, log.find("raw-shown"));
    EXPECT_NE(std::string::npos, log.find("back-on"));
}

// DebugSet stores a file and line that the next error entry prints in a header. The second error,
// with no new DebugSet before it, must come without one, hence a single header in the log.
TEST_F(DebugLog, ErrorEntriesAreFramedAndCarryTheSourceOnce)
{
    ASSERT_EQ(0, RunChild([] {
                  AbsorbForce();
                  Debug object("Reader");
                  object.DebugSet("Reader.cpp", 72);
                  object.DebugVar2(-1, "first %s", "failure");
                  object.DebugVar2(-3, "second failure");
                  Debug::DebugCatch("caught 100%");
                  return 0;
              }));
    const std::string log = Log();
    const std::string header =
        "\n\n----> Code: -1   File: Reader.cpp   Line: 72\n\n***Error***      first failure\n";
    EXPECT_NE(std::string::npos, log.find(header)) << log;
    EXPECT_EQ(1, CountOf(log, "----> Code:"));
    // Three errors are logged, two through DebugVar2 and one through DebugCatch, which makes two
    // full marker lines for each on average. The shorter marker directly in front of a time stamp
    // is followed by no newline and is not counted here.
    EXPECT_EQ(6, CountOf(log, "***ERROR******\n"));
    // The adjacent literals join into one string, so this looks for a single line with the marker
    // five times in a row.
    EXPECT_EQ(1, CountOf(log, "***CATCH-ERROR***"
                              "***CATCH-ERROR***"
                              "***CATCH-ERROR***"
                              "***CATCH-ERROR***"
                              "***CATCH-ERROR***\n"));
    // The caught text is data: its "%" is not read as a format.
    EXPECT_NE(std::string::npos, log.find("caught 100%"));
    // Each entry: a marker line, the stamped text, a marker line.
    const std::regex entry("\\*\\*\\*ERROR\\*\\*\\*\\*\\*\\*\n\\*\\*\\*ERROR\\*\\*\\*[ 0-9]{9}[0-9]: "
                           "\\(Reader:::1\\): second failure\n\\*\\*\\*ERROR\\*\\*\\*\\*\\*\\*\n");
    EXPECT_TRUE(std::regex_search(log, entry)) << log;
}

TEST_F(DebugLog, FastFailureNoticeIsPrintedOnce)
{
    // Only the child's stdout is redirected, so the parent's test output is unaffected. The text
    // reaches the file at the latest through the fflush(nullptr) in RunChild.
    const std::string out = _user.Root() + "/stdout.txt";
    ASSERT_EQ(0, RunChild([&] {
                  if (!freopen(out.c_str(), "w", stdout))
                      return 2;
                  AbsorbForce();
                  Debug object("Cfg");
                  // In a fresh process the call has to answer false even though it is given true;
                  // anything else ends the child with code 3.
                  if (Debug::ShowFastFailure(true))
                      return 3;
                  object.DebugVar2(-1, "missing key");
                  object.DebugVar2(-1, "second miss");
                  return 0;
              }));
    // The whole file is compared, so a second notice for "second miss" would fail the test. The
    // notice carries the bare message without stamp or object name.
    EXPECT_EQ("Captain - We have a Problem in DEBUG.TXT For You - missing key\n", ReadFile(out));
}

// The value has no quotes, so the limit for a whole line applies: 8192 characters, plus a
// 12-character stamp and a note of about 34, gives roughly 8240. The bounds of 8000 and 8300 leave
// room for the object name. The entry after it must still start on its own line.
TEST_F(DebugLog, OverLongEntryIsCutNotOverrun)
{
    ASSERT_EQ(0, RunChild([] {
                  AbsorbForce();
                  Debug object("Long");
                  std::string huge(250000, 'x');
                  object.DebugVar2(0, "%s", huge.c_str());
                  object.DebugVar2(0, "after");
                  return 0;
              }));
    const std::vector<std::string> lines = Lines(Log());
    ASSERT_GE(lines.size(), 3u);
    EXPECT_LT(lines[1].size(), 8300u);
    EXPECT_GT(lines[1].size(), 8000u);
    EXPECT_NE(std::string::npos, lines[1].find("characters cut]"));
    EXPECT_NE(std::string::npos, lines[2].find("after"));
}

// CutLongValues works on a string alone and needs no log, so it is called directly in the parent
// without a child or a user folder.
TEST(DebugCutLongValues, LongQuotedValuesKeepTheirStartAndSayHowLongTheyWere)
{
    const std::string longName(1000, 'n');
    // 299 letters, two characters of two bytes each and 50 more letters make 353 bytes. The limit
    // of 300 falls in the middle of the first two-byte character, so the cut moves back to 299,
    // while the note still gives the full length in bytes.
    const std::string umlauts = std::string(299, 'a') + "\xc3\xa4\xc3\xa4" + std::string(50, 'b');
    struct Case {
        std::string line;
        std::string expected;
    };
    // A value in single or double quotes keeps its first 300 bytes, then a note with its full
    // length, then its closing quote. A quote that is not closed reaches to the end of the line.
    // Text outside quotes is not held to 300, so the 500 letters of the last case stay whole.
    const Case cases[] = {
        {"short 'value' stays", "short 'value' stays"},
        {"screen '" + longName + "' unknown",
         "screen '" + std::string(300, 'n') + "...[1000 characters]' unknown"},
        {"key \"" + longName + "\" and 'ok'",
         "key \"" + std::string(300, 'n') + "...[1000 characters]\" and 'ok'"},
        {"open quote '" + longName, "open quote '" + std::string(300, 'n') + "...[1000 characters]"},
        {"both 'x' and '" + longName + "'",
         "both 'x' and '" + std::string(300, 'n') + "...[1000 characters]'"},
        // No character is cut in half.
        {"'" + umlauts + "'", "'" + std::string(299, 'a') + "...[353 characters]'"},
        {std::string(500, 'u'), std::string(500, 'u')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Debug::CutLongValues(c.line), c.expected) << c.line.substr(0, 40);

    // Without quotes only the limit for the whole line applies: the first 8192 of the 20000
    // characters stay, and the note gives the original length.
    const std::string unquoted(20000, 'z');
    const std::string cut = Debug::CutLongValues(unquoted);
    EXPECT_EQ(cut, std::string(8192, 'z') + "...[line of 20000 characters cut]");
}

// A ten-megabyte name mentioned four times costs a few lines of log, through
// every way a line reaches the log.
TEST_F(DebugLog, AHugeValueMentionedAgainAndAgainStaysSmallInTheLog)
{
    // Five routes are tried: a plain entry, an error entry, the two-part DebugOut, DebugRaw and
    // the static LogAs, which takes a name instead of an object. The quotes around the name
    // matter, because they bring in the 300-byte limit for values.
    ASSERT_EQ(0, RunChild([] {
                  AbsorbForce();
                  Debug object("Save");
                  const std::string name(10 * 1024 * 1024, 'S');
                  object.DebugVar2(0, "unknown search screen '%s'", name.c_str());
                  object.DebugVar2(-1, "search screen \"%s\" has no picture", name.c_str());
                  object.DebugOut("screen", "'" + name + "'");
                  object.DebugRaw("raw '" + name + "'");
                  Debug::LogAs("Other", 0, "value '%s'", name.c_str());
                  return 0;
              }));
    const std::string log = Log();
    EXPECT_LT(log.size(), 8000u);
    // 10 * 1024 * 1024 is 10485760, and one note is expected from each of the five calls. On
    // failure only the start of the log is printed.
    EXPECT_EQ(CountOf(log, "...[10485760 characters]"), 5) << log.substr(0, 2000);
}

TEST_F(DebugLog, BannerNamesFrameworkAndProduct)
{
    ASSERT_EQ(0, RunChild([] {
                  // The product details are set before DebugInit, which writes them into the
                  // banner.
                  Debug::SetProductName("Zelmora");
                  Debug::SetProductVersion("1.0");
                  Debug::SetProductDistributor("Demo");
                  Debug app("App");
                  app.DebugInit();
                  return 0;
              }));
    const std::vector<std::string> lines = Lines(Log());
    ASSERT_GE(lines.size(), 6u);
    // Drops the twelve characters of the time stamp. Banner lines carry no object name, so the
    // text starts right behind it. A line shorter than that would make substr throw.
    auto text = [&](size_t i) { return lines[i].substr(12); };
    EXPECT_EQ(std::string(50, '-'), text(1));
    EXPECT_FALSE(text(2).empty());
    EXPECT_EQ("Framework version: 1.324", text(3));
    EXPECT_EQ("Zelmora Version: 1.0 (Demo)", text(4));
    EXPECT_EQ(std::string(49, '-'), text(5));
}

// Four threads write 500 entries each, and each entry comes from an object of its own, so
// construction, tracking and destruction run concurrently as well as the writing.
TEST_F(DebugLog, ConcurrentLoggersNeverInterleaveLines)
{
    ASSERT_EQ(0, RunChild([] {
                  AbsorbForce();
                  std::vector<std::thread> threads;
                  for (int t = 0; t < 4; ++t) {
                      threads.emplace_back([t] {
                          for (int i = 0; i < 500; ++i) {
                              Debug temp("Worker");
                              temp.DebugVar2(0, "thread %d line %d", t, i);
                          }
                      });
                  }
                  // The mutex is recursive: a holder may log again.
                  {
                      // Taken while the workers may still be logging. The block ends before the
                      // joins, because waiting for a worker that itself needs this mutex would
                      // hang.
                      std::lock_guard<std::recursive_mutex> lock(Debug::GlobalMutex());
                      Debug inner("Inner");
                      inner.DebugVar2(0, "logged under the held mutex");
                  }
                  for (auto& th : threads)
                      th.join();
                  return 0;
              }));
    // The id is left open, since it depends on how the threads take turns. A torn line fails this
    // pattern, and a lost one brings the count below 4 * 500 = 2000.
    const std::regex line("^[ 0-9]{9}[0-9]: \\(Worker:::[0-9]+\\): thread [0-3] line [0-9]+$");
    int workers = 0;
    for (const std::string& l : Lines(Log())) {
        if (l.find("Worker") != std::string::npos) {
            EXPECT_TRUE(std::regex_match(l, line)) << l;
            ++workers;
        }
    }
    EXPECT_EQ(2000, workers);
    EXPECT_NE(std::string::npos, Log().find("logged under the held mutex"));
}

TEST_F(DebugLog, NoLogMeansSilentNoOps)
{
    EXPECT_EQ(0, RunChild([] {
                  // Has to be set before the first Debug object is built, as an object's
                  // construction can open the log. The change stays in the child, so other tests
                  // keep the log.
                  Debug::_AllowDebugDotText = false;
                  Debug object("Silent");
                  object.DebugVar2(-1, "nowhere");
                  object.DebugOut("nowhere");
                  object.DebugFlush();
                  return Debug::IsLogOpen() || object.OkToLog() ? 1 : 0;
              }));
    EXPECT_FALSE(Exists(Folder() + "debug.txt"));
}

TEST_F(DebugLog, ALogThatCannotBeOpenedIsSaidOnStderr)
{
    // Worked out in the parent before the child changes XDG_DATA_HOME, and captured by value, so
    // the path still points into the test's own folder.
    const std::string said = Folder() + "stderr.txt";
    EXPECT_EQ(0, RunChild([said] {
                  // A log opened earlier in this process closes first; nothing can be
                  // created under /proc, not even by root.
                  Debug::CloseDebugFile();
                  setenv("XDG_DATA_HOME", "/proc/self/unwritable", 1);
                  if (!std::freopen(said.c_str(), "w", stderr))
                      return 2;
                  Debug object("Unlogged");
                  std::fflush(stderr);
                  return Debug::IsLogOpen() ? 1 : 0;
              }));
    EXPECT_NE(ReadFile(said).find("cannot be written"), std::string::npos) << ReadFile(said);
}

// ---- object tracking --------------------------------------------------------

TEST_F(DebugLog, TrackingSlotsFollowNamesAndLifetimes)
{
    // The first object has id 0, so the unnamed one has id 1. The tracking table lists it as
    // "noname" while its full name leaves the name empty. SetName updates the slot, and destroying
    // an object empties it.
    EXPECT_EQ(0, RunChild([] {
                  Debug first("First");
                  Debug unnamed;
                  if (Debug::GetTrackedName(unnamed.GetTrackingId()) != "noname")
                      return 2;
                  if (unnamed.GetFullName() != "(:::1)")
                      return 3;
                  unnamed.SetName("Renamed");
                  if (Debug::GetTrackedName(1) != "Renamed")
                      return 4;
                  int id = -1;
                  {
                      Debug scoped("Scoped");
                      id = scoped.GetTrackingId();
                      if (Debug::GetTrackedName(id) != "Scoped")
                          return 5;
                  }
                  if (!Debug::GetTrackedName(id).empty())
                      return 6;
                  // Both results are held before either is compared, so the second conversion must
                  // not overwrite the first. A null pointer comes back as null.
                  const char* a = first.W2C("abc");
                  const char* b = first.C2W("def");
                  if (std::string(a) != "abc" || std::string(b) != "def" || first.W2C(nullptr) != nullptr)
                      return 7;
                  return 0;
              }));
}

// 99999 objects take the ids 0 to 99998. The next one gets 999 instead of 99999, and counting goes
// on from there with 1000, so the low ids are not handed out again at this wrap.
TEST_F(DebugLog, TrackingIdsWrapTo999)
{
    EXPECT_EQ(0, RunChild([] {
                  Debug::_AllowDebugDotText = false;
                  int last = -1;
                  for (int i = 0; i < 99999; ++i) {
                      Debug d("D");
                      last = d.GetTrackingId();
                  }
                  if (last != 99998)
                      return 2;
                  Debug hundredThousandth("X");
                  if (hundredThousandth.GetTrackingId() != 999)
                      return 3;
                  Debug next("Y");
                  return next.GetTrackingId() == 1000 ? 0 : 4;
              }));
}

// Zero takes id 0, the three Early objects 1 to 3, Leaky 4 and Gone 5. Zero and Leaky are left
// alive on purpose, but only Leaky may be listed. The total in the log is three less than the
// objects made: 6 - 3 = 3.
TEST_F(DebugLog, LeakListingNamesLiveObjects)
{
    ASSERT_EQ(0, RunChild([] {
                  Debug* zero = new Debug("Zero"); // ids 0 to 3 belong to the framework and are never listed
                  (void)zero;
                  for (int i = 0; i < 3; ++i)
                      Debug d("Early");
                  new Debug("Leaky"); // id 4
                  {
                      Debug gone("Gone");
                  }
                  // Writes the listing, so it has to come after the objects have been created and
                  // dropped. It also ends the run cleanly, which is why no crash.txt may remain.
                  Debug::CloseDebugFile();
                  return 0;
              }));
    const std::string log = Log();
    EXPECT_NE(std::string::npos, log.find("Object Not Cleaned UP: 4-Leaky")) << log;
    EXPECT_EQ(std::string::npos, log.find("-Zero"));
    EXPECT_EQ(std::string::npos, log.find("-Gone"));
    EXPECT_NE(std::string::npos, log.find("You Left 1 objects not cleaned up - out of 3 objects used"));
    EXPECT_FALSE(Exists(Folder() + "crash.txt"));
}

// Eight objects are made and destroyed before the close, so nothing is listed and the total reads
// 8 - 3 = 5.
TEST_F(DebugLog, LeakListingOfCleanRunOnlyCounts)
{
    ASSERT_EQ(0, RunChild([] {
                  for (int i = 0; i < 8; ++i)
                      Debug d("Temp");
                  Debug::CloseDebugFile();
                  return 0;
              }));
    const std::string log = Log();
    EXPECT_EQ(std::string::npos, log.find("Not Cleaned"));
    EXPECT_NE(std::string::npos, log.find("Total objects used - 5"));
}

// ---- crash marking across runs ---------------------------------------------

namespace {

// Starts a run that logs a line and is then killed with SIGKILL by the parent,
// so it never reaches CloseDebugFile.
void RunKilled(const std::string& line)
{
    // The pipe tells the parent when the child's line is flushed. Killing earlier could lose the
    // line, because SIGKILL gives the child no chance to write out its buffers.
    int ready[2];
    ASSERT_EQ(0, pipe(ready));
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        Debug app("App");
        app.DebugVar2(0, "%s", line.c_str());
        app.DebugFlush();
        char c = 'x';
        if (write(ready[1], &c, 1) != 1)
            _exit(2);
        // pause returns when a signal handler has run, so the loop keeps the child alive until the
        // SIGKILL.
        for (;;)
            pause();
    }
    // With the parent's copy of the write end closed, a child that dies early makes the read below
    // return 0 instead of blocking for good.
    close(ready[1]);
    char c = 0;
    ASSERT_EQ(1, read(ready[0], &c, 1));
    close(ready[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Makes sure the child really died from the signal and did not end by itself. The ASSERT
    // macros need a void function and leave only this helper, not the calling test.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(SIGKILL, WTERMSIG(status));
}

// A complete run: the log is opened, one line is written, and CloseDebugFile marks the end as
// clean.
int RunNormally(const std::string& line)
{
    return RunChild([&] {
        Debug app("App");
        app.DebugVar2(0, "%s", line.c_str());
        Debug::CloseDebugFile();
        return 0;
    });
}

// The app object is still destroyed when the body returns; what makes this run count as a crash is
// that CloseDebugFile is not called.
int RunAndStop(const std::string& line)
{
    return RunChild([&] {
        Debug app("App");
        app.DebugVar2(0, "%s", line.c_str());
        app.DebugFlush();
        return 0; // ends without CloseDebugFile, like a crash
    });
}

} // namespace

// Five runs share one folder. crash.txt exists while a run is unfinished, and the next start that
// finds it keeps the old debug.txt as LastCrash.txt before beginning a new log. The order of the
// runs matters, as each check depends on what the previous run left behind.
TEST_F(DebugLog, KilledRunBecomesLastCrashAtNextStart)
{
    const std::string folder = Folder();
    RunKilled("first run");
    EXPECT_EQ("1", ReadFile(folder + "crash.txt"));
    EXPECT_NE(std::string::npos, Log().find("first run"));

    ASSERT_EQ(0, RunNormally("second run"));
    EXPECT_NE(std::string::npos, ReadFile(folder + "LastCrash.txt").find("first run"));
    EXPECT_EQ(std::string::npos, Log().find("first run"));
    EXPECT_NE(std::string::npos, Log().find("second run"));
    EXPECT_FALSE(Exists(folder + "crash.txt"));

    // A normal exit before: the next start keeps nothing.
    ASSERT_EQ(0, RunNormally("third run"));
    EXPECT_EQ(std::string::npos, ReadFile(folder + "LastCrash.txt").find("second run"));
    EXPECT_NE(std::string::npos, ReadFile(folder + "LastCrash.txt").find("first run"));

    // A later crash replaces the earlier LastCrash.txt.
    ASSERT_EQ(0, RunAndStop("fourth run"));
    // The fourth run only leaves its mark; it is the start of the fifth that moves its log to
    // LastCrash.txt.
    ASSERT_EQ(0, RunNormally("fifth run"));
    EXPECT_NE(std::string::npos, ReadFile(folder + "LastCrash.txt").find("fourth run"));
}

// The setting is itself a file, YesSaveCrash.txt, so it outlives the process that made it and
// applies to the later runs. While it exists, a crashed log goes to a file named after the time
// instead of LastCrash.txt, and switching it off removes the file.
TEST_F(DebugLog, KeepCrashesSettingMakesDatedCrashLogs)
{
    const std::string folder = Folder();
    ASSERT_EQ(0, RunChild([] {
                  Debug::_AllowDebugDotText = false;
                  Debug::SaveCrashCheck(true);
                  return 0;
              }));
    EXPECT_EQ("1", ReadFile(folder + "YesSaveCrash.txt"));

    RunKilled("crashed run");
    ASSERT_EQ(0, RunNormally("next run"));
    EXPECT_FALSE(Exists(folder + "LastCrash.txt"));
    std::vector<std::string> dated;
    // Month, day, year, then hour and minute. regex_match has to cover the whole file name, so
    // debug.txt and the setting file are not collected.
    const std::regex name("crash_(0[1-9]|1[0-2])_[0-3][0-9]_20[0-9]{2}_[0-2][0-9][0-5][0-9]\\.txt");
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (std::regex_match(file, name))
            dated.push_back(entry.path().string());
    }
    // Exactly one file is expected: the killed run gives one, and the normal run after it adds
    // none. The check also guards the access to dated[0].
    ASSERT_EQ(1u, dated.size());
    EXPECT_NE(std::string::npos, ReadFile(dated[0]).find("crashed run"));

    ASSERT_EQ(0, RunChild([] {
                  Debug::_AllowDebugDotText = false;
                  Debug::SaveCrashCheck(false);
                  return 0;
              }));
    EXPECT_FALSE(Exists(folder + "YesSaveCrash.txt"));
}

TEST_F(DebugLog, LogFileFlushKeepsAppending)
{
    const std::string path = _user.Root() + "/plain.log";
    WriteFile(path, "old content\n");
    {
        // Opening discards the old content, which is why only two lines are expected at the end. A
        // flush must not do the same: "one" has to survive the write of "two". The inner scope
        // destroys the LogFile before the file is read.
        LogFile log(path);
        ASSERT_TRUE(log.IsOpen());
        log.OutLine("one");
        ASSERT_TRUE(log.Flush());
        log.OutLine("two");
    }
    const std::vector<std::string> lines = Lines(ReadFile(path));
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("one", lines[0].substr(12));
    EXPECT_EQ("two", lines[1].substr(12));
}
