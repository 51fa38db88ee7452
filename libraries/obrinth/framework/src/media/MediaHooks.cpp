/*
 * Keeps two process-wide settings in static members behind plain getters and setters; shadows
 * start allowed and the URI source starts null.
 */
#include "media/MediaHooks.h"

UriImageSource* MediaHooks::_uriSource = nullptr;
bool MediaHooks::_dropShadows = true;

void MediaHooks::SetUriImageSource(UriImageSource* source)
{
    _uriSource = source;
}

UriImageSource* MediaHooks::GetUriImageSource()
{
    return _uriSource;
}

void MediaHooks::AllowDropShadows(bool allow)
{
    _dropShadows = allow;
}

bool MediaHooks::DropShadowsAllowed()
{
    return _dropShadows;
}
