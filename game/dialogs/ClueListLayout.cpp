// The one reader of the clue panel's settings (see ClueListLayout.h).
#include "dialogs/ClueListLayout.h"

#include "foundation/ConfigFile.h"

namespace {

// These two names are section names in the file, while the marker below is compared with what Find
// gives back for a key.
const char* const kClueList = "ClueList";
const char* const kClueHeader = "ClueHeader";
const char* const kMissing = "DoesNotExist";

} // namespace

ClueListLayout ClueListLayout::Read(ConfigFile& file, int parts)
{
    ClueListLayout layout;
    const FrPoint origin(0, 0);
    const Color black(0, 0, 0, 255);
    auto text = [&](const char* key) {
        // Find serves only to spot the marker and record the key; the text handed back comes from
        // Value, so a missing text is noted without stopping the read.
        if (file.Find(kClueList, key).Text() == kMissing)
            layout.missingTexts.push_back(std::string("[") + kClueList + "] " + key);
        return file.Value(kClueList, key).Text();
    };
    // The parts are bits: 5 (kClueTexts and kHighlight) reads both clue texts and the highlighted
    // colour, but neither the count's place nor the click heading. Fields of a part not asked for
    // keep their initial values and add nothing to missingTexts.
    if (parts & kClueTexts) {
        layout.cluesPos1 = file.ValueAsPoint(kClueList, "CluesPos1", origin);
        layout.cluesText1 = text("CluesText1");
        layout.cluesPos2 = file.ValueAsPoint(kClueList, "CluesPos2", origin);
        layout.cluesText2 = text("CluesText2");
    }
    if (parts & kClickClues) {
        layout.clickCluesPos = file.ValueAsPoint(kClueList, "ClickCluesPos", origin);
        layout.clickCluesText = text("ClickCluesText");
    }
    layout.cluesRemainingPos = file.ValueAsPoint(kClueList, "CluesRemainingPos", origin);
    layout.cluesRemainingText = text("CluesRemainingText");
    if (parts & kRemainingCount)
        layout.cluesRemainingNumPos = file.ValueAsPoint(kClueList, "CluesRemainingNumPos", origin);
    layout.textColor = file.ValueAsColor(kClueList, "TextColor", black);
    layout.headerColor = file.ValueAsColor(kClueHeader, "TextColor", black);
    if (parts & kHighlight)
        layout.headerColorHighlighted = file.ValueAsColor(kClueHeader, "TextColorHighlighted", black);
    layout.headerFont = file.GetFont(kClueHeader);
    return layout;
}
