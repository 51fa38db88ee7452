// The configuration file format: what the reader makes of lines, what the
// writer puts on disk byte for byte, the editing operations, flushing, and
// the scrambled twins.

#include "foundation/ConfigFile.h"
#include "framework/foundation/ConfigFileFixture.h"
#include "foundation/ScrambleKeys.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <sys/stat.h>

using cftest::Entries;
using cftest::EntriesOf;
using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Adds nothing to its base and only names the suite. The ConfigFileTwinLines tests further down do
// without it, because they call nothing but the static line functions.
class ConfigFileFormat : public cftest::ConfigFileTestBase {};

// ---------------------------------------------------------------- reading

enum class Globals { None, GlobalsOnly, Both };

// One input file and the entries it must give. The keys in expected are full keys, section and key
// joined by a slash, so an entry ahead of any header starts with the bare slash, as in "/k".
struct ParseCase {
    const char* name;
    std::string bytes;
    // Which global files are loaded before the case is read. The reader trims differently in each
    // of the three states, so the same bytes can give different entries.
    Globals globals;
    // Turns a line without '=' into an entry whose key and value are both the whole line;
    // otherwise such a line is skipped.
    bool keyOnlyLines;
    Entries expected;
};

TEST_F(ConfigFileFormat, ParsesLinesIntoEntries)
{
    // The line "  key = value  " shows the three stages of trimming. Without globals the blanks
    // all stay; with globals.cfg the key loses its trailing blank; with strings.cfg as well the
    // value becomes "value". The key's leading blanks survive all three. In the case of mixed line
    // ends, the CR after "d=4" and its LF only makes an empty line, which gives no entry.
    const std::vector<ParseCase> cases = {
        {"later entry replaces earlier", "[a]\nx=1\nx=2\n", Globals::None, false, {{"a/x", "2"}}},
        {"split at the first =", "k=a=b\n", Globals::None, false, {{"/k", "a=b"}}},
        {"empty value and empty key", "k=\n=v\n", Globals::None, false, {{"/k", ""}, {"/", "v"}}},
        {"header without ]", "[sec\nk=1\n", Globals::None, false, {{"sec/k", "1"}}},
        {"text after ] ignored", "[s] rest\nk=1\n", Globals::None, false, {{"s/k", "1"}}},
        {"header not trimmed", "[ a ]\nk=1\n", Globals::None, false, {{" a /k", "1"}}},
        {"entries before any header", "k=0\n[a]\nk=1\n", Globals::None, false, {{"/k", "0"}, {"a/k", "1"}}},
        {"section and key case-sensitive",
         "[A]\nK=1\n[a]\nk=2\n",
         Globals::None,
         false,
         {{"A/K", "1"}, {"a/k", "2"}}},
        {"comment lines", "#k=1\n;k=2\nk=3\n", Globals::None, false, {{"/k", "3"}}},
        {"# cuts a line, blank kept", "k=v # note\n", Globals::None, false, {{"/k", "v "}}},
        {"# cuts a line, value trimmed", "k=v # note\n", Globals::Both, false, {{"/k", "v"}}},
        {"# inside a header", "[a#b]\nk=1\n", Globals::None, false, {{"a/k", "1"}}},
        {"bad line skipped", "just words\nk=1\n", Globals::None, false, {{"/k", "1"}}},
        {"key-only line",
         "[list]\njust words\nk=1\n",
         Globals::None,
         true,
         {{"list/just words", "just words"}, {"list/k", "1"}}},
        {"mixed line ends",
         "a=1\rb=2\nc=3\r\nd=4\n\re=5",
         Globals::None,
         false,
         {{"/a", "1"}, {"/b", "2"}, {"/c", "3"}, {"/d", "4"}, {"/e", "5"}}},
        {"last line without line end", "[a]\r\nk=last", Globals::None, false, {{"a/k", "last"}}},
        {"byte-order mark not part of the first line",
         "\xEF\xBB\xBF[a]\r\nk=v\r\n",
         Globals::None,
         false,
         {{"a/k", "v"}}},
        {"blanks kept before the global files",
         "  key = value  \n",
         Globals::None,
         false,
         {{"/  key ", " value  "}}},
        {"key end cut once globals.cfg is loaded",
         "  key = value  \n",
         Globals::GlobalsOnly,
         false,
         {{"/  key", " value  "}}},
        {"values trimmed once strings.cfg is loaded",
         "  key = value  \n",
         Globals::Both,
         false,
         {{"/  key", "value"}}},
        {"tabs: cut from values, kept on keys", "k\t=\tv\t\n", Globals::Both, false, {{"/k\t", "v"}}},
        {"empty file", "", Globals::None, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Loaded globals are shared by the files opened after them, so those of one case would
        // change how the next one is trimmed.
        cftest::ResetConfigState();
        if (c.globals != Globals::None)
            LoadGlobals("[Defines]\nX=1\n", c.globals == Globals::Both ? "[text]\nt=T\n" : "");
        WriteFile("test.cfg", c.bytes);
        ConfigFile file("test.cfg", false, false, false, false, c.keyOnlyLines);
        EXPECT_EQ(EntriesOf(file), c.expected);
        // A skipped line is not an error: the count stays 0 even for the cases with "just words".
        EXPECT_EQ(file.NumErrors(), 0);
        // Reading must leave the object clean, or its destructor would rewrite a file that was
        // only looked at.
        EXPECT_FALSE(file.IsDirty());
    }
}

TEST_F(ConfigFileFormat, RawUserFileKeepsEntriesExactlyAsStored)
{
    // Both global files are loaded on purpose. Without the raw switch this state would cut the key
    // to "Bob" and the value to "one two".
    LoadGlobals("[Defines]\nX=1\n", "[text]\nt=T\n");
    WriteFile("user.cfg", "[players]\nBob = one two  \n");
    ConfigFile file("user.cfg", false, true, false, true, false, true);
    EXPECT_EQ(EntriesOf(file), (Entries{{"players/Bob ", " one two  "}}));
}

// A key that begins with the bytes of a byte-order mark, in a plain file or
// a new one, reads back as the same entries after a round trip.
TEST_F(ConfigFileFormat, KeyStartingWithByteOrderMarkBytesSurvivesARoundTrip)
{
    const std::string bom = "\xEF\xBB\xBF";
    for (const bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "plain file" : "new file");
        // Clears away what the previous turn saved, so that the second turn really starts without
        // a file.
        std::remove("bom.cfg");
        if (existing)
            WriteFile("bom.cfg", "other\r\n");
        ConfigFile first("bom.cfg", false, true, false, true, false, true);
        first.DeleteSection("");
        // Entries without a section are written ahead of any header, so this key stands at the
        // very start of the file, where the reader would otherwise take its first three bytes for
        // a byte-order mark and drop them.
        first.Write("", bom + "key", "");
        ASSERT_TRUE(first.Flush());
        ConfigFile second("bom.cfg", false, true, false, true, false, true);
        EXPECT_EQ(EntriesOf(second), EntriesOf(first));
        ConfigFile third("bom.cfg", false, true, false, true, false, true);
        // What was read back from the first save is saved again with one more key, to check that
        // the three bytes are neither lost nor doubled on the second pass.
        third.Write("", "z", "");
        ASSERT_TRUE(third.Flush());
        ConfigFile fourth("bom.cfg", false, true, false, true, false, true);
        EXPECT_EQ(EntriesOf(fourth), EntriesOf(third));
    }
}

