/*
 * Exercises opening, block transfer, whole-file saves, clean-up of temporaries and scrambled twins
 * on real files in temporary folders. Contents are mostly prepared and inspected with the test
 * support helpers instead of File itself, so a mistake in the class does not cancel out on both
 * sides. The twin tests go through LoadThroughTwin: loading a name reads the scrambled file with
 * an "e" added to that name, or makes it from the plain file. Scrambled computes the expected twin
 * bytes separately, and EntriesIn shows what a save or probe left behind.
 */
#include "foundation/File.h"
#include "foundation/Debug.h"
#include "foundation/ScrambleKeys.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <memory>

using testsupport::Exists;
using testsupport::ReadFile;
using testsupport::TempDir;
using testsupport::WriteFile;

namespace {

// XOR with one fixed byte is its own inverse, so the same step turns plain bytes into twin bytes
// and back. The text is taken by value, so the caller's copy stays plain for comparison.
std::string Scrambled(std::string bytes)
{
    for (char& c : bytes)
        c = char(static_cast<unsigned char>(c) ^ ScrambleKeys::TwinByteKey);
    return bytes;
}

// Returns an empty string both for a failed load and for an empty file; only ok tells them apart.
std::string LoadThroughTwin(const std::string& path, bool* ok)
{
    unsigned char* data = nullptr;
    size_t length = 0;
    *ok = File::LoadEncryptedFile(path, &data, &length);
    // The loaded array belongs to the caller and is released with delete[]. Taking it over before
    // the string is built frees it on every path, and a null pointer after a failure does no harm.
    std::unique_ptr<unsigned char[]> owned(data);
    return *ok ? std::string(reinterpret_cast<char*>(data), length) : std::string();
}

// Files that a failed or finished save may have left beside its target.
int EntriesIn(const std::string& dir)
{
    int n = 0;
    // The iterator skips "." and "..", so a folder holding just the saved file counts as 1.
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        (void)e;
        ++n;
    }
    return n;
}

} // namespace

// The count shortens the text only when it lies below the text's length and above zero: 3 writes
// "hel", while -1, 0 and 99 all write "hello". Empty text returns 0 and leaves an empty file.
TEST(File, WriteTextHonoursCount)
{
    struct Case {
        std::string text;
        int count;
        int result;
        std::string written;
    };
    const Case cases[] = {
        {"hello", 3, 1, "hel"},   {"hello", -1, 1, "hello"}, {"hello", 0, 1, "hello"},
        {"hello", 5, 1, "hello"}, {"hello", 99, 1, "hello"}, {"", -1, 0, ""},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Every case reopens the same file, so opening for writing has to drop the old content:
        // the last case expects nothing where "hello" stood before.
        File file(dir.File("out.txt"));
        ASSERT_TRUE(file.OpenW());
        EXPECT_EQ(c.result, file.Write(c.text, c.count)) << c.text << " " << c.count;
        // Closed before the comparison, so that bytes still buffered are on disk when the file is
        // read back.
        file.Close();
        EXPECT_EQ(c.written, ReadFile(dir.File("out.txt"))) << c.text << " " << c.count;
    }
}

// Without an open file, transfers return 0 and positions -1. The state separates a file nobody
// tried to open from one whose opening failed, and the failed attempt to read must not create the
// file.
TEST(File, ClosedFileRefusesEverything)
{
    TempDir dir;
    File file(dir.File("missing.bin"));
    EXPECT_EQ(File::kNeverOpened, file.GetState());
    char buffer[4] = {};
    EXPECT_EQ(0, file.Read(buffer, 4));
    EXPECT_EQ(0, file.Write(buffer, 4));
    EXPECT_EQ(0, file.Write(std::string("abc")));
    EXPECT_EQ(-1, file.Seek(0, 0));
    EXPECT_EQ(-1, file.Tell());
    EXPECT_FALSE(file.OpenR());
    EXPECT_EQ(File::kOpenFailed, file.GetState());
    EXPECT_FALSE(file.IsStandardUser());
    EXPECT_FALSE(Exists(dir.File("missing.bin")));
}

TEST(File, BlockReadsSeekAndStates)
{
    TempDir dir;
    WriteFile(dir.File("data.bin"), "0123456789");
    File file(dir.File("data.bin"));
    ASSERT_TRUE(file.OpenR());
    EXPECT_EQ(File::kOpen, file.GetState());
    // The second argument is the origin as in fseek, 2 for the end and 0 for the start. Seek
    // returns the new position, so seeking to the end yields the size, 10.
    EXPECT_EQ(10, file.Seek(0, 2));
    EXPECT_EQ(4, file.Seek(4, 0));
    char block[4] = {};
    // The result counts whole blocks, not bytes: four bytes read as one block give 1, and the
    // position moves from 4 to 8.
    EXPECT_EQ(1, file.Read(block, 4));
    EXPECT_EQ("4567", std::string(block, 4));
    EXPECT_EQ(8, file.Tell());
    // Only two bytes remain: a block of four is not read whole.
    EXPECT_EQ(0, file.Read(block, 4));
    file.Close();
    EXPECT_EQ(File::kClosed, file.GetState());
    // "rw" opens for reading only.
    ASSERT_TRUE(file.OpenRW());
    EXPECT_EQ(0, file.Write("x", 1));
    file.Close();
    EXPECT_EQ("0123456789", ReadFile(dir.File("data.bin")));
}

