// TheCreditsConfigFile: reading cfg/dcredits.cfg.

#include "dialogs/TheCreditsConfigFile.h"

#include "app/Framework.h"
#include "dialogs/HighScoresLayout.h"
#include "foundation/MultiType.h"

namespace {

// Loads the credits layout once, at construction, and keeps the resulting fonts, pictures and skin
// for as long as the reader lives.
const char* const kLayoutPath = "cfg/dcredits.cfg";

} // namespace

TheCreditsConfigFile::TheCreditsConfigFile(Framework* app)
    : ConfigFile("scores.cfg", ScrambledUserFile()), _layout(nullptr)
{
    _classLabel = "TheCreditsConfigFile";
    SetName("TheCreditsConfigFile");
    AllowFlushes(false);
    ConfigFile layout(kLayoutPath);
    layout.AllowFlushes(false);
    _layout = new HighScoresLayout(layout, true, app ? app->GetSWPixelFormat() : nullptr);
    // The layout file is a local that ends with this constructor, so both values are copied into
    // members now.
    _numLines = MultiType::ToInt(layout.Value("credits", "numLines", "NoDefault"));
    _pos = layout.ValueAsPoint("credits", "Pos", FrPoint(0, 0));
}

TheCreditsConfigFile::~TheCreditsConfigFile()
{
    // The skin handed out by GetSkin goes with the layout.
    delete _layout;
}

DialogAttributes* TheCreditsConfigFile::GetSkin() const
{
    return _layout->GetSkin();
}
