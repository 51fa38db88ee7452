// The video mode and the primary animation manager; leaving full screen and
// hiding the application.
#include "app/Framework.h"

#include <SDL_video.h>

#include <cstdio>
#include <string>

#include "scene/AnimationManager.h"
#include "media/Canvas.h"
#include "sprites/CastMemberCursor.h"
#include "platform/Platform.h"
#include "foundation/Rectangle.h"
#include "media/SDL_VideoWrapper.h"

// Returns null when no screen surface could be made, so the caller must check. The screen size is
// given to Rectangle before the mode is set.
AnimationManager* Framework::CreateAnimationManager(bool fullScreen)
{
    // Before any mode is set, SDL reports the best available pixel format here; the second query
    // further down describes the mode actually in use.
    const SDL_VideoInfo* info = SDL_GetVideoInfo();
    if (info) {
        DebugOut("Hardware Surfaces available:", int(info->hw_available));
        DebugOut("Video memory available:", int(info->video_mem));
        DebugOut("Best supported Display Mode: BitsPP:", info->vfmt ? int(info->vfmt->BitsPerPixel) : 0);
    }
    DebugOut("Session ID", _sessionId);

    const Uint32 flags = fullScreen ? SDL_FULLSCREEN : 0;
    Rectangle::SetScreenWH(GetAppWidth(), GetAppHeight());
    SDL_Surface* surface =
        SDL_VideoWrapper::SDL_SetVideoModeWrapper(fullScreen, GetAppWidth(), GetAppHeight(), 32, flags);
    // Canvas takes its default format from the surface SDL returned, so this is repeated after
    // each successful mode change.
    if (surface)
        Canvas::SetDefaultPixelFormat(surface->format);
    // The value is compared as a depth in bits. The 16-bit mode replaces the 32-bit one just set;
    // if it fails, surface becomes null and the method gives up, although the first call may have
    // succeeded.
    if (GetAppBytesPerPixel() == 16) {
        // SDL frees the old screen surface itself when the mode is set again.
        surface =
            SDL_VideoWrapper::SDL_SetVideoModeWrapper(fullScreen, GetAppWidth(), GetAppHeight(), 16, flags);
        if (surface)
            Canvas::SetDefaultPixelFormat(surface->format);
    }
    if (SDL_VideoWrapper::IsWideScreen() && _cursor) {
        SDL_Rect limit = {0, 0, Uint16(GetAppWidth()), Uint16(GetAppHeight())};
        _cursor->SetCursorRect(&limit);
    }

    if (!surface) {
        DebugOut(0, "Could not create primary Video Surface.");
        // Said where a player starting the game from a terminal sees it too.
        const std::string advice = Application::VideoStartAdvice();
        DebugVar2(0, "%s", advice.c_str());
        std::fprintf(stderr, "Could not create primary Video Surface. %s\n", advice.c_str());
        DebugFlush();
        return nullptr;
    }

    info = SDL_GetVideoInfo();
    if (info)
        DebugOut("Video memory available after screen surface created:", int(info->video_mem));
    DebugOut("fullScreen set:", (surface->flags & SDL_FULLSCREEN) ? 1 : 0);
    DebugOut("doublebuf set:", (surface->flags & SDL_DOUBLEBUF) ? 1 : 0);
    DebugOut("hwsurface set:", (surface->flags & SDL_HWSURFACE) ? 1 : 0);
    const SDL_PixelFormat* f = surface->format;
    DebugOut("Display format: BitsPerPixel:", int(f->BitsPerPixel));
    DebugOut("Display format: Rmask:", int(f->Rmask));
    DebugOut("Display format: Gmask:", int(f->Gmask));
    DebugOut("Display format: Bmask:", int(f->Bmask));
    DebugOut("Display format: Amask:", int(f->Amask));
    DebugOut("Display format: Rloss:", int(f->Rloss));
    DebugOut("Display format: Gloss:", int(f->Gloss));
    DebugOut("Display format: Bloss:", int(f->Bloss));
    DebugOut("Display format: Aloss:", int(f->Aloss));
    DebugOut("Display format: Rshift:", int(f->Rshift));
    DebugOut("Display format: Gshift:", int(f->Gshift));
    DebugOut("Display format: Bshift:", int(f->Bshift));
    DebugOut("Display format: Ashift:", int(f->Ashift));
    DebugFlush();
    // Full screen is read from the surface's flags, not from the argument, so the manager starts
    // with the mode SDL really gave.
    return new AnimationManager(this, surface, (surface->flags & SDL_FULLSCREEN) != 0, true);
}

// Does nothing unless the primary manager is in full screen. The switch to a window is requested
// and carried out before the application is hidden, and the manager is marked as only temporarily
// windowed.
void GotoTempWindowedMode()
{
    Framework* app = Framework::GetApp();
    AnimationManager* primary = app ? app->GetAnimationManager() : nullptr;
    if (!primary || !primary->IsFullScreen())
        return;
    primary->SetScreenMode(false);
    primary->SetScreenModeNow();
    primary->SetTempWindowed(true);
    platform::HideApplication();
}

void HideApplication()
{
    Framework* app = Framework::GetApp();
    AnimationManager* primary = app ? app->GetAnimationManager() : nullptr;
    if (!primary)
        return;
    // GotoTempWindowedMode ends by hiding the application itself, so each branch hides it once.
    if (primary->IsFullScreen())
        GotoTempWindowedMode();
    else
        platform::HideApplication();
}

// Acts only in full screen, where it leaves that mode and hides the application; in a window
// nothing happens.
void NextApplication()
{
    Framework* app = Framework::GetApp();
    AnimationManager* primary = app ? app->GetAnimationManager() : nullptr;
    if (primary && primary->IsFullScreen())
        GotoTempWindowedMode();
}
