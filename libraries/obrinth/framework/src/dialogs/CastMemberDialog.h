#pragma once
// CastMemberDialog: the base of every dialog. A dialog is itself a sprite of
// its scene: it draws its background and its items into a canvas of its own,
// attaches itself to one of the scene's two dialog slots (attached, or stacked
// over the attached one), fades in and out, closes itself when a closing
// button, the Enter or Esc key or a time-out ends it, and reports every event
// twice: first to its own DialogListener operations, then to its listener.
// Derived dialogs override those operations to react to their own items.
//
// Ownership: like every sprite, a dialog belongs to whoever created it and is
// deleted through its scene's deferred removal (Cast::SafeDelete). It owns
// its items, its standard-button records and its canvas. The skin, the
// fonts, the images given to it and the listener are never owned; the skin
// must outlive the dialog. A dialog deleted while it still sits in a slot
// empties that slot in its destructor.
//
// Bodies: CastMemberDialog.cpp (construction, skin, showing, closing, fades,
// the script), CastMemberDialogItems.cpp (the AddX family and box states),
// CastMemberDialogInput.cpp (mouse, keys, arrows, hover, tooltips, caret) and
// CastMemberDialogPaint.cpp (canvas, background, painting, drop shadow,
// scaled geometry, per-pixel hit test) and CastMemberDialogDue.cpp (when the
// dialog next changes what it shows, for the idle frame loop).

#include <list>
#include <typeinfo>
#include <string>
#include <vector>

#include "dialogs/DialogListener.h"
#include "dialogs/DialogOpacityMap.h"
#include "foundation/Color.h"
#include "foundation/Dimension.h"
#include "foundation/FrPoint.h"
#include "media/CueListener.h"
#include "sprites/DialogSprite.h"

class Canvas;
class ConfigFile;
class Control;
class DialogAttributes;
class DialogItem;
class Font;
class Image;

// One standard button that an image dialog adds when it is shown.
struct ButtonInfo {
    ButtonInfo(Image* image_, FrPoint position_, int id_, int exitCode_)
        : image(image_), position(position_), id(id_), exitCode(exitCode_)
    {}
    Image* image;     // not owned; a record without an image is skipped
    FrPoint position; // inside the dialog
    int id;
    int exitCode; // 1 also makes the Enter item, 2 the Esc item
};

class CastMemberDialog : public DialogSprite, public CueListener, public DialogListener {
public:
    typedef std::list<DialogItem*> ItemList;

    CastMemberDialog(Cast* scene, int id, DialogAttributes* attributes = nullptr,
                     DialogListener* listener = nullptr);
    ~CastMemberDialog() override;

    int GetClassMemberType() override;
    bool IsADialog() override;
    CastMemberDialog* AsDialog() override { return this; }

    // Resets the showing state (run by the constructor).
    void Init();

    // ---- skin and look ----
    // Takes the Enter and Esc items from the dialog's button controls; the
    // configuration-read controls provide them.
    virtual void SetKeyEquivalentsFromConfig();
    // One control per entry of the controls section (keys in sorted order),
    // loaded, added and kept; at least one must be a background. The number
    // of entries.
    virtual int AddControlsFromConfig(ConfigFile* cfg, const std::string& section);
    // The first background control, or null.
    virtual Control* GetBackgroundControl();
    const std::list<Control*>& GetControls() const { return _controls; }
    void SetSortControls(bool on) { _sortControls = on; }
    virtual void SetTransparency(Image* image);
    // Deletes every item, record and the canvas, and forgets every item it
    // pointed at.
    virtual void Clear();
    virtual void SetListener(DialogListener* listener);
    DialogListener* GetListener() const { return _listener; }
    virtual void SetAttributes(DialogAttributes* attributes);
    virtual void SetButtonImages(Image* ok, Image* cancel);
    virtual void SetBackImage(Image* image);
    virtual void SetOverlayImage(Image* image, int x, int y);
    virtual Color GetForeColor();
    virtual int GetFontSize();
    virtual DialogItem* GetItemByID(int id);
    virtual DialogItem* GetActiveRadioItem(int id);
    virtual int GetActiveRadioItemSubID(int id);

    // ---- showing ----
    virtual bool PreShow();
    // mode 0 no standard buttons, 2 one (OK as the Esc item), any other
    // Cancel and OK; x = y = -1 centres. True when the dialog was attached.
    virtual bool Show(int mode, int timeOut, int x, int y, bool stacked);
    using CastMember::Show;
    virtual bool ValidateText(DialogItem* item);

