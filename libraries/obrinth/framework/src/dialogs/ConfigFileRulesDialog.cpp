// ConfigFileRulesDialog: reading cfg/drules.cfg.

#include "dialogs/ConfigFileRulesDialog.h"

#include "foundation/MultiType.h"
#include "media/Image.h"

// Reads the look of the title and text, the picture strip and the buttons, then one title and one
// rule text per page. The page count from [background] drives the closing loop. The number and
// image fields have no initialisers in the class, so this constructor must set each of them.
ConfigFileRulesDialog::ConfigFileRulesDialog(const std::string& path, ConfigFile* parent, bool yield)
    : ConfigFile(path, parent, yield)
{
    SetName("ConfigFileRulesDialog");
    _pages = Int("background", "pages", "NoDefault");
    // Must be read before the image, which takes it as an argument.
    _rulesPerPixel = Int("background", "rulesperpixel", "0") != 0;
    // Loaded as one plain image of 1 by 1 cells, not split by page at this point.
    _rulesImage = SmartNewImage("background", "rulesimgname", "rulesimgs", _rulesPerPixel, 1, 1);
    _rulesImagePos = ValueAsPoint("background", "rulesimgspos", FrPoint(0, 0));
    _doneButton.Load(this, "donebutton");
    _nextButton.Load(this, "nextbutton");
    _prevButton.Load(this, "prevbutton");
    _titleFont = GetFont("title");
    _titleColor = ValueAsColor("title", "col", Color(0, 0, 0, 255));
    _titlePos = ValueAsPoint("title", "pos", FrPoint(0, 0));
    _titleWidth = Int("title", "width", "NoDefault");
    _titleJustify = Int("title", "justify", "0");
    _titleShadowColor = ValueAsColor("title", "textshadowcol", Color(0, 0, 0, 255));
    _titleShadowDepth = Int("title", "textshadowdepth", "1");
    _textFont = GetFont("text");
    _textColor = ValueAsColor("text", "col", Color(0, 0, 0, 255));
    _textPos = ValueAsPoint("text", "pos", FrPoint(0, 0));
    _textDim = ValueAsDimension("text", "dim", Dimension(0, 0));
    _textJustify = Int("text", "justify", "0");
    _textShadowColor = ValueAsColor("text", "textshadowcol", Color(0, 0, 0, 255));
    _textShadowDepth = Int("text", "textshadowdepth", "1");
    // Section numbers start at 1 but the vectors at 0: with 3 pages, [page1] to [page3] fill
    // indexes 0 to 2. A count of zero or less leaves both vectors empty.
    for (int page = 1; page <= _pages; ++page) {
        const std::string section = "page" + std::to_string(page);
        // Both vectors grow once per pass, so the same index gives the title and the rule of one
        // page.
        _titles.push_back(std::string(Value(section, "title", "NoDefault")));
        _rules.push_back(std::string(Value(section, "rule", "NoDefault")));
    }
}

// The button controls are members and are destroyed after this body, so only the strip and the two
// fonts are released by hand.
ConfigFileRulesDialog::~ConfigFileRulesDialog()
{
    delete _rulesImage;
    SafeFontDelete(_titleFont);
    SafeFontDelete(_textFont);
}

int ConfigFileRulesDialog::Int(const std::string& section, const std::string& key, const std::string& def)
{
    return MultiType::ToInt(Value(section, key, def));
}
