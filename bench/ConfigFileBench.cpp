// Configuration files: reading a 2,000-line file plain and through its
// scrambled twin, and lookups that go through substitutions (defined names,
// random ranges, strings-file references) and down the chain.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/ConfigFile.h"
#include "foundation/Debug.h"

namespace {

// A scratch working folder holding cfg/globals.cfg, cfg/strings.cfg and a
// 2,000-line cfg/big.cfg (with its twin cfg/big.cfge).
class Scratch {
public:
    Scratch()
    {
        char pattern[] = "/tmp/zelmora-bench-XXXXXX";
        // mkdtemp rewrites pattern in place, so it then holds the new folder's path; on failure
        // the current folder is used instead.
        _dir = mkdtemp(pattern) ? pattern : ".";
        // The process stays in this folder, and the relative cfg/ paths here and in the benchmarks
        // depend on that.
        if (chdir(_dir.c_str()) != 0)
            std::abort();
        mkdir("cfg", 0755);
        Write("cfg/globals.cfg", "[Defines]\nSPEED=5\nWIDTH=<SPEED>0\n[globals]\nshadow=2,2\n");
        Write("cfg/strings.cfg", "[text]\ntitle=Zelmora Cases\nok=OK\n");
        std::string big = "# a generated layout\n";
        // Starts at 1 for the comment line above. A full section adds 20 lines, so sections 0 to
        // 98 reach 1,981, and section99 stops after its header and 18 keys at exactly 2,000.
        int lines = 1;
        for (int section = 0; lines < 2000; section++) {
            big += "[section" + std::to_string(section) + "]\n";
            lines++;
            for (int k = 0; k < 19 && lines < 2000; k++, lines++)
                big += "key" + std::to_string(k) + " = value " + std::to_string(section * 100 + k) +
                       ",<SPEED>\n";
        }
        Write("cfg/big.cfg", big);
        // twinMaker is built for its side effect, once big.cfg is on disk. The switch is static,
        // so it is turned off again for later readers.
        ConfigFile::TurnEncryption(true);
        ConfigFile twinMaker("cfg/big.cfg");
        ConfigFile::TurnEncryption(false);
    }

private:
    static void Write(const char* path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::string _dir;
};

Scratch& Folder()
{
    // Runs on the first call, whichever benchmark makes it; later calls reuse the same folder.
    static Scratch* scratch = [] {
        Debug::_AllowDebugDotText = false;
        return new Scratch();
    }();
    return *scratch;
}

void BM_ReadPlain2000Lines(benchmark::State& state)
{
    Folder();
    ConfigFile::TurnEncryption(false);
    for (auto _ : state) {
        ConfigFile file("cfg/big.cfg");
        benchmark::DoNotOptimize(file.Entries().size());
    }
}
BENCHMARK(BM_ReadPlain2000Lines);

void BM_ReadTwin2000Lines(benchmark::State& state)
{
    Folder();
    ConfigFile::TurnEncryption(true);
    for (auto _ : state) {
        ConfigFile file("cfg/big.cfg");
        benchmark::DoNotOptimize(file.Entries().size());
    }
    ConfigFile::TurnEncryption(false);
}
BENCHMARK(BM_ReadTwin2000Lines);

void BM_100kLookupsWithSubstitutions(benchmark::State& state)
{
    Folder();
    ConfigFile::TurnEncryption(false);
    ConfigFile::LoadGlobals();
    ConfigFile parent("cfg/big.cfg");
    {
        // The enclosing braces close the stream, so the text is flushed before the file is read
        // back.
        std::ofstream out("cfg/lookups.cfg", std::ios::trunc);
        out << "[v]\ndefine=<WIDTH> px\nrange=[1,100]\nfraction=[0.5,1.5]\nstring=(title)\nplain=text\n";
    }
    // Takes the address of parent, which is declared first and so outlives it.
    ConfigFile file("cfg/lookups.cfg", &parent);
    const char* keys[] = {"define", "range", "fraction", "string", "plain"};
    for (auto _ : state) {
        for (int i = 0; i < 100000; i++) {
            // Index 9 of each ten would otherwise ask for "plain". A batch of 100,000 is thus
            // 20,000 lookups of each of the first four keys, 10,000 of "plain" and 10,000 of the
            // parent's key.
            if (i % 10 == 9)
                benchmark::DoNotOptimize(file.Value("section7", "key3")); // down the chain to the parent
            else
                benchmark::DoNotOptimize(file.Value("v", keys[i % 5]));
        }
    }
    ConfigFile::DeleteGlobalConfigs();
}
BENCHMARK(BM_100kLookupsWithSubstitutions)->Unit(benchmark::kMillisecond);

} // namespace