TEST_F(ConfigFileFormat, MissingFileCountsOneErrorAndLogsUnlessQuiet)
{
    {
        // Started before the open, so that Since covers what the constructor logs.
        cftest::LogWatch log;
        ConfigFile file("cfg/none.cfg");
        EXPECT_TRUE(file.Entries().empty());
        EXPECT_EQ(file.NumErrors(), 1);
        EXPECT_NE(log.Since().find("FILE NOT FOUND! - cfg/none.cfg"), std::string::npos);
    }
    {
        cftest::LogWatch log;
        // Quiet silences the log line only. The error is still counted, so a caller can tell that
        // the file was missing.
        ConfigFile file("cfg/none.cfg", false, false, false, true);
        EXPECT_EQ(file.NumErrors(), 1);
        EXPECT_EQ(log.Since().find("FILE NOT FOUND"), std::string::npos);
    }
}

// ---------------------------------------------------------------- writing

struct WriterCase {
    const char* name;
    std::string before; // file on disk before; "" means no file
    // Runs on the opened file before the flush, and has to change something, since the test
    // expects the file to be dirty afterwards.
    std::function<void(ConfigFile&)> edit;
    std::string expected;
};

TEST_F(ConfigFileFormat, WritesExactBytes)
{
    // The expected bytes fix the layout: a lone LF before each header, CR LF after each header and
    // entry. Existing files are not patched but written anew from the entries, which is why
    // comments and bad lines vanish. The section "a/b" comes out as [a] with the key b/k, because
    // the full key a/b/k is split at its first slash; it reads back as the same full key.
    const std::vector<WriterCase> cases = {
        {"headers with an empty line before, CR LF ends", "",
         [](ConfigFile& f) {
             // Written in the order b, a, but expected in the order a, b: the file follows the
             // sorted keys, not the order of the calls.
             f.Write("b", "y", "2");
             f.Write("a", "x", "1");
         },
         "\n[a]\r\nx=1\r\n\n[b]\r\ny=2\r\n"},
        {"empty section first and without header", "",
         [](ConfigFile& f) {
             // The entry without a section is written last here and still has to come first in the
             // file. Below a header it would read back as part of that section.
             f.Write("a", "x", "1");
             f.Write("", "k", "v");
         },
         "k=v\r\n\n[a]\r\nx=1\r\n"},
        {"values exactly as held", "", [](ConfigFile& f) { f.Write("s", "k", "  a = b  "); },
         "\n[s]\r\nk=  a = b  \r\n"},
        {"typed values", "",
         [](ConfigFile& f) {
             f.Write("t", "i", -7);
             // Floats get six decimals, so 1.5 becomes 1.500000.
             f.Write("t", "f", 1.5);
             f.Write("t", "p", FrPoint(3, -4));
             // Only the first three of the four components reach the file, as c=1,2,3.
             f.Write("t", "c", Color(1, 2, 3, 4));
             f.Write("t", "d", Dimension(640, 480));
         },
         "\n[t]\r\nc=1,2,3\r\nd=640,480\r\nf=1.500000\r\ni=-7\r\np=3,-4\r\n"},
        {"byte-order mark kept", "\xEF\xBB\xBFk=1\r\n", [](ConfigFile& f) { f.Write("", "k", "2"); },
         "\xEF\xBB\xBFk=2\r\n"},
        {"comments and bad lines are not kept", "#c\n[a]\nbad\nx=1\n",
         [](ConfigFile& f) { f.Write("a", "y", "2"); }, "\n[a]\r\nx=1\r\ny=2\r\n"},
        {"key deleted", "[a]\nx=1\ny=2\n", [](ConfigFile& f) { f.DeleteKey("a", "x"); }, "\n[a]\r\ny=2\r\n"},
        {"section deleted, not its look-alike", "[a]\nx=1\n[ab]\nx=2\n",
         [](ConfigFile& f) { f.DeleteSection("a"); }, "\n[ab]\r\nx=2\r\n"},
        {"section names with / round-trip", "", [](ConfigFile& f) { f.Write("a/b", "k", "1"); },
         "\n[a]\r\nb/k=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by the previous case would be read in, and an empty "before" has to mean
        // that there is none.
        std::remove("w.cfg");
        if (!c.before.empty())
            WriteFile("w.cfg", c.before);
        Entries inMemory;
        {
            // Opened quietly, since several cases start without a file. The object lives in its
            // own block, so the bytes compared below are those left after its destructor has run
            // too.
            ConfigFile file("w.cfg", false, false, false, true);
            c.edit(file);
            EXPECT_TRUE(file.IsDirty());
            EXPECT_TRUE(file.Flush());
            EXPECT_FALSE(file.IsDirty());
            inMemory = EntriesOf(file);
        }
        EXPECT_EQ(ReadFile("w.cfg"), c.expected);
        // A second reading has to give the entries that were in memory at the flush, so the layout
        // is checked for meaning as well as for bytes.
        ConfigFile again("w.cfg");
        EXPECT_EQ(EntriesOf(again), inMemory);
    }
}

TEST_F(ConfigFileFormat, RefusesWritesThatWouldBreakTheFile)
{
    ConfigFile file("w.cfg", false, false, false, true);
    file.Write("a", "k", "one\ntwo");
    // The length 5 is passed because a plain literal would end at its NUL and become the valid
    // value "nul".
    file.Write("a", "k", std::string("nul\0x", 5));
    // The reader ends a header at the first ']' and ignores the rest, so this section would come
    // back as "a".
    file.Write("a]", "k", "v");
    // Lines are split at the first '=', so k=x=v would come back as the key k with the value x=v.
    file.Write("a", "k=x", "v");
    // A line that starts with '[' is read as a header, so the entry would be lost and those after
    // it would move to another section.
    file.Write("a", "[x", "v");
    file.Write("a\r\n[admin", "k", "v");
    // Write reports nothing to its caller here; a refusal shows only in the unchanged entries and
    // the clean mark.
    EXPECT_TRUE(file.Entries().empty());
    EXPECT_FALSE(file.IsDirty());
}

TEST_F(ConfigFileFormat, DirtyMarkAndListings)
{
    WriteFile("l.cfg", "[players]\nann=1\nbob=2\n[playersx]\nz=1\n[plx]\nq=1\n[zzz]\nq=1\n");
    ConfigFile file("l.cfg");
    EXPECT_EQ(file.GetKeysInSection("players"), (std::vector<std::string>{"ann", "bob"}));
    EXPECT_TRUE(file.GetKeysInSection("play").empty());
    // One element comes back per entry, not per section: players is listed twice because it holds
    // ann and bob. A caller that wants distinct names has to drop the repeats.
    EXPECT_EQ(file.GetSectionsThatStartWith("pl"),
              (std::vector<std::string>{"players", "players", "playersx", "plx"}));
    // The prefix is compared with the full key, so a slash at its end pins the section's whole
    // name and leaves playersx out.
    EXPECT_EQ(file.GetSectionsThatStartWith("players/"), (std::vector<std::string>{"players", "players"}));

    file.DeleteSection("nosuchsection");
    EXPECT_TRUE(file.IsDirty()) << "a file holding entries turns dirty on any DeleteSection";
    ConfigFile empty("empty.cfg", false, false, false, true);
    // With no entries there is nothing to delete, and the object stays clean, unlike the one
    // above.
    empty.DeleteSection("x");
    EXPECT_FALSE(empty.IsDirty());
}

TEST_F(ConfigFileFormat, FlushWritesOnlyWhenDirtyAndAllowed)
{
    // Written with bare LFs and no empty line before the header. The writer would produce neither,
    // so even a rewrite of unchanged entries would show.
    WriteFile("f.cfg", "[a]\nx=1\n");
    {
        ConfigFile file("f.cfg");
    }
    EXPECT_EQ(ReadFile("f.cfg"), "[a]\nx=1\n") << "a clean file is never rewritten";
    {
        ConfigFile file("f.cfg");
        file.AllowFlushes(false);
        file.Write("a", "x", "2");
        // True does not mean saved: with flushes switched off Flush succeeds without writing, and
        // only the dirty mark tells that the change is still pending.
        EXPECT_TRUE(file.Flush());
        EXPECT_TRUE(file.IsDirty());
    }
    EXPECT_EQ(ReadFile("f.cfg"), "[a]\nx=1\n")
        << "flushes switched off: nothing written, not even at the end";
    {
        ConfigFile file("f.cfg");
        // Flush is not called, so the new value can reach the disk only through the destructor at
        // the end of this block.
        file.Write("a", "x", "3");
    }
    EXPECT_EQ(ReadFile("f.cfg"), "\n[a]\r\nx=3\r\n") << "the destructor flushes a dirty file";
}

TEST_F(ConfigFileFormat, FailedFlushKeepsTheChangesAndReportsFailure)
{
    cftest::LogWatch log;
    // The folder "later" does not exist yet, and the writer does not create it, so the flush has
    // to fail.
    ConfigFile file("later/f.cfg", false, false, false, true);
    file.Write("a", "x", "1");
    EXPECT_FALSE(file.Flush());
    // The mark has to survive the failure, otherwise the second flush below would find nothing to
    // do and the change would be lost.
    EXPECT_TRUE(file.IsDirty());
    EXPECT_NE(log.Since().find("Cannot write later/f.cfg"), std::string::npos);

    // Once the folder exists the same object writes its changes.
    ASSERT_EQ(mkdir("later", 0755), 0);
    EXPECT_TRUE(file.Flush());
    EXPECT_FALSE(file.IsDirty());
    EXPECT_EQ(ReadFile("later/f.cfg"), "\n[a]\r\nx=1\r\n");
}

TEST_F(ConfigFileFormat, FailedFlushLeavesTheOldFile)
{
    // A folder standing where the file should be cannot be replaced.
    ASSERT_EQ(mkdir("d.cfg", 0755), 0);
    // A folder with a file in it cannot be removed by a plain remove or replaced by a rename, and
    // the file also shows that its contents were left alone.
    WriteFile("d.cfg/keep", "old");
    ConfigFile file("d.cfg", false, false, false, true);
    file.Write("a", "x", "1");
    EXPECT_FALSE(file.Flush());
    EXPECT_EQ(ReadFile("d.cfg/keep"), "old");
    // The change is still pending, and the destructor would otherwise try to write it again.
    file.AllowFlushes(false);
}

// ---------------------------------------------------------------- twins

TEST(ConfigFileTwinLines, UnscramblingRestoresEveryLine)
{
    // The fixed seed gives the same lines in every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::vector<std::string> lines = {"",
                                      "[menu]",
                                      "title=(title)",
                                      "  two  blanks  ",
                                      "k=v",
                                      std::string(300, ' '),
                                      std::string(40, '\xEF')};
    std::string allBytes;
    // Includes NUL, CR and LF, which a line in a file cannot carry: the two functions have to be
    // exact inverses for any bytes, not just for valid lines.
    for (int b = 0; b < 256; b++)
        allBytes += static_cast<char>(b);
    lines.push_back(allBytes);
    for (int i = 0; i < 200; i++) {
        // Lengths run from 0 to 79, so an empty line can turn up here as well.
        std::string random(rng() % 80, '\0');
        for (char& c : random)
            c = static_cast<char>(rng() % 256);
        lines.push_back(random);
    }
    for (size_t i = 0; i < lines.size(); i++) {
        // The number is part of the scrambling, so a line comes back only when both calls are
        // given the same one.
        for (int lineNumber : {0, 1, 6, 7, 12345}) {
            const std::string scrambled = ConfigFile::EncryptLine(lines[i], lineNumber);
            // The message gives the line's index rather than its text, since most of these lines
            // are random bytes.
            ASSERT_EQ(ConfigFile::DecryptLine(scrambled, lineNumber), lines[i]) << "line " << i;
        }
    }
}

