#pragma once
// J2KHelperLoadAsSDLSurface: loads a search-scene picture named
// "j2k://<path>[?query]" into a new surface. The query takes no part; the
// file is read through its scrambled twin when there is one (the first load
// of a plain file writes the twin beside it, crash-safely, so parallel loads
// never see half a twin) and decoded by the platform's JPEG 2000 decoder, a
// large picture by a few threads. Any thread; loading threads decode side by
// side.
//
// Returns a surface the caller owns, or null when the file is missing, empty
// or cannot be decoded; the caller then shows the missing-file picture.

#include <SDL.h>

#include <string>

SDL_Surface* J2KHelperLoadAsSDLSurface(const std::string& name);
