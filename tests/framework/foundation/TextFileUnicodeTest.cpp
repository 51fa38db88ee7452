/*
 * Exercises a text file class that reads lines whatever their line end and writes them with CRLF.
 * The tests put raw bytes on disk, pass them through TextFileUnicode and compare the lines, or the
 * bytes that come back. A mode number joins the two directions: Unicode() reports it after reading
 * and OpenOut takes it, 4 putting a byte-order mark in front and 1 leaving it out. Refused calls
 * are checked by their return values and by the debug log, which gathers entries over the whole
 * run.
 */
#include "foundation/TextFileUnicode.h"
#include "HeadlessEnvironment.h"
#include "LogWatch.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::TempUserFolder;
using testsupport::WriteFile;

namespace {

// Text files are Debug objects: keep the debug log in a temporary user
// folder for the whole test program.
::testing::Environment* const g_env =
    ::testing::AddGlobalTestEnvironment(new testsupport::HeadlessEnvironment());

// A failed open gives a one-entry marker list that no table row expects, and leaves *mode as the
// caller set it. The mode is asked for only after the lines have been read.
std::vector<std::string> ReadLines(const std::string& path, int* mode = nullptr)
{
    TextFileUnicode file(path);
    std::vector<std::string> lines;
    // With true a missing file is not logged; RefusalsAndTheirLogEntries checks both forms.
    if (!file.OpenIn(true))
        return {"<not opened>"};
    std::string line;
    while (file.GetLine(line))
        lines.push_back(line);
    if (mode)
        *mode = file.Unicode();
    return lines;
}

using testsupport::LogText;

} // namespace