TEST(ConfigFileTwinLines, ScrambledLinesHoldNoLineBreakAndNoBareBlank)
{
    // Every byte of every line position: nothing scrambles into a byte that
    // would end the line, and a blank only ever starts the two-blank escape
    // (so ordinary text never scrambles into two blanks in a row).
    for (int lineNumber = 0; lineNumber < ScrambleKeys::ConfigLineNumberCycle; lineNumber++) {
        for (int prefix = 0; prefix < ScrambleKeys::ConfigLinePositionCycle; prefix++) {
            // NUL, CR and LF are left out as input because the writer refuses them in an entry;
            // the checks below make sure that other bytes do not turn into them.
            for (int b = 1; b < 256; b++) {
                if (b == '\r' || b == '\n')
                    continue;
                // The run of 'a' only pushes the tested byte to the position wanted: with a prefix
                // of 3 it is the fourth byte of the line.
                const std::string line = std::string(prefix, 'a') + static_cast<char>(b);
                const std::string s = ConfigFile::EncryptLine(line, lineNumber);
                // The length 3 puts the NUL into the searched set; without it the set would end
                // after CR and LF.
                ASSERT_EQ(s.find_first_of(std::string("\r\n\0", 3)), std::string::npos);
                // The mark is the bytes EF BB BF, so ruling out its first byte at the start of a
                // line is enough to rule out all of it.
                ASSERT_NE(static_cast<unsigned char>(s[0]), 0xEF) << "would look like a byte-order mark";
                for (size_t p = 0; p < s.size(); p++) {
                    if (s[p] == ' ') {
                        // An escape takes three bytes, two blanks and one more, so a pair of
                        // blanks at the very end of the line counts as broken.
                        ASSERT_TRUE(p + 2 < s.size() && s[p + 1] == ' ') << "bare blank at " << p;
                        // Together with the loop's own step this passes the whole escape: from 4
                        // the scan goes on at 7. A third byte that happens to be a blank is thus
                        // not taken for the start of another escape.
                        p += 2;
                    }
                }
            }
        }
    }
}

