#pragma once
// TheCreditsConfigFile: the layout of the credits dialog, cfg/dcredits.cfg,
// read with the same keys as the high-score layout (the back picture keeps
// its alpha channel), and its [credits] numLines and Pos, which are kept
// but not used.
//
// The base file is scores.cfg in the working directory, opened from its
// scrambled twin only and never written: nothing is looked up in it.
//
// Ownership: the reader owns its layout (fonts, pictures, skin); a credits
// dialog built on the skin must be gone before the reader is.

#include "foundation/ConfigFile.h"
#include "foundation/FrPoint.h"

class DialogAttributes;
class Framework;
class HighScoresLayout;

class TheCreditsConfigFile : public ConfigFile {
public:
    // app gives the skin's pixel format; null takes the screen's.
    explicit TheCreditsConfigFile(Framework* app);
    ~TheCreditsConfigFile() override;

    HighScoresLayout& GetLayout() const { return *_layout; }
    DialogAttributes* GetSkin() const;
    int GetNumLines() const { return _numLines; }
    const FrPoint& GetPos() const { return _pos; }

private:
    HighScoresLayout* _layout; // owned
    int _numLines = 0;
    FrPoint _pos;
};
