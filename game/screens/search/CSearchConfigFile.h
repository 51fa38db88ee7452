#pragma once
// CSearchConfigFile: cfg/searchscreen.cfg, what a designer tunes for every
// search screen: the scene offset, the hint sparkles, the clue list and its
// headings, and the pause before play resumes after a collection. Every key
// is read once, by the constructor; the [Defines] entries (the folder of the
// location files, the image group of each location) are looked up on demand
// with Value(). Nothing is ever written back.
//
// Ownership: the two fonts are owned unless they are registered fonts
// (SafeFontDelete tells them apart). The search screen owns the reader.

#include <string>

#include "dialogs/ClueListConfigFile.h"
#include "foundation/Color.h"
#include "foundation/FrPoint.h"

class Font;

class CSearchConfigFile : public ClueListConfigFile {
public:
    static constexpr int kDefaultResumeDelay = 500;
    static constexpr int kMaxResumeDelay = 3000;

    CSearchConfigFile(const std::string& path, bool yield);
    ~CSearchConfigFile() override;

    FrPoint searchOffset;
    int sparklesCount = 0;
    int sparkleRadius = 0;
    int sparkleLifetime = 0;
    Font* clueFont = nullptr; // owned unless registered
    FrPoint basePos;
    int lineSpacing = 0;
    int clueLines = 0;
    FrPoint clickCluesPos;
    std::string clickCluesText;
    FrPoint cluesRemainingPos;
    std::string cluesRemainingText;
    FrPoint cluesRemainingNumPos;
    Color clueListColor;
    Color clueHeaderColor; // the headings' font is clueHeaderFont (see ClueListConfigFile)
    int moveUpInitialDelay = 0;
    int moveUpDeltaDelay = 0;
    int moveUpTime = 0;
    int resumeDelay = kDefaultResumeDelay; // 1..3000 ms

    // A number of the file, truncated toward zero.
    int Number(const std::string& section, const std::string& key,
               const std::string& def = "NoDefault") const;
};