TEST(ConfigFileTwinLines, LineNumberChangesTheScrambling)
{
    // The same text at two line numbers has to differ, or lines repeated in a file would be
    // recognisable in its twin.
    EXPECT_NE(ConfigFile::EncryptLine("title=Zelmora", 0), ConfigFile::EncryptLine("title=Zelmora", 1));
    EXPECT_NE(ConfigFile::EncryptLine("title=Zelmora", 0), "title=Zelmora");
}

// Gathers what could get lost on the way through a twin: comments, a bad line, empty lines, all
// three kinds of line end, a run of blanks, control and high bytes, and a last line without an
// end. The blank after \xFF is needed, because the 'e' of "end" is a hex digit and would be drawn
// into the escape.
const char* const kRichFile = "# a commented header\r\n"
                              "top=1\r\n"
                              "\r\n"
                              "[menu]\r\n"
                              "title = (title) # trailing note\r\n"
                              "  spaced key  =  spaced value  \r\n"
                              "bad line\r\n"
                              "\n\n\n"
                              "[sounds]\r"
                              "click=sounds/click.ogg,90\n"
                              "[escapes]\r\n"
                              "all=\x01\x02\x1A\x7F\xEF\xBB\xBF\xFF end\r\n"
                              "blanks=          \r\n"
                              "last=no line end";