TEST(TextFileUnicode, LineEndsAndByteOrderMark)
{
    using Lines = std::vector<std::string>;
    struct Case {
        const char* label;
        std::string bytes;
        Lines lines;
        int mode;
    };
    const std::string bom = "\xEF\xBB\xBF";
    // One line end takes up to two characters: in "a\n\n\nb" the first two LF end "a" and the
    // third ends an empty line. The rows of zero and two bytes expect mode 4 although they hold no
    // mark; longer rows expect 4 only when they begin with it. The zero-byte row passes its
    // length, 8, because a string built from the bare literal would stop at the zero.
    const Case cases[] = {
        {"CRLF", "a\r\nb", {"a", "b"}, 1},
        {"LF", "a\nb\n", {"a", "b"}, 1},
        {"CR", "a\rb\r", {"a", "b"}, 1},
        {"LFCR", "a\n\rb", {"a", "b"}, 1},
        {"two LF are one end", "a\n\nb", {"a", "b"}, 1},
        {"CRLF CRLF keeps one empty line", "a\r\n\r\nb", {"a", "", "b"}, 1},
        {"three LF keep one empty line", "a\n\n\nb", {"a", "", "b"}, 1},
        {"no final line end", "abc", {"abc"}, 1},
        {"empty file", "", {}, 4},
        {"two bytes", "ab", {"ab"}, 4},
        {"zero byte cuts the line", std::string("ab\0cd\nef", 8), {"ab", "ef"}, 1},
        {"byte-order mark", bom + "[game]\r\nkey=1\r\n", {"[game]", "key=1"}, 4},
        {"mark alone", bom, {}, 4},
        {"mark only at the start counts", "x" + bom + "\n", {"x" + bom}, 1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        WriteFile(dir.File("t.cfg"), c.bytes);
        // No row expects 0, so a file that did not open fails the mode check as well.
        int mode = 0;
        EXPECT_EQ(c.lines, ReadLines(dir.File("t.cfg"), &mode)) << c.label;
        EXPECT_EQ(c.mode, mode) << c.label;
    }
}

TEST(TextFileUnicode, WritesCrlfAndMarkOnlyFirst)
{
    TempDir dir;
    TextFileUnicode plain(dir.File("plain.cfg"));
    ASSERT_TRUE(plain.OpenOut(1));
    EXPECT_TRUE(plain.WriteLine("[a]"));
    EXPECT_TRUE(plain.WriteLine(""));
    // "[a]" with CRLF is 5 bytes and the empty line is 2.
    EXPECT_EQ(7, plain.BytesWritten());
    EXPECT_TRUE(plain.Close());
    EXPECT_EQ("[a]\r\n\r\n", ReadFile(dir.File("plain.cfg")));

    TextFileUnicode marked(dir.File("marked.cfg"));
    ASSERT_TRUE(marked.OpenOut(4));
    marked.WriteLine("one");
    marked.WriteLine("two");
    // The count includes the mark: 3 bytes, then 5 for each line.
    EXPECT_EQ(13, marked.BytesWritten());
    EXPECT_TRUE(marked.Close());
    EXPECT_EQ("\xEF\xBB\xBFone\r\ntwo\r\n", ReadFile(dir.File("marked.cfg")));
}

TEST(TextFileUnicode, RewriteKeepsTheMarkOfTheFileRead)
{
    TempDir dir;
    const std::string original = "\xEF\xBB\xBF[s]\r\nk=v\r\n";
    WriteFile(dir.File("s.cfg"), original);
    TextFileUnicode in(dir.File("s.cfg"));
    ASSERT_TRUE(in.OpenIn());
    std::vector<std::string> lines;
    std::string line;
    while (in.GetLine(line))
        lines.push_back(line);
    // The mode is carried from the reader to the writer; without it the rewritten file could lose
    // its mark. The reader is closed before the same path is opened for writing.
    const int mode = in.Unicode();
    in.Close();

    TextFileUnicode out(dir.File("s.cfg"));
    ASSERT_TRUE(out.OpenOut(mode));
    for (const std::string& l : lines)
        out.WriteLine(l);
    ASSERT_TRUE(out.Close());
    EXPECT_EQ(original, ReadFile(dir.File("s.cfg")));
}

TEST(TextFileUnicode, RewriteReplacesTheFileOnlyWhenClosed)
{
    TempDir dir;
    WriteFile(dir.File("game.cfg"), "old\r\n");
    {
        TextFileUnicode out(dir.File("game.cfg"));
        ASSERT_TRUE(out.OpenOut(1));
        out.WriteLine("new");
        // Until the rewrite is committed the old file is whole.
        EXPECT_EQ("old\r\n", ReadFile(dir.File("game.cfg")));
        ASSERT_TRUE(out.Close());
    }
    EXPECT_EQ("new\r\n", ReadFile(dir.File("game.cfg")));
    // One entry means that the finished rewrite left no helper file beside game.cfg.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.Path())) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(1, entries);
}

TEST(TextFileUnicode, RefusalsAndTheirLogEntries)
{
    TempDir dir;
    TextFileUnicode nowhere(dir.File("no/such/folder/x.cfg"));
    EXPECT_FALSE(nowhere.OpenOut(1));
    // After a failed OpenOut the object stays closed, and writing to it is refused with false.
    EXPECT_FALSE(nowhere.WriteLine("x"));
    EXPECT_EQ(TextFileUnicode::kStateClosed, nowhere.GetState());

    TextFileUnicode missing(dir.File("missing.cfg"));
    EXPECT_FALSE(missing.OpenIn(true));
    // The quiet call must be checked before the loud one, since the log keeps its entries and the
    // next OpenIn writes these very words.
    EXPECT_EQ(std::string::npos, LogText().find("fopen returned NULL"));
    EXPECT_FALSE(missing.OpenIn(false));
    EXPECT_NE(std::string::npos, LogText().find("OpenIn failed - fopen returned NULL"));

    WriteFile(dir.File("here.cfg"), "a\n");
    TextFileUnicode twice(dir.File("here.cfg"));
    ASSERT_TRUE(twice.OpenIn());
    // While the file is open for reading, a second open in either direction and a write are
    // refused, yet the file stays open: Close below still succeeds.
    EXPECT_FALSE(twice.OpenIn());
    EXPECT_FALSE(twice.OpenOut(1));
    EXPECT_FALSE(twice.WriteLine("no"));
    const std::string log = LogText();
    EXPECT_NE(std::string::npos, log.find("OpenIn failed - already open"));
    EXPECT_NE(std::string::npos, log.find("OpenOut failed - already open"));
    EXPECT_NE(std::string::npos, log.find("----> Code: -1   File: "));
    // The object's diagnostic name is its path.
    EXPECT_NE(std::string::npos, log.find("(" + dir.File("here.cfg") + ":::"));

    std::string line;
    ASSERT_TRUE(twice.Close());
    EXPECT_FALSE(twice.GetLine(line));
}