TEST(File, LoadDataReturnsWholeFile)
{
    TempDir dir;
    // The explicit length keeps the zero byte inside the string. Together with the line ending it
    // shows that loading neither stops early nor translates anything.
    const std::string bytes("a\0b\r\nc", 6);
    WriteFile(dir.File("blob"), bytes);
    File file(dir.File("blob"));
    std::string text;
    ASSERT_TRUE(file.LoadData(text));
    EXPECT_EQ(bytes, text);
    unsigned char* data = nullptr;
    size_t length = 0;
    // This overload hands over a new array that the caller must free. Both overloads open and
    // close the file themselves, so one object can load repeatedly.
    ASSERT_TRUE(file.LoadData(data, length));
    std::unique_ptr<unsigned char[]> owned(data);
    EXPECT_EQ(6u, length);
    EXPECT_EQ(File::kClosed, file.GetState());

    File missing(dir.File("nothing"));
    EXPECT_FALSE(missing.LoadData(text));
}

TEST(File, SaveDataReplacesWholeFileAndLeavesNoTemporaries)
{
    TempDir dir;
    // The old content is longer than the new, so a save that merely overwrote the beginning would
    // leave a visible tail.
    WriteFile(dir.File("save.dat"), "a much longer old content");
    File file(dir.File("save.dat"));
    ASSERT_TRUE(file.SaveData(std::string("abc")));
    // The string form also stores the terminating zero, so "abc" takes four bytes; the pointer
    // form writes exactly the length given.
    EXPECT_EQ(std::string("abc\0", 4), ReadFile(dir.File("save.dat")));
    ASSERT_TRUE(file.SaveData("xy", 2));
    EXPECT_EQ("xy", ReadFile(dir.File("save.dat")));
    EXPECT_EQ(1, EntriesIn(dir.Path()));
}

// A temporary is a non-empty base, an extension such as .cfg, .cfge or .plr, a dot and exactly six
// letters or digits. The names to keep each break one part: no such extension, five characters, a
// dash, something after the six, or nothing before the extension.
TEST(File, StaleTemporariesOfOurNamingAreRemovedAndNothingElse)
{
    TempDir dir;
    const char* ours[] = {"settings.cfg.Ab3xZ9", "players.cfge.000000", "Bob.plr.q1W2e3"};
    const char* theirs[] = {"settings.cfg", "notes.Ab3xZ9",     "a.cfg.Ab3xZ",
                            "a.cfg.Ab3x-9", "b.cfg.Ab3xZ9.bak", ".cfg.Ab3xZ9"};
    for (const char* name : ours) {
        EXPECT_TRUE(File::IsTemporaryName(name)) << name;
        WriteFile(dir.File(name), "half a save");
    }
    for (const char* name : theirs) {
        EXPECT_FALSE(File::IsTemporaryName(name)) << name;
        WriteFile(dir.File(name), "kept");
    }
    // The result is the number of files removed; a folder that does not exist counts as 0.
    EXPECT_EQ(File::RemoveStaleTemporaries(dir.Path()), 3);
    for (const char* name : ours)
        EXPECT_FALSE(Exists(dir.File(name))) << name;
    for (const char* name : theirs)
        EXPECT_TRUE(Exists(dir.File(name))) << name;
    EXPECT_EQ(File::RemoveStaleTemporaries(dir.File("no-such-folder")), 0);
}

TEST(File, FolderWritability)
{
    TempDir dir;
    EXPECT_TRUE(File::IsFolderWritable(dir.Path()));
    EXPECT_EQ(0, EntriesIn(dir.Path())); // the probe leaves nothing
    // Not even root may create files in /proc.
    EXPECT_FALSE(File::IsFolderWritable("/proc/"));
}

TEST(File, FailedSaveReportsFailureAndKeepsOldData)
{
    TempDir dir;
    // A folder where the file should be: the new content cannot replace it.
    std::filesystem::create_directory(dir.File("blocked"));
    // A folder with something in it cannot be replaced by renaming a file over it, so the save
    // fails at its last step.
    WriteFile(dir.File("blocked/inside.txt"), "kept");
    File blocked(dir.File("blocked"));
    EXPECT_FALSE(blocked.SaveData(std::string("new")));
    EXPECT_EQ("kept", ReadFile(dir.File("blocked/inside.txt")));
    // The one entry is the blocked folder itself, so the failed save has also removed its
    // temporary.
    EXPECT_EQ(1, EntriesIn(dir.Path()));

    // Saving does not create missing parent folders.
    File nowhere(dir.File("no/such/folder/file.txt"));
    EXPECT_FALSE(nowhere.SaveData(std::string("new")));
}

