// Cold start to the first pushed frame (the way down is not timed): the
// framework object, its start-up
// (settings, fonts, the display, sound) with every picture of the resources
// folder decoded through the image loader and one frame rendered, next to a
// minimal program that starts SDL, decodes the same pictures with SDL_image,
// opens the same fonts with SDL_ttf and pushes the screen once. Both run in
// the build's resources folder with the dummy drivers and a scratch user
// folder; the program ends by printing the ratio.

#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <dirent.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Framework.h"
#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"
#include "media/Canvas.h"
#include "scene/AnimationManager.h"
#include "BenchRatio.h"

namespace {

// The pictures and fonts both sides open, found once in the resources folder.
struct StartFiles {
    std::vector<std::string> pictures;
    std::vector<std::pair<std::string, int>> fonts;
};

const StartFiles& Files()
{
    static StartFiles files = [] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        char pattern[] = "/tmp/startbenchXXXXXX";
        if (const char* home = mkdtemp(pattern)) {
            setenv("HOME", home, 1);
            setenv("XDG_DATA_HOME", (std::string(home) + "/share").c_str(), 1);
        }
        StartFiles found;
        if (chdir(ZELMORA_RESOURCES_DIR) != 0)
            return found;
        if (DIR* dir = opendir("images")) {
            while (const dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0)
                    found.pictures.push_back("images/" + name);
            }
            closedir(dir);
        }
        ConfigFile fonts("cfg/fonts.cfg");
        fonts.AllowFlushes(false);
        found.fonts.emplace_back(fonts.Value("font", "name", "").Text(),
                                 MultiType::ToInt(double(fonts.Value("font", "size", 16.0))));
        for (const std::string& key : fonts.GetKeysInSection("registeredfonts")) {
            const std::string section = fonts.Value("registeredfonts", key, "").Text();
            found.fonts.emplace_back(fonts.Value(section, "font", "").Text(),
                                     MultiType::ToInt(double(fonts.Value(section, "fontsize", 16.0))));
        }
        return found;
    }();
    return files;
}

void BM_FrameworkStartToFirstFrame(benchmark::State& state)
{
    const StartFiles& files = Files();
    if (files.pictures.empty()) {
        state.SkipWithError("no resources folder");
        return;
    }
    for (auto _ : state) {
        auto app = std::make_unique<Framework>();
        if (!app->OnInit(0, nullptr)) {
            state.SkipWithError("the framework did not start");
            return;
        }
        std::vector<std::unique_ptr<Canvas>> pictures;
        for (const std::string& path : files.pictures)
            pictures.emplace_back(new Canvas(path, Canvas::Format32Alpha()));
        app->GetAnimationManager()->Render();
        // The way down is not part of the start.
        state.PauseTiming();
        pictures.clear();
        app.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FrameworkStartToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_MinimalStartToFirstFrame(benchmark::State& state)
{
    const StartFiles& files = Files();
    if (files.pictures.empty()) {
        state.SkipWithError("no resources folder");
        return;
    }
    for (auto _ : state) {
        SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
        SDL_Surface* screen = SDL_SetVideoMode(800, 600, 32, SDL_SWSURFACE);
        TTF_Init();
        std::vector<SDL_Surface*> pictures;
        for (const std::string& path : files.pictures)
            pictures.push_back(IMG_Load(path.c_str()));
        std::vector<TTF_Font*> fonts;
        for (const auto& font : files.fonts)
            fonts.push_back(TTF_OpenFont(font.first.c_str(), font.second));
        SDL_UpdateRect(screen, 0, 0, 0, 0);
        state.PauseTiming();
        for (TTF_Font* font : fonts)
            if (font)
                TTF_CloseFont(font);
        for (SDL_Surface* picture : pictures)
            SDL_FreeSurface(picture);
        TTF_Quit();
        SDL_Quit();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MinimalStartToFirstFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A cold start runs on fresh memory. glibc raises its mapping threshold
    // as large blocks are freed, so whichever side runs later would find its
    // pictures' memory already paged in and the ratio would follow the order
    // of the runs: both sides get the default threshold, fixed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    return benchratio::Main(argc, argv,
                            {{"framework start / minimal start", "BM_FrameworkStartToFirstFrame",
                              "BM_MinimalStartToFirstFrame"}});
}
