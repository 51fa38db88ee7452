// The part the screens' layout readers share (see ClueListConfigFile.h).
#include "dialogs/ClueListConfigFile.h"

ClueListConfigFile::ClueListConfigFile(const std::string& path, bool yield, const char* name, int parts)
    : ConfigFile(path, yield)
{
    SetName(name);
    // Shipped data: never written back.
    AllowFlushes(false);
    clueList = ClueListLayout::Read(*this, parts);
    clueHeaderFont = clueList.headerFont;
}

ClueListConfigFile::~ClueListConfigFile()
{
    ConfigFile::SafeFontDelete(clueHeaderFont);
    clueHeaderFont = nullptr;
}