    // ---- the item family (CastMemberDialogItems.cpp) ----
    virtual DialogItem* AddText(const std::string& text, int x, int y, int id, const Color& colour,
                                Font* font, int justify, int justifyWidth);
    virtual DialogItem* AddText(const std::string& text, int x, int y, int id, Color& colour, Font* font);
    virtual DialogItem* AddText(const std::string& text, int x, int y);
    virtual DialogItem* AddText(const std::string& text, int x, int y, int justify, int justifyWidth);
    virtual DialogItem* AddText(const std::string& text, int y);
    virtual DialogItem* AddText(const std::string& text, int y, int justify, int justifyWidth);
    virtual DialogItem* AddClickableText(const std::string& text, int x, int y, Color& colour, Font* font,
                                         int justify, int justifyWidth, int id);
    virtual DialogItem* AddClickableText(const std::string& text, int x, int y, Color& colour, Font* font,
                                         int id);
    virtual DialogItem* AddCheckBox(const std::string& text, int x, int y, int id, bool on, int indent,
                                    Color& colour, Font* font, bool immediateAction, Image* image,
                                    int yTextOffset);
    virtual DialogItem* AddCheckBox(const std::string& text, int x, int y, int id, bool on, int indent,
                                    bool immediateAction, Image* image);
    virtual DialogItem* AddRadioButton(const std::string& text, int x, int y, int id, int value,
                                       bool selected, Color& colour, Font* font, bool immediateAction,
                                       Image* image);
    virtual DialogItem* AddRadioButton(const std::string& text, int x, int y, int id, int value,
                                       bool selected, bool immediateAction);
    virtual void UpdateRadioButton(int id, int subId, bool on);
    virtual void UpdateCheckbox(int id, bool on);
    virtual DialogItem* AddLine(int x, int y, int width, int height, const Color& colour, int extra);
    virtual DialogItem* AddLine(int x, int y, int width, int height);
    virtual DialogItem* AddImage(const std::string& name, int x, int y, int columns, int column,
                                 bool transparent, int id, int rows, int row);
    virtual DialogItem* AddImage(Image* image, int x, int y, int columns, int column, bool transparent,
                                 int id, int rows, int row);
    virtual DialogItem* AddIcon(int icon);
    virtual DialogItem* AddButton(Image* image, int x, int y, int id, int exitCode);
    virtual DialogItem* AddCustomButton(Image* image, int x, int y, int id, int columns, int exitCode);
    virtual DialogItem* AddButton(const std::string& name, int x, int y, int id, int exitCode);
    virtual DialogItem* AddCustomButton(const std::string& name, int x, int y, int id, int columns,
                                        int exitCode);
    virtual DialogItem* AddTextInput(const std::string& text, int x, int y, int width, int height, int id,
                                     Font* font, Color& textColor, Color& backColor, int maxChars,
                                     bool alphaNumericOnly, char maskChar);
    virtual DialogItem* AddListBox(const std::vector<std::string>& entries, int selected, int x, int y,
                                   int width, int height, int id, Font* font, Color& textColor,
                                   Color& backColor, Color& hilightColor, int buttonWidth);
    virtual DialogItem* AddSlider(Image* track, Image* rightTrack, Image* knob, int value, bool horizontal,
                                  int knobMargin, int x, int y, int id);
    virtual DialogItem* AddSlider(const std::string& track, const std::string& rightTrack,
                                  const std::string& knob, int value, bool horizontal, int knobMargin, int x,
                                  int y, int id);
    virtual DialogItem* AddTextBox(const std::string& text, int x, int y, const Color& colour, Font* font,
                                   int justify, Dimension size, int vJustify, int id);
    virtual void SetCheckBox(int id, bool on);
    virtual bool GetCheckBox(int id);
    virtual DialogItem* GetListboxItem() { return _listBoxItem; }
    virtual int GetRadioSetting(int unused)
    {
        (void)unused;
        return _radioSetting;
    }
    virtual DialogItem* DoAddButton(DialogItem* item, Image* image, int exitCode, int columns);
    void SetModeless(bool modeless);
    bool IsModeless() override;

