#pragma once
// One run of the configuration reader on arbitrary bytes, shared by the
// libFuzzer target and the test that replays its corpus. It expects the
// working directory to be a scratch folder it may write to.
//
// The first byte chooses the mode: bit 0 reads the rest as a scrambled twin,
// bit 1 reads key-only lines, bit 2 loads a cfg/globals.cfg (new syntax of
// substitutions, trimming of keys), bit 3 reads it as a raw user file. The
// rest is the file. The strings file is never loaded: a reference to a
// missing text is fatal by design.
//
// Beyond not crashing, two properties are checked (abort on failure, so that
// the fuzzer keeps the input): unscrambling restores any scrambled line, and
// whatever the reader made of a file, writing it and reading it back gives
// the same entries.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "foundation/ConfigFile.h"

namespace fuzzconfig {

inline void WriteBytes(const char* path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "config fuzz: %s\n", what);
        std::abort();
    }
}

inline void RunOnce(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const uint8_t mode = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const bool twin = mode & 1;
    const bool keyOnlyLines = mode & 2;
    const bool globals = mode & 4;
    const bool raw = mode & 8;

    // The line scrambler on the raw bytes, as one line.
    const int lineNumber = static_cast<int>(size % 1000);
    Check(ConfigFile::DecryptLine(ConfigFile::EncryptLine(bytes, lineNumber), lineNumber) == bytes,
          "unscrambling does not restore the line");
    ConfigFile::DecryptLine(bytes, lineNumber);

    ConfigFile::TurnEncryption(false);
    if (globals && !ConfigFile::_globalCfg) {
        std::remove("cfg/globals.cfge");
        WriteBytes("cfg/globals.cfg", "[Defines]\nA=1\nB=<A><A>\nS=<S>x\nR=[1,9]\n[globals]\ng=<B>\n");
        ConfigFile::LoadGlobals();
    } else if (!globals && ConfigFile::_globalCfg) {
        ConfigFile::DeleteGlobalConfigs();
    }

    ConfigFile::TurnEncryption(twin);
    std::remove("fuzz.cfg");
    std::remove("fuzz.cfge");
    std::remove("back.cfg");
    std::remove("back.cfge");
    WriteBytes(twin ? "fuzz.cfge" : "fuzz.cfg", bytes);

    ConfigFile file("fuzz.cfg", false, false, false, true, keyOnlyLines, raw);
    file.AllowFlushes(false);
    int lookups = 0;
    for (const auto& entry : file.Entries()) {
        if (++lookups > 64)
            break;
        const std::string& full = entry.first;
        const size_t slash = full.find('/');
        const std::string section = full.substr(0, slash);
        const std::string key = full.substr(slash + 1);
        file.Value(section, key);
        file.ValueAsColor(section, key, Color());
        file.ValueAsPoint(section, key, FrPoint());
        file.DefinedValue(key);
    }

    // Key-only lines may end in blanks that the reader cuts from keys of
    // "key=value" lines once globals.cfg is loaded; only that mix changes on
    // a round trip. A section name holding "/" cannot always be written (the
    // writer refuses what would read back differently).
    if (!(keyOnlyLines && globals && !raw)) {
        bool sectionWithSlash = false;
        ConfigFile::EntryMap accepted;
        {
            ConfigFile back("back.cfg", false, false, false, true, false, raw);
            for (const auto& entry : file.Entries()) {
                const size_t slash = entry.first.find('/');
                sectionWithSlash = sectionWithSlash || entry.first.find('/', slash + 1) != std::string::npos;
                back.Write(entry.first.substr(0, slash), entry.first.substr(slash + 1), entry.second.Text());
            }
            Check(sectionWithSlash || back.Entries().size() == file.Entries().size(),
                  "an entry read could not be written");
            Check(back.Flush(), "flush failed");
            accepted = back.Entries();
        }
        ConfigFile again("back.cfg", false, false, false, true, false, raw);
        again.AllowFlushes(false);
        Check(again.Entries().size() == accepted.size(), "write and read back changed the entry count");
        auto a = again.Entries().begin();
        for (const auto& entry : accepted) {
            Check(a->first == entry.first && a->second.Text() == entry.second.Text(),
                  "write and read back changed an entry");
            ++a;
        }
    }
    ConfigFile::TurnEncryption(false);
}

} // namespace fuzzconfig
