#pragma once
// A resources folder of the test's own: the build's assembled folder seen
// through links (its folders made afresh, each file a link to the build's),
// into which a test writes files of its own or links folders under other
// names, never touching the build's. The search tests' locations that come
// and go beside it are left out. Removed with the object.

#include <string>

#include "TestSupport.h"

namespace testsupport {

class TemporaryResources {
public:
    TemporaryResources();
    TemporaryResources(const TemporaryResources&) = delete;
    TemporaryResources& operator=(const TemporaryResources&) = delete;

    const std::string& Path() const { return _dir.Path(); }
    std::string File(const std::string& name) const { return _dir.File(name); }
    // The file (a path under the folder) holds the text from now on; its
    // scrambled twin goes, so that the game makes it again from the text.
    void Write(const std::string& file, const std::string& text);
    // The path (under the folder) is a link to another path of it.
    void Link(const std::string& path, const std::string& target);

private:
    TempDir _dir;
};

} // namespace testsupport
