#pragma once
// What media asks of a layer above it when a picture's name is a URI rather
// than a file: whether the name is one it serves, and the picture itself.
// The framework object implements it and registers itself with MediaHooks at
// start-up, so that media never includes the application.

#include <SDL.h>

#include <string>

class UriImageSource {
public:
    virtual ~UriImageSource() = default;
    virtual bool IsValidForLoadURI(const std::string& name) = 0;
    // A new 32-bit surface that the caller owns; null when the name serves none.
    virtual SDL_Surface* LoadURIAsSDLSurface(const std::string& name) = 0;
};
