#pragma once
// The switches media reads that layers above it set: the source of pictures
// named by URI (the framework object registers itself at start-up) and the
// drop-shadow switch (the application's settings turn it off). Both are
// process-wide, as the settings they mirror are.

class UriImageSource;

class MediaHooks {
public:
    // The source of URI pictures; null (the default) serves none.
    static void SetUriImageSource(UriImageSource* source);
    static UriImageSource* GetUriImageSource();

    static void AllowDropShadows(bool allow);
    static bool DropShadowsAllowed();

private:
    static UriImageSource* _uriSource; // not owned; the framework object unregisters itself before it goes
    static bool _dropShadows;
};