    // ---- input (CastMemberDialogInput.cpp) ----
    void MouseDownOutsideOfDialog() override;
    // True while the dialog is turned: presses and releases are refused.
    virtual bool RefuseMouse();
    virtual bool ValidateCloseDialog(int itemId);
    virtual void SliderSet(int itemId, int value);
    virtual bool ProcessDialogClosing(DialogItem* item, int button);
    virtual bool EnterKeyPressed();
    virtual bool EscKeyPressed();
    virtual bool DelKeyPressed();
    virtual bool ArrowKeyPressed(int key);
    virtual void SliderStart();
    virtual void SliderStop();
    virtual void CheckArrows();
    void DrawCarets(bool on);
    bool MouseDown(int x, int y, int button) override;
    bool MouseUp(int x, int y, int button) override;
    bool MouseDrag(int x, int y) override;
    bool MouseMove(int x, int y, bool entering) override;
    bool KeyDown(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override;
    bool KeyUp(SDLKey key, SDLMod mod, unsigned short unicode, bool alphaNumeric) override;
    bool Dragged(Receiver* receiver) override;
    void MoveEnded() override;
    void Animate(unsigned int now) override;
    // The framework's own dialog kinds answer when their per-frame work next
    // changes anything (CastMemberDialogDue.cpp); other kinds count as busy.
    unsigned int NextDueTime(unsigned int now) override;

    // ---- placing and closing ----
    virtual void Center();
    virtual void PinAdjust(int margin, int extraTop, int extraBottom);
    virtual void PinAdjust(int left, int right, int top, int bottom, int extraTop, int extraBottom);
    virtual bool AttachDialog(bool stacked);
    bool DetachDialog() override;
    void Detach() override;
    virtual void ChangeToOKButton();
    virtual void RemoveElementFromItems(DialogItem* item);
    virtual void RemoveElementFromButtons(DialogItem* item);
    virtual DialogAttributes* GetAttributes() { return _attributes; }
    virtual void ImmediateAction(DialogItem* item);

    // ---- canvas and painting (CastMemberDialogPaint.cpp) ----
    virtual Canvas* CreateCanvas(int w, int h);
    virtual void InitCanvas();
    virtual Canvas* GetCanvas() { return _canvas; }
    virtual void CheckDropShadow();
    void SetMembersDirty() override;
    virtual void SetFadeInTime(int ms);
    virtual void SetFadeOutTime(int ms);
    void Cue(CastMember* member, int code, int value) override;
    using CueListener::Cue;
    virtual void UpdateBackground();
    virtual void SetEnterKeyItem(DialogItem* item) { _enterKeyItem = item; }
    virtual void SetEscKeyItem(DialogItem* item) { _escKeyItem = item; }
    virtual void SetUpArrowItem(DialogItem* item) { _upArrowItem = item; }
    virtual void SetDownArrowItem(DialogItem* item) { _downArrowItem = item; }
    virtual void SetSliderItem(DialogItem* item) { _sliderItem = item; }
    // Repaints the whole sprite (null) or r, given inside the dialog.
    virtual void RepaintAll(Rectangle* r);
    // Repaints only the item's area, inside the dialog: its background and
    // then the item, leaving the rest of the dialog's picture as it is.
    // False, and nothing done, when another item shows in that area or the
    // whole dialog is to be painted anyway.
    bool RepaintItemAlone(DialogItem* item, const Rectangle& area);
    void Paint(Canvas* target, Rectangle* clip) override;
    Rectangle* GetScaledRect() override;
    bool OnPixel(int x, int y) override;
    int GetScaledX() override;
    int GetScaledY() override;
    int GetScaledWidth() override;
    int GetScaledHeight() override;
    SDL_Surface* CreateScaledSurface(float rotation, float sx, float sy, bool smoothing) override;
    void RefactorDropShadow() override;
    CastMember* SetAlpha(int alpha) override;
    void UpdateAll();
    static void EnableAlphaBlendedDialogBackgrounds(bool on) { s_bAlphaDialogBackgrounds_ = on; }
    static bool AlphaBlendedDialogBackgroundsEnabled() { return s_bAlphaDialogBackgrounds_; }
    static void AlphaBackgroundBlitDispatcher(Image* image, Canvas* canvas, int x, int y);
    // The drop-shadow alpha: shadow alpha times sprite alpha / 255.
    static int DropShadowAlpha(int shadowAlpha, int spriteAlpha);

    // ---- sprite overrides of this class ----
    CastMember* SetPriority(int priority, bool allowBelowOne) override;
    void DoState(int state) override;
    CastMember* FadeIn(int alpha, unsigned int ms, CueListener* listener) override;
    CastMember* FadeOut(int alpha, unsigned int ms, CueListener* listener) override;
    CastMember* FadeShow(int alpha, unsigned int ms, CueListener* listener) override;
    CastMember* FadeHide(unsigned int ms, CueListener* listener) override;

    // ---- the dialog's own listener operations: empty ----
    void DialogTimesUp(int dialogId) override;
    void DialogButtonClicked(int dialogId, int itemId, int how) override;
    void DialogItemSet(int dialogId, int itemId, int subId, bool state) override;
    void DialogItemSet(int dialogId, int itemId, int subId, std::string text) override;
    void DialogDetached(int dialogId) override;

    // ---- set-up before showing ----
    void InitBackground(Image* image, bool apply);
    void InitOverlay(Image* image, FrPoint position);
    void InitCheckBox(Image* image);
    void InitRadio(Image* image);
    void InitIcon(Image* image);
    void InitTextFont(Font* font, Color text, int shadowDepth, Color shadow);
    void InitTitleFont(Font* font, Color colour, int shadowDepth, Color shadow);
    void InitBorders(Color outer, Color inner, int width);
    void InitMoveToOnShow(FrPoint offset, int ms);
    void InitFade(int fadeInMs, int fadeOutMs, int alpha);
    void InitButton(Image* image, FrPoint position, int id, int exitCode);
    void DisposeOnMouseDownOutside(bool on = true) { _disposeOnOutsideClick = on; }
    void SetExitOnAnyClick(bool on) { _exitOnAnyClick = on; }
    static void SetCenterOffset(int x, int y);

    // ---- what the items and tests read ----
    const ItemList& GetItems() const { return _items; }
    const ItemList& GetButtons() const { return _buttons; }
    const ItemList& GetTextInputs() const { return _textInputs; }
    std::vector<std::string>& GetListBoxEntries() { return _listBoxEntries; }
    void SetRadioSetting(int value) { _radioSetting = value; }
    const Color& GetShadowColor() const { return _shadowColor; }
    DialogItem* GetEnterKeyItem() const { return _enterKeyItem; }
    DialogItem* GetEscKeyItem() const { return _escKeyItem; }
    DialogItem* GetUpArrowItem() const { return _upArrowItem; }
    DialogItem* GetDownArrowItem() const { return _downArrowItem; }
    DialogItem* GetSliderItem() const { return _sliderItem; }
    DialogItem* GetOkButton() const { return _okButton; }
    DialogItem* GetCancelButton() const { return _cancelButton; }
    DialogItem* GetFocusedInput() const { return _focusedInput; }
    DialogItem* GetPressedItem() const { return _pressedItem; }
    bool UpArrowShown() const { return _upArrowShown; }
    bool DownArrowShown() const { return _downArrowShown; }
    bool SliderShown() const { return _sliderShown; }
    int GetBorderWidth() const { return _borderWidth; }
    int GetFadeInTime() const { return _fadeInTime; }
    int GetFadeOutTime() const { return _fadeOutTime; }
    int GetTimeOut() const { return _timeOut; }
    void SetTimeOut(int ms) { _timeOut = ms; }
    int GetMode() const { return _mode; }
    bool IsShown() const { return _shown; }
    bool IsInitializing() const { return _initializing; }
    int GetDimmedAlpha() const { return _dimmedAlpha; }
    int GetShadowDepth() const { return _shadowDepth; }
    Font* GetTextFont() const { return _textFont; }
    Image* GetBackImage() const { return _backImage; }
    // Closing: DetachDialog ran and the dialog has not been attached again.
    bool IsDetaching() const { return _detaching; }
    // Fading out before its detachment; the scene gives such a dialog no
    // release and drops it from its slot instead.
    bool IsFadingToDetach() const override { return _fadingToDetach; }
    // Shown at full size and strength, standing still, and opaque over the
    // whole area in its composed picture. The answer is kept by blocks of
    // the canvas between its changes (DialogOpacityMap).
    bool HidesArea(const Rectangle& area) override;
    // Whoever draws into the canvas beside the dialog's own painting (its
    // background, its items) says where, in the canvas's coordinates, so
    // that HidesArea reads those pixels again; null stands for all that the
    // canvas's clip lets a drawing reach.
    void CanvasChanged(const Rectangle* area);
    // The dialog is neither turned nor scaled: presses and keys are taken.
    bool AtRest();

protected:
    // The sprite's own release, after the dialog's items have had theirs:
    // the end of a drag, and the depth a press took for it given back. Only
    // such a press gives the depth back: a click must not move a dialog
    // behind the one it is stacked on.
    bool ReleaseAsSprite(int x, int y, int button);

    // The due time of this dialog's own per-frame work, for a kind known to
    // do no more per frame than what it counts here.
    virtual unsigned int OwnDueTime(unsigned int now);
    // OwnDueTime when this object is exactly of the kind, else now: a derived
    // kind may do more per frame than its base knows of.
    unsigned int DueTimeIfKind(unsigned int now, const std::type_info& kind);

    // A broken rule of use: names the condition and stops the program.
    // The automatic size of Show: measures every item, reserves a button row
    // and lines the standard buttons up at the bottom right.
    void AutoSize();
    // Whether the item is the up arrow, down arrow or slider while hidden.
    bool HiddenScrollItem(DialogItem* item) const;
    // Tells the listener taken before a close, and then forgets it.
    void ReportClosingClick(DialogListener* listener, int itemId, int howToDialog, int howToListener);
    void ForgetItem(DialogItem* item);

    bool _initializing;
    Canvas* _canvas;                     // owned
    DialogOpacityMap _opacity;           // of _canvas's pixels
    std::list<Control*> _controls;       // owned; in creation order
    unsigned int _controlsChanged = 0;   // counts each change of _controls
    ItemList _items;                     // owned
    ItemList _buttons;                   // not owned; each also in _items
    ItemList _textInputs;                // not owned; each also in _items
    std::list<ButtonInfo*> _buttonInfos; // owned
    DialogListener* _listener;           // not owned; never the dialog itself
    DialogAttributes* _attributes;       // not owned; the shared skin outlives the dialog
    Color _foreColor;
    Color _shadowColor;
    Color _borderColor;
    Color _innerBorderColor;
    Font* _textFont; // not owned
    Color _textColor;
    int _shadowDepth;
    Color _textShadowColor;
    Font* _titleFont; // not owned
    Color _titleColor;
    int _titleShadowDepth;
    Color _titleShadowColor;
    Image* _backImage;     // not owned
    Image* _okImage;       // not owned
    Image* _cancelImage;   // not owned
    Image* _iconImage;     // not owned
    Image* _checkBoxImage; // not owned
    Image* _radioImage;    // not owned
    int _radioSetting;
    int _timeOut;
    bool _modeless;
    DialogItem* _pressedItem;  // not owned; one of _items
    DialogItem* _okButton;     // not owned; one of _items
    DialogItem* _cancelButton; // not owned; one of _items
    DialogItem* _focusedInput; // not owned; one of _items
    unsigned int _caretTime;
    bool _caretOn;
    DialogItem* _enterKeyItem;  // not owned; one of _items
    DialogItem* _escKeyItem;    // not owned; one of _items
    DialogItem* _upArrowItem;   // not owned; one of _items
    DialogItem* _downArrowItem; // not owned; one of _items
    DialogItem* _sliderItem;    // not owned; one of _items
    DialogItem* _listBoxItem;   // not owned; one of _items
    bool _upArrowShown;
    bool _downArrowShown;
    bool _sliderShown;
    int _borderWidth;
    bool _shown;
    int _mode;
    bool _buttonRow;
    int _fadeInAlpha;
    int _fadeInTime;
    int _fadeOutTime; // of the current showing, ms
    int _defaultFadeOutTime;
    bool _fadingToDetach;
    bool _savedModeless; // _modeless as it was at the last close
    bool _needsFullUpdate;
    int _savedAlpha;
    int _dimmedAlpha;
    Image* _overlayImage; // not owned
    FrPoint _overlayPos;
    bool _hasOverlay;
    bool _moveOnShowPending;
    FrPoint _moveOnShowOffset;
    int _moveOnShowTime;
    bool _disposeOnOutsideClick;
    bool _exitOnAnyClick;
    unsigned int _creationTime;
    bool _firstFadeIn;
    bool _sortControls;
    std::vector<std::string> _listBoxEntries;
    bool _detaching;
    bool _useScaledRect;
    // What DueTimeIfKind and NextDueTime found of this object's kind.
    const std::type_info* _kindAsked = nullptr;
    bool _isKindAsked = false;
    signed char _plainKind = -1; // a CastMemberDialog or CastMemberDialogImage itself; -1 not asked

    static int _centerOffsetX;
    static int _centerOffsetY;
    static bool s_bAlphaDialogBackgrounds_;
};
