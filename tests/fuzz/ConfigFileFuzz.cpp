// libFuzzer target: the configuration reader and the twin unscrambler on
// arbitrary bytes. Run from a scratch folder, for instance:
//   mkdir -p /tmp/cfgfuzz && cd /tmp/cfgfuzz &&
//   <build>/tests/fuzz/ConfigFileFuzz <source>/tests/fuzz/corpus/config
// New crashes found go into the corpus folder, whose files the test
// ConfigFileFuzzCorpusTest replays in every normal build.

#include <sys/stat.h>

#include "fuzz/ConfigFileFuzzBody.h"
#include "foundation/File.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    mkdir("cfg", 0755);
    Debug::_AllowDebugDotText = false;
    // Thousands of inputs a second: no sync of every file written.
    File::SetDurableWrites(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzconfig::RunOnce(data, size);
    return 0;
}
