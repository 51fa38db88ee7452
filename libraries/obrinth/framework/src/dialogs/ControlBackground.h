#pragma once
// ControlBackground: the look of a configuration-built dialog
// ("background"): its picture (whole, or a sheet of frame tiles), fill
// colour, header and footer bands, drop shadow and fade times. It makes no
// item; adding it sets the dialog's drop shadow and fades.
//
// Ownership: the picture is the control's.

#include "dialogs/Control.h"
#include "foundation/Color.h"
#include "foundation/FrPoint.h"

class ControlBackground : public Control {
public:
    ControlBackground();
    ~ControlBackground() override;

    void AddTo(CastMemberDialog* dialog) override;
    int GetH() override;
    int GetW() override;
    bool Load(ConfigFile* cfg, const std::string& section) override;

    Image* GetImage() const { return _image; }
    int GetTileRows() const { return _tileRows; }
    int GetTileCols() const { return _tileCols; }
    int GetHeaderHeight() const { return _headerHeight; }
    int GetFooterHeight() const { return _footerHeight; }
    int GetFadeInTime() const { return _fadeInTime; }
    int GetFadeOutTime() const { return _fadeOutTime; }
    const Color& GetFillColor() const { return _fillColor; }
    FrPoint GetShadow() const { return _shadow; }

private:
    Image* _image; // owned
    int _dimAlpha;
    int _headerHeight;
    int _footerHeight;
    int _fadeTime;
    int _fadeInTime;
    int _fadeOutTime;
    FrPoint _shadow;
    Color _shadowColor;
    int _tileRows;
    int _tileCols;
    Color _fillColor;
};
