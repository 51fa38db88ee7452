#pragma once
// CastMemberDialogResizable: the dialog that lays itself out from a dialog
// configuration file. Init reads the dialog-level keys (first the "dialog"
// section, normally in the parent file cfg/skin.cfg, then the dialog's own
// section), builds the controls, measures an optional text block, works out
// the size from the text, the button row, the items and the margins raised
// to whole tiles of the frame picture, composes the background once into a
// picture of its own, places the text block, pins the items and draws the
// combined controls into the background. Showing, input, closing and
// painting are the image dialog's.
//
// Ownership: the composed background picture and the centre-piece
// animation are the dialog's; the dialog font is released with
// ConfigFile::SafeFontDelete. Text-block items are dialog items.
//
// Bodies: CastMemberDialogResizable.cpp; when the centre piece next steps,
// for the idle frame loop, in CastMemberDialogDue.cpp.

#include <list>
#include <vector>
#include <string>

#include "dialogs/CastMemberDialogImage.h"
#include "dialogs/ControlAnimation.h"
#include "foundation/Color.h"
#include "foundation/FrPoint.h"

class CastMemberDialogResizable : public CastMemberDialogImage {
public:
    CastMemberDialogResizable(ConfigFile* cfg, Cast* scene, int id, DialogAttributes* skin,
                              DialogListener* listener, int centrePieceY = 0, bool withCentrePiece = false);
    ~CastMemberDialogResizable() override;

    int GetClassMemberType() override;
    // The height of the composed background once there is one.
    int GetH() override;
    void Animate(unsigned int now) override;
    unsigned int NextDueTime(unsigned int now) override;
    // The animation on the top edge (with no picture when the dialog has none).
    const ControlAnimation& GetCentrePiece() const { return theTopImageAnim; }
    // Also restarts the animation controls, unless outside presses close it.
    void MouseDownOutsideOfDialog() override;

    virtual FrPoint GetCfgPos();
    // An empty hook for derived dialogs.
    virtual void HandleButtonClicked(int itemId, int how);
    // The whole layout; derived dialogs that override it call it too.
    virtual void Init(ConfigFile* cfg, const std::string& section);
    using CastMemberDialogImage::Init;
    virtual void SetHTMLText(const std::string& html, const std::string& link, Color colour, FrPoint pos,
                             Font* font, Font* headerFont);
    virtual void SetInactive(int id, bool inactive);
    virtual DialogItem* GetTextItem(int i);
    // Makes the text block's items; the y below the last line.
    virtual int AddTextBlock(int x, int y, int width);
    virtual void CalculateButtonDims(int& w, int& h);
    virtual void CalculateDialogDims(int& w, int& h, int& textTop, int& buttonTop, int headerHeight,
                                     int footerHeight);
    virtual void CalculateTextDims(int& w, int& h, int shortestFullLine);
    virtual int GetHeaderHeight();
    virtual void LoadConfigOptions(ConfigFile* cfg, const std::string& section);
    virtual void PaintBackground(Canvas* canvas, int w, int h, int headerHeight, int footerHeight);
    virtual void PaintEdges(Canvas* canvas, int w, int h, int headerHeight, int footerHeight);
    virtual void PaintCorners(Canvas* canvas, int w, int h, int headerHeight, int footerHeight);
    // Draws the combined controls (and, with textcombine, the text block)
    // into the background and removes them.
    virtual void PaintExtras(Canvas* canvas);
    // An empty hook, called once by Init after the text block is made.
    virtual void RepositionControls(int buttonTop, int width);
    virtual bool UsesTiles();
    virtual void RemoveElementFromTextItems(DialogItem* item);

    // ---- what tests and derived dialogs read ----
    const std::string& GetText() const { return _text; }
    void SetText(const std::string& text) { _text = text; }
    int GetMarginLeft() const { return _marginLeft; }
    int GetMarginRight() const { return _marginRight; }
    int GetMarginTop() const { return _marginTop; }
    int GetMarginBottom() const { return _marginBottom; }
    int GetHPad() const { return _hPad; }
    int GetVPad() const { return _vPad; }
    int GetTextW() const { return _textW; }
    int GetTextH() const { return _textH; }
    int GetMaxLines() const { return _maxLines; }
    int GetTextItemCount() const { return int(_textItems.size()); }
    Font* GetDialogFont() const { return _font; }
    Image* GetComposedBackground() const { return _ownedBackImage; }

protected:
    // Also the steps of its animation controls and of the centre piece.
    unsigned int OwnDueTime(unsigned int now) override;

    // The animation controls among the controls, in their order.
    const std::vector<ControlAnimation*>& Animations();

    // The font of the text block: the dialog font, else the framework's plain one.
    Font* TextBlockFont() const;
    // Blits tile (col, row) of the background control's picture at (x, y).
    virtual void PaintTile(Canvas* canvas, int col, int row, int x, int y);

    std::list<DialogItem*> _textItems; // not owned; the dialog's items
    std::string _section;
    std::string _controlsSection;
    FrPoint _cfgPos;
    std::string _text;
    Image* _ownedBackImage; // owned, with its canvas
    int _textW;
    int _textH;
    ControlAnimation theTopImageAnim;
    int _orientation;
    int _buttonSpaceBetween;
    Font* _font; // released with ConfigFile::SafeFontDelete
    Color _fontColor;
    int _vPad;
    int _justify;
    int _textCombine;
    int _margin;
    int _marginLeft;
    int _marginRight;
    int _marginTop;
    int _marginBottom;
    int _maxLines;
    FrPoint _minSize;
    int _shortestFullLine;
    int _xOffset;
    int _hPad;
    int _shadowDepth;
    Color _shadowCol;
    FrPoint _textOffset;
    bool _withCentrePiece;
    bool _verbose;                              // made while the verbose switch was on
    std::vector<ControlAnimation*> _animations; // not owned; of _controls as it was at _animationsAt
    unsigned int _animationsAt = 0;
    bool _animationsKnown = false;
};
