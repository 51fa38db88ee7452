// libFuzzer target: the image loader (format sniffing, header checks, the
// PNG chunk walk, SDL_image, the JPEG 2000 header walk and OpenJPEG) on
// arbitrary bytes. Run from a scratch folder, for instance:
//   mkdir -p /tmp/imgfuzz && cd /tmp/imgfuzz &&
//   <build>/tests/fuzz/ImageLoadFuzz -timeout=5 -rss_limit_mb=1024 <source>/tests/fuzz/corpus/image
// Inputs that crash, hang or balloon go into the corpus folder (as "refuse-*"
// when the loader must refuse them); ImageFuzzCorpusTest replays it in every
// normal build.

#include "fuzz/ImageLoadFuzzBody.h"

#include "foundation/Debug.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Debug::_AllowDebugDotText = false;
    SDL_Init(SDL_INIT_NOPARACHUTE);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzimage::RunOnce(data, size);
    return 0;
}
