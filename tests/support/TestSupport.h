#pragma once
// Helpers shared by the tests: a temporary user folder, the resources folder
// that the build assembles, and a folder for images that tests write so that
// a person can look at what the code draws.

#include <string>

namespace testsupport {

// Points HOME and XDG_DATA_HOME at a fresh temporary folder for the lifetime
// of the object, and removes the folder afterwards. Tests never touch the
// real user folder.
class TempUserFolder {
public:
    TempUserFolder();
    ~TempUserFolder();
    TempUserFolder(const TempUserFolder&) = delete;
    TempUserFolder& operator=(const TempUserFolder&) = delete;

    // The temporary root (what HOME points at), without a final "/".
    const std::string& Root() const { return _root; }

private:
    std::string _root;
    std::string _oldHome;
    std::string _oldXdg;
    bool _hadHome = false;
    bool _hadXdg = false;
};

// A fresh empty temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& Path() const { return _path; }
    std::string File(const std::string& name) const { return _path + "/" + name; }

private:
    std::string _path;
};

// Changes the working directory for the lifetime of the object.
class ScopedChdir {
public:
    explicit ScopedChdir(const std::string& dir);
    ~ScopedChdir();
    ScopedChdir(const ScopedChdir&) = delete;
    ScopedChdir& operator=(const ScopedChdir&) = delete;

private:
    std::string _old;
};

// The resources folder that the build assembled (cfg/, images/, fonts/, ...).
std::string ResourcesDir();

// A folder in the build tree for pictures written by tests; created on demand.
std::string OutputDir();

// Whole-file helpers for fixtures.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);

} // namespace testsupport