TEST_F(ConfigFileFormat, TwinReadsBackTheSameEntriesAsThePlainFile)
{
    for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
        SCOPED_TRACE(bom.empty() ? "no byte-order mark" : "byte-order mark");
        // A twin left by the first turn would be read in place of the plain file written next.
        std::remove("cfg/rich.cfge");
        WriteFile("cfg/rich.cfg", bom + kRichFile);
        // The plain file is read first, with the mode off, to get the entries that the twin is
        // then measured against.
        ConfigFile::TurnEncryption(false);
        ConfigFile plain("cfg/rich.cfg");
        ConfigFile::TurnEncryption(true);
        ConfigFile viaTwin("cfg/rich.cfg");
        ASSERT_TRUE(Exists("cfg/rich.cfge")) << "the twin is made from the plain file";
        EXPECT_EQ(EntriesOf(viaTwin), EntriesOf(plain));
        EXPECT_EQ(viaTwin.GetTextMode(), plain.GetTextMode());
        const std::string twin = ReadFile("cfg/rich.cfge");
        EXPECT_EQ(twin.find("title"), std::string::npos) << "the twin is not readable text";
        // The mark is carried over unscrambled, and only if the plain file had one. A scrambled
        // line cannot begin with 0xEF, so the reader can tell the two cases apart.
        EXPECT_EQ(twin.compare(0, 3, "\xEF\xBB\xBF") == 0, !bom.empty());

        // Once made, the twin is what is read: the plain file no longer matters.
        WriteFile("cfg/rich.cfg", "top=changed\n");
        ConfigFile again("cfg/rich.cfg");
        EXPECT_EQ(EntriesOf(again), EntriesOf(plain));
    }
}