TEST(File, StaticHelpers)
{
    TempDir dir;
    EXPECT_FALSE(File::Exists(dir.File("f")));
    WriteFile(dir.File("f"), "1");
    EXPECT_TRUE(File::Exists(dir.File("f")));
    // Delete returns 0 for success, unlike the other helpers here, which return true. CreateFolder
    // refuses a folder that already exists and one whose parent is missing.
    EXPECT_EQ(0, File::Delete(dir.File("f")));
    EXPECT_FALSE(File::Exists(dir.File("f")));
    EXPECT_NE(0, File::Delete(dir.File("f")));
    EXPECT_TRUE(File::CreateFolder(dir.File("sub")));
    EXPECT_FALSE(File::CreateFolder(dir.File("sub")));
    EXPECT_FALSE(File::CreateFolder(dir.File("a/b")));
    EXPECT_EQ("FileTest", File::GetAppName());
    EXPECT_STREQ("", File::GetAppDataFolder());
}

TEST(File, LongPathIsCut)
{
    File file(std::string(3000, 'p'));
    EXPECT_EQ(File::kMaxPath, file.GetFileName().size());
}

// ---- scrambled byte twins ---------------------------------------------------

TEST(ByteTwin, PlainFileGetsTwinThatRoundTrips)
{
    // All 256 byte values pass through, so a byte treated specially, such as zero or a line
    // ending, would show up.
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes.push_back(char(i));
    WriteFile(dir.File("map.png"), bytes);

    bool ok = false;
    EXPECT_EQ(bytes, LoadThroughTwin(dir.File("map.png"), &ok));
    ASSERT_TRUE(ok);
    const std::string twin = ReadFile(dir.File("map.pnge"));
    ASSERT_EQ(bytes.size(), twin.size());
    EXPECT_EQ(Scrambled(bytes), twin);
    EXPECT_NE(bytes, twin);

    // Once the twin exists the plain file is not needed.
    ASSERT_EQ(0, File::Delete(dir.File("map.png")));
    EXPECT_EQ(bytes, LoadThroughTwin(dir.File("map.png"), &ok));
    EXPECT_TRUE(ok);
}

// The two files hold different text, so the result reveals which one was read.
TEST(ByteTwin, TwinIsPreferredOverPlainFile)
{
    TempDir dir;
    WriteFile(dir.File("a.cfg"), "plain");
    WriteFile(dir.File("a.cfge"), Scrambled("twin!"));
    bool ok = false;
    EXPECT_EQ("twin!", LoadThroughTwin(dir.File("a.cfg"), &ok));
    EXPECT_TRUE(ok);
}

TEST(ByteTwin, EdgeCases)
{
    TempDir dir;
    // Starts as true, so the false below must come from the load.
    bool ok = true;
    LoadThroughTwin(dir.File("none"), &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(Exists(dir.File("nonee")));

    WriteFile(dir.File("empty"), "");
    EXPECT_EQ("", LoadThroughTwin(dir.File("empty"), &ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Exists(dir.File("emptye")));

    unsigned char* data = nullptr;
    size_t length = 0;
    EXPECT_FALSE(File::LoadEncryptedFile(dir.File("empty"), nullptr, &length));
    EXPECT_FALSE(File::LoadEncryptedFile(dir.File("empty"), &data, nullptr));

    unsigned char bytes[3] = {1, 2, 3};
    // Decrypting works in place, and a second pass restores the bytes.
    File::DecryptData(bytes, 3);
    EXPECT_NE(1, bytes[0]);
    File::DecryptData(bytes, 3);
    EXPECT_EQ(1, bytes[0]);
    EXPECT_EQ(3, bytes[2]);
}

TEST(File, TwinThatCannotBeWrittenLeavesThePlainDataAndAWarning)
{
    // The process's own temporary user folder holds the log; any object
    // constructed opens it.
    Debug opener("FileTest");
    ASSERT_TRUE(Debug::IsLogOpen());
    TempDir dir;
    const std::string plain = dir.File("picture.bin");
    WriteFile(plain, "plain bytes");
    // /proc/self/fd/N reopens the file, but nothing can be created beside it,
    // not even by root: a read-only resources folder.
    const int fd = open(plain.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const std::string viaProc = "/proc/self/fd/" + std::to_string(fd);
    bool ok = false;
    // The descriptor must stay open until this load is done, because the path leads to the file
    // through it.
    const std::string data = LoadThroughTwin(viaProc, &ok);
    close(fd);
    EXPECT_TRUE(ok);
    EXPECT_EQ("plain bytes", data);
    // Log lines may still be buffered, so they are written out before the log is read.
    opener.DebugFlush();
    const std::string log = ReadFile(Debug::GetLogPath());
    EXPECT_NE(log.find("WARNING: cannot write the twin of " + viaProc), std::string::npos) << log;
}
