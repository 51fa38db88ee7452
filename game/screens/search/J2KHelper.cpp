#include "screens/search/J2KHelper.h"

#include <algorithm>
#include <memory>
#include <thread>

#include "foundation/Debug.h"
#include "foundation/File.h"
#include "platform/Platform.h"

namespace {

const size_t kPrefixLength = 6; // "j2k://"
// The prop loaders of a scene run side by side already; only the backdrop,
// its one large picture, would finish long after the others, so a large
// picture is shared among a few threads of the decoder's own.
const unsigned kMaxDecodeThreads = 4;

int DecodeThreads()
{
    const unsigned cores = std::thread::hardware_concurrency();
    return int(std::max(1u, std::min(cores, kMaxDecodeThreads)));
}

} // namespace

SDL_Surface* J2KHelperLoadAsSDLSurface(const std::string& name)
{
    if (name.size() <= kPrefixLength)
        return nullptr;
    std::string path = name.substr(kPrefixLength);
    const size_t query = path.find('?');
    if (query != std::string::npos)
        path.erase(query);
    unsigned char* bytes = nullptr;
    size_t length = 0;
    if (!File::LoadEncryptedFile(path, &bytes, &length)) {
        Debug::LogAs("J2KHelper", -1, "cannot read the picture %s", path.c_str());
        return nullptr;
    }
    std::unique_ptr<unsigned char[]> owned(bytes);
    if (length == 0) {
        Debug::LogAs("J2KHelper", -1, "the picture %s is empty", path.c_str());
        return nullptr;
    }
    std::string error;
    SDL_Surface* surface = platform::DecodeJpeg2000(owned.get(), length, error, DecodeThreads());
    if (!surface)
        Debug::LogAs("J2KHelper", -1, "cannot decode %s: %s", path.c_str(), error.c_str());
    return surface;
}