TEST_F(ConfigFileFormat, TwinFlushWritesOnlyTheTwinAndReadsBack)
{
    ConfigFile::TurnEncryption(true);
    // The folder has to be made by hand, because a flush does not create it.
    ASSERT_EQ(mkdir("cfg", 0755), 0);
    Entries written;
    {
        ConfigFile file("cfg/new.cfg", false, false, false, true);
        EXPECT_EQ(file.NumErrors(), 1) << "no twin and no plain file";
        EXPECT_TRUE(file.Entries().empty());
        file.Write("", "top", "1");
        file.Write("menu", "title", "  Zelmora  ");
        // Control and high bytes with blanks at the end: values that depend on the escape to come
        // back whole.
        file.Write("menu", "odd", "\x01\xEF\xFF  ");
        file.Write("z", "k", "");
        // Copied while the object is alive, as the yardstick for what the next one reads from the
        // twin.
        written = EntriesOf(file);
        EXPECT_TRUE(file.Flush());
    }
    EXPECT_TRUE(Exists("cfg/new.cfge"));
    EXPECT_FALSE(Exists("cfg/new.cfg")) << "in scrambled mode the plain file is never written";
    {
        ConfigFile file("cfg/new.cfg");
        EXPECT_EQ(EntriesOf(file), written);
        // No Flush follows, so this change also checks that the destructor writes to the twin.
        file.Write("menu", "title", "changed");
        written = EntriesOf(file);
    }
    ConfigFile file("cfg/new.cfg");
    EXPECT_EQ(EntriesOf(file), written);
}

