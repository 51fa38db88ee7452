// DialogLayoutGroups: reading the text, input and label groups.

#include "dialogs/DialogLayoutGroups.h"

#include "foundation/ConfigFile.h"
#include "foundation/MultiType.h"

namespace {

// Fills small layout structures from one section of a configuration, so that several form dialogs
// can share the same reading rules. Positions and sizes fall back to zero and colours to black
// with alpha 255, while whole numbers pass through a helper that hands the converter a marker text
// when the key is missing.
int Required(ConfigFile& cfg, const std::string& section, const std::string& key)
{
    return MultiType::ToInt(cfg.Value(section, key, "NoDefault"));
}

} // namespace

void DialogTextGroup::Read(ConfigFile& cfg, const std::string& section)
{
    pos = cfg.ValueAsPoint(section, "pos", FrPoint(0, 0));
    dim = cfg.ValueAsDimension(section, "dim", Dimension(0, 0));
    justify = Required(cfg, section, "justify");
    // The old pointer is overwritten, not released, so a reader that fills the same group twice
    // must release the first font before the second read.
    font = cfg.GetFont(section);
    colour = cfg.ValueAsColor(section, "col", Color(0, 0, 0, 255));
    shadowDepth = Required(cfg, section, "shadowdepth");
    shadowColour = cfg.ValueAsColor(section, "shadowcol", Color(0, 0, 0, 255));
}

void DialogInputGroup::Read(ConfigFile& cfg, const std::string& section)
{
    pos = cfg.ValueAsPoint(section, "pos", FrPoint(0, 0));
    dim = cfg.ValueAsDimension(section, "dim", Dimension(0, 0));
    limit = Required(cfg, section, "limit");
    font = cfg.GetFont(section);
    colour = cfg.ValueAsColor(section, "col", Color(0, 0, 0, 255));
    backColour = cfg.ValueAsColor(section, "backcol", Color(0, 0, 0, 255));
}

void DialogLabelGroup::Read(ConfigFile& cfg, const std::string& section)
{
    pos = cfg.ValueAsPoint(section, "pos", FrPoint(0, 0));
    width = Required(cfg, section, "width");
    font = cfg.GetFont(section);
    colour = cfg.ValueAsColor(section, "col", Color(0, 0, 0, 255));
    shadowColour = cfg.ValueAsColor(section, "shadowcol", Color(0, 0, 0, 255));
}