TEST_F(ConfigFileFormat, RequiredTwinMissing)
{
    ConfigFile::TurnEncryption(true);
    WriteFile("cfg/r.cfg", "k=1\n");
    cftest::LogWatch log;
    // The plain file exists and holds k=1, but the third flag forbids falling back to it: the
    // object stays empty and counts one error.
    ConfigFile file("cfg/r.cfg", false, false, true);
    EXPECT_TRUE(file.Entries().empty());
    EXPECT_EQ(file.NumErrors(), 1);
    EXPECT_FALSE(Exists("cfg/r.cfge")) << "no twin is made for a file that requires one";
    EXPECT_NE(log.Since().find("FILE NOT FOUND!(required encrypt)! - cfg/r.cfg"), std::string::npos);
}

TEST_F(ConfigFileFormat, PlainFlagIgnoresScrambledMode)
{
    ConfigFile::TurnEncryption(true);
    WriteFile("game.cfg", "[game]\nk=1\n");
    {
        ConfigFile file("game.cfg", false, true);
        EXPECT_EQ(EntriesOf(file), (Entries{{"game/k", "1"}}));
        // Written back by the destructor; the plain flag has to govern this write as well as the
        // reading, so no twin may appear.
        file.Write("game", "k", "2");
    }
    EXPECT_FALSE(Exists("game.cfge"));
    EXPECT_EQ(ReadFile("game.cfg"), "\n[game]\r\nk=2\r\n");
}

// What opening a file in scrambled mode shows: its entries, a value looked
// up, its error count, whether it made a twin and whether it logged the file
// missing.
struct Opened {
    Entries entries;
    std::string value;
    int errors = 0;
    bool twinMade = false;
    bool loggedMissing = false;

    bool operator==(const Opened& other) const
    {
        return entries == other.entries && value == other.value && errors == other.errors &&
               twinMade == other.twinMade && loggedMissing == other.loggedMissing;
    }
};

// Takes a function that opens the file rather than an open file, because the old twin has to be
// gone and the log watched before the constructor runs.
Opened OpenAndLook(const std::string& path, const std::function<ConfigFile*()>& open)
{
    const std::string twin = path + ScrambleKeys::TwinSuffix;
    // Otherwise a twin from an earlier call would be read, and twinMade would be true whatever the
    // switches did. When there is none, remove simply fails, which does not matter.
    std::remove(twin.c_str());
    cftest::LogWatch log;
    std::unique_ptr<ConfigFile> file(open());
    Opened opened;
    opened.entries = EntriesOf(*file);
    // Shows whether lookups substitute: in the fixture Bob is >>N and N is defined as 4, so an
    // ordinary file gives "4" and a raw one the text as stored.
    opened.value = file->Value("players", "Bob").Text();
    opened.errors = file->NumErrors();
    opened.twinMade = Exists(twin);
    opened.loggedMissing = log.Since().find("FILE NOT FOUND") != std::string::npos;
    return opened;
}

TEST_F(ConfigFileFormat, EveryNamedSwitchOpensAsItsPositionalFlag)
{
    ConfigFile::TurnEncryption(true);
    // Made so that the switches leave a trace: "line only" becomes an entry only with key-only
    // lines, >>N stays unresolved only in a raw file, and the plain file without a twin tells the
    // plain and the scrambled switches from the default.
    WriteFile("cfg/s.cfg", "line only\n[Defines]\nN=4\n[players]\nBob=>>N\n");
    using Switches = ConfigFile::Switches;
    struct Case {
        const char* name;
        Switches named;
        std::function<ConfigFile*(const std::string&)> positional;
        bool single; // one flag: it must show, on one of the two files
    } cases[] = {
        {"none", Switches(), [](const std::string& p) { return new ConfigFile(p); }, false},
        {"plain", Switches().Plain(), [](const std::string& p) { return new ConfigFile(p, false, true); },
         true},
        {"requireScrambled", Switches().RequireScrambled(),
         [](const std::string& p) { return new ConfigFile(p, false, false, true); }, true},
        {"quiet", Switches().Quiet(),
         [](const std::string& p) { return new ConfigFile(p, false, false, false, true); }, true},
        {"keyOnlyLines", Switches().KeyOnlyLines(),
         [](const std::string& p) { return new ConfigFile(p, false, false, false, false, true); }, true},
        {"rawUserFile", Switches().RawUserFile(),
         [](const std::string& p) { return new ConfigFile(p, false, false, false, false, false, true); },
         true},
        {"user file", ConfigFile::UserFile(),
         [](const std::string& p) { return new ConfigFile(p, false, false, false, true, false, true); },
         false},
        {"plain user file", ConfigFile::PlainUserFile(),
         [](const std::string& p) { return new ConfigFile(p, false, true, false, true, false, true); },
         false},
        {"scrambled user file", ConfigFile::ScrambledUserFile(),
         [](const std::string& p) { return new ConfigFile(p, false, false, true, true, false, true); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool shows = false;
        // Both files are needed, since the quiet switch shows only where the file is missing and
        // most of the others only where it exists.
        for (const std::string path : {"cfg/s.cfg", "cfg/missing.cfg"}) {
            const Opened named = OpenAndLook(path, [&] { return new ConfigFile(path, c.named); });
            const Opened positional = OpenAndLook(path, [&] { return c.positional(path); });
            EXPECT_TRUE(named == positional) << path;
            // Compares with a file opened without switches. A flag that changed nothing on either
            // path would make the equality above meaningless, as both ways of opening could be
            // ignoring it.
            shows = shows || !(named == OpenAndLook(path, [&] { return new ConfigFile(path); }));
        }
        EXPECT_TRUE(shows || !c.single) << "the fixture shows what the flag does";
    }
    ConfigFile parent("cfg/s.cfg");
    // The child keeps the pointer it is given, so the parent has to outlive it; being declared
    // first, it is destroyed last.
    ConfigFile child("cfg/missing.cfg", &parent, ConfigFile::QuietFile());
    EXPECT_EQ(child.GetParent(), &parent);
    // The child has no entries of its own. The parent finds >>N under players/Bob and resolves it
    // through its own [Defines] to 4.
    EXPECT_EQ(child.Value("players", "Bob").Text(), "4") << "a lookup the child misses asks its parent";
}

} // namespace
