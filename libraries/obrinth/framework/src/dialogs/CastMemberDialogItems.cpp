// CastMemberDialog: the AddX family that creates the dialog's items, and the
// programmatic state of check boxes and radio buttons.

#include "dialogs/CastMemberDialog.h"

#include "foundation/FatalAssert.h"

#include <algorithm>

#include "dialogs/Control.h"
#include "dialogs/DialogItem.h"
#include "foundation/ConfigFile.h"
#include "media/Font.h"
#include "media/Image.h"

namespace {

// Builds the items of a dialog and appends each finished one to _items; buttons are also kept in
// _buttons and text inputs in _textInputs. The short overloads fill in defaults and end in a full
// overload, which makes the DialogItem, gives it its text or picture and returns null rather than
// a half-made item. Overloads that take file names load the pictures themselves and hand them to
// the item, while those that take Image pointers leave ownership where it was. The check box and
// radio button setters later find their items by id. AddControlsFromConfig goes another way: it
// creates Control objects from a configuration section and lets them add themselves to the dialog.
const Color kDefaultLineColour(224, 206, 130, 255);

// Loads an image file for an item that owns it; null (with a log line from
// the loader) when the file gives no picture.
Image* LoadOwnedImage(const std::string& name)
{
    // An empty name means that no picture is wanted. The loader is not called, and the caller gets
    // the same null as for a failed load.
    if (name.empty())
        return nullptr;
    Image* image = new Image(name, nullptr);
    // A failed load shows only as a missing canvas, because new never gives null here. The object
    // is deleted at once, so callers need to test nothing but the pointer.
    if (!image->GetCanvas()) {
        delete image;
        return nullptr;
    }
    return image;
}

} // namespace

// ---- texts ----

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y, int id, const Color& colour,
                                      Font* font, int justify, int justifyWidth)
{
    DialogItem* item = new DialogItem(this, DIALOGITEM_TEXT, x, y, id, justify, justifyWidth, false, 0, 2);
    // An empty text becomes one space, so SetTextProperties never gets an empty string from here.
    // AddTextBox refuses an empty text instead.
    item->SetTextProperties(text.empty() ? " " : text, font, colour, _shadowDepth);
    // The check needs the text and font set above, and it comes before the item enters _items, so
    // a refused item can be deleted without leaving a dangling pointer in the list.
    if (!ValidateText(item)) {
        delete item;
        return nullptr;
    }
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y, int id, Color& colour,
                                      Font* font)
{
    return AddText(text, x, y, id, static_cast<const Color&>(colour), font, 0, 0);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y)
{
    return AddText(text, x, y, 0, static_cast<const Color&>(_foreColor), _textFont, 1, 0);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int x, int y, int justify, int justifyWidth)
{
    return AddText(text, x, y, 0, static_cast<const Color&>(_foreColor), _textFont, justify, justifyWidth);
}

DialogItem* CastMemberDialog::AddText(const std::string& text, int y)
{
    return AddText(text, -1, y, 0, static_cast<const Color&>(_foreColor), _textFont, 1, 0);
}

// The number of ints alone picks the overload: AddText(t, 5, 1, 200) means y 5, justify 1 and
// width 200, whereas AddText(t, 5, 1) means x 5 and y 1. The forms without an x pass -1 in its
// place.
DialogItem* CastMemberDialog::AddText(const std::string& text, int y, int justify, int justifyWidth)
{
    return AddText(text, -1, y, 0, static_cast<const Color&>(_foreColor), _textFont, justify, justifyWidth);
}

DialogItem* CastMemberDialog::AddClickableText(const std::string& text, int x, int y, Color& colour,
                                               Font* font, int justify, int justifyWidth, int id)
{
    DialogItem* item =
        new DialogItem(this, DIALOGITEM_CLICKABLETEXT, x, y, id, justify, justifyWidth, false, 0, 2);
    // The style is a setting of the Font object, which other texts may share, so the underline is
    // on only while this item gets its text.
    if (font)
        font->SetStyle(TTF_STYLE_UNDERLINE);
    item->SetTextProperties(text.empty() ? " " : text, font, colour, _shadowDepth);
    // Without this, later texts made with the same font would be underlined too. The font comes
    // back in the normal style whatever style it had before the call.
    if (font)
        font->SetStyle(TTF_STYLE_NORMAL);
    if (!ValidateText(item)) {
        delete item;
        return nullptr;
    }
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddClickableText(const std::string& text, int x, int y, Color& colour,
                                               Font* font, int id)
{
    return AddClickableText(text, x, y, colour, font, 0, 0, id);
}

DialogItem* CastMemberDialog::AddTextBox(const std::string& text, int x, int y, const Color& colour,
                                         Font* font, int justify, Dimension size, int vJustify, int id)
{
    if (text.empty())
        return nullptr;
    // The box width goes where AddText passes justifyWidth, and the height and vJustify replace
    // the fixed 0 and 2 that AddText passes.
    DialogItem* item =
        new DialogItem(this, DIALOGITEM_TEXTBOX, x, y, id, justify, size.w, false, size.h, vJustify);
    item->SetTextProperties(text, font, colour, _shadowDepth);
    if (!ValidateText(item)) {
        delete item;
        return nullptr;
    }
    _items.push_back(item);
    return item;
}

// ---- boxes ----

DialogItem* CastMemberDialog::AddCheckBox(const std::string& text, int x, int y, int id, bool on, int indent,
                                          Color& colour, Font* font, bool immediateAction, Image* image,
                                          int yTextOffset)
{
    // The dialog's own box picture wins; the image argument is only a fallback. With neither of
    // them, or without a font, no item is made.
    Image* box = _checkBoxImage ? _checkBoxImage : image;
    if (!box || !font)
        return nullptr;
    DialogItem* item = new DialogItem(this, DIALOGITEM_CHECKBOX, x, y, id, 4, immediateAction, 1);
    // Both states start out equal, so a new box has no uncommitted difference.
    item->_state = on;
    item->_committedState = on;
    item->SetIndent(indent);
    item->SetYTextOffset(yTextOffset);
    SetTransparency(box);
    // SetMustDestroyImage is not called here, because the same picture can serve several boxes and
    // stays with the dialog or the caller.
    item->SetImage(box);
    item->SetTextProperties(text, font, colour, _shadowDepth);
    if (!ValidateText(item)) {
        delete item;
        return nullptr;
    }
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddCheckBox(const std::string& text, int x, int y, int id, bool on, int indent,
                                          bool immediateAction, Image* image)
{
    return AddCheckBox(text, x, y, id, on, indent, _foreColor, _textFont, immediateAction, image, 0);
}

DialogItem* CastMemberDialog::AddRadioButton(const std::string& text, int x, int y, int id, int value,
                                             bool selected, Color& colour, Font* font, bool immediateAction,
                                             Image* image)
{
    Image* box = _radioImage ? _radioImage : image;
    if (!box || !font)
        return nullptr;
    DialogItem* item = new DialogItem(this, DIALOGITEM_RADIO, x, y, id, 4, immediateAction, 1);
    // The value is kept as the sub id, which is how UpdateRadioButton tells apart buttons that
    // share one id.
    item->SetSubID(value);
    SetTransparency(box);
    item->SetImage(box);
    item->SetTextProperties(text, font, colour, _shadowDepth);
    if (!ValidateText(item)) {
        delete item;
        return nullptr;
    }
    // The item joins the list before Set below, since Set is handed the whole list and this button
    // has to be in it.
    _items.push_back(item);
    if (selected) {
        // If several buttons are added as selected, the value of the last one stays in
        // _radioSetting.
        _radioSetting = value;
        item->Set(_items, true, -1, -1);
    } else {
        item->_committedState = false;
    }
    return item;
}

DialogItem* CastMemberDialog::AddRadioButton(const std::string& text, int x, int y, int id, int value,
                                             bool selected, bool immediateAction)
{
    return AddRadioButton(text, x, y, id, value, selected, _foreColor, _textFont, immediateAction, nullptr);
}

// Changes the first check box or radio button that has both this id and this sub id, then stops;
// without a match nothing happens. For example, (7, 2, true) turns on the button that was added
// with id 7 and value 2. _radioSetting is not changed here.
void CastMemberDialog::UpdateRadioButton(int id, int subId, bool on)
{
    for (DialogItem* item : _items) {
        if (item->GetID() != id || item->GetSubID() != subId)
            continue;
        // An item of another type may carry the same ids, so it is passed over and the search goes
        // on.
        if (item->GetType() != DIALOGITEM_CHECKBOX && item->GetType() != DIALOGITEM_RADIO)
            continue;
        item->SetState(on);
        if (on)
            item->Set(_items, true, -1, -1);
        else
            item->_committedState = false;
        return;
    }
}

// Relies on check boxes having sub id 0, as AddCheckBox sets none. Unlike SetCheckBox, it accepts
// an unknown id silently, and a radio button with value 0 and the same id would match as well.
void CastMemberDialog::UpdateCheckbox(int id, bool on)
{
    UpdateRadioButton(id, 0, on);
}

// The id must belong to a check box, which the asserts enforce. A box already in the wanted state
// is left alone, and the whole dialog is repainted only when Set returns false.
void CastMemberDialog::SetCheckBox(int id, bool on)
{
    DialogItem* item = GetItemByID(id);
    FATAL_ASSERT(item != nullptr, "item != NULL", "no check box of that id");
    FATAL_ASSERT(item->_type == DIALOGITEM_CHECKBOX, "item->_type == DIALOGITEM_CHECKBOX", "");
    if (item->GetState() != on && !item->Set(_items, item->GetState(), -1, -1))
        RepaintAll(nullptr);
}

bool CastMemberDialog::GetCheckBox(int id)
{
    DialogItem* item = GetItemByID(id);
    FATAL_ASSERT(item != nullptr, "item != NULL", "no check box of that id");
    FATAL_ASSERT(item->_type == DIALOGITEM_CHECKBOX, "item->_type == DIALOGITEM_CHECKBOX", "");
    // This is the current state, which may differ from _committedState.
    return item->GetState();
}

// ---- lines, images, icons ----

DialogItem* CastMemberDialog::AddLine(int x, int y, int width, int height, const Color& colour, int extra)
{
    DialogItem* item = new DialogItem(this, DIALOGITEM_LINE, x, y, -1, 0, width, false, 0, 0);
    item->SetLine(width, height, extra);
    // A line has no text and never goes through SetTextProperties, so its colour is written
    // straight into the field.
    item->_textColor = colour;
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddLine(int x, int y, int width, int height)
{
    return AddLine(x, y, width, height, kDefaultLineColour, -1);
}

// The transparent argument is ignored: a picture loaded by name always gets its transparency set.
// The picture belongs to the item once one is made; otherwise it is deleted here.
DialogItem* CastMemberDialog::AddImage(const std::string& name, int x, int y, int columns, int column,
                                       bool transparent, int id, int rows, int row)
{
    (void)transparent;
    Image* image = LoadOwnedImage(name);
    if (!image)
        return nullptr;
    DialogItem* item = AddImage(image, x, y, columns, column, true, id, rows, row);
    if (item)
        item->SetMustDestroyImage(true);
    else
        delete image;
    return item;
}

DialogItem* CastMemberDialog::AddImage(Image* image, int x, int y, int columns, int column, bool transparent,
                                       int id, int rows, int row)
{
    if (!image)
        return nullptr;
    DialogItem* item = new DialogItem(this, DIALOGITEM_IMAGE, x, y, id, columns, false, rows);
    if (transparent)
        SetTransparency(image);
    item->SetImage(image);
    // The column and row count only for a picture of more than one column. With columns at 1 the
    // item keeps its initial frame, even when rows is larger.
    if (columns > 1)
        item->SetFrame(column, row);
    _items.push_back(item);
    return item;
}

// Icons are numbered from 1, and 0 or less means no icon. The picture is cut into 3 columns, so
// icon 3 shows column 2, the last one; higher numbers are not checked here. _iconImage stays with
// the dialog, as the item is not told to destroy it.
DialogItem* CastMemberDialog::AddIcon(int icon)
{
    if (icon < 1 || !_iconImage)
        return nullptr;
    DialogItem* item = new DialogItem(this, DIALOGITEM_ICON, 10, 10, -1, 3, false, 1);
    item->SetImage(_iconImage);
    item->SetFrame(icon - 1, 0);
    _items.push_back(item);
    return item;
}

// ---- buttons ----

DialogItem* CastMemberDialog::DoAddButton(DialogItem* item, Image* image, int exitCode, int columns)
{
    // An item refused here is neither listed nor deleted. The callers therefore test the image
    // before they create the item.
    if (!item || !image)
        return nullptr;
    // A count of 0 or less is raised to 1, replacing what the constructor was given.
    item->_cols = columns < 1 ? 1 : columns;
    item->SetImage(image);
    item->SetExit(exitCode);
    SetTransparency(image);
    _items.push_back(item);
    // Both lists now hold the same pointer, so code that removes a button must take it out of
    // both.
    _buttons.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddButton(Image* image, int x, int y, int id, int exitCode)
{
    if (!image)
        return nullptr;
    // A standard button's picture always has 4 columns; AddCustomButton is the way to use another
    // number.
    DialogItem* item = new DialogItem(this, DIALOGITEM_BUTTON, x, y, id, 4, false, 1);
    return DoAddButton(item, image, exitCode, 4);
}

DialogItem* CastMemberDialog::AddCustomButton(Image* image, int x, int y, int id, int columns, int exitCode)
{
    if (!image)
        return nullptr;
    DialogItem* item = new DialogItem(this, DIALOGITEM_CUSTOMBUTTON, x, y, id, columns, false, 1);
    return DoAddButton(item, image, exitCode, columns);
}

DialogItem* CastMemberDialog::AddButton(const std::string& name, int x, int y, int id, int exitCode)
{
    Image* image = LoadOwnedImage(name);
    // After a failed load the image is null, AddButton returns null for it, and the delete below
    // then has no effect.
    DialogItem* item = AddButton(image, x, y, id, exitCode);
    if (item)
        item->SetMustDestroyImage(true);
    else
        delete image;
    return item;
}

DialogItem* CastMemberDialog::AddCustomButton(const std::string& name, int x, int y, int id, int columns,
                                              int exitCode)
{
    Image* image = LoadOwnedImage(name);
    DialogItem* item = AddCustomButton(image, x, y, id, columns, exitCode);
    if (item)
        item->SetMustDestroyImage(true);
    else
        delete image;
    return item;
}

// ---- inputs, list boxes, sliders ----

DialogItem* CastMemberDialog::AddTextInput(const std::string& text, int x, int y, int width, int height,
                                           int id, Font* font, Color& textColor, Color& backColor,
                                           int maxChars, bool alphaNumericOnly, char maskChar)
{
    DialogItem* item =
        new DialogItem(this, DIALOGITEM_TEXTINPUT, x, y, id, 0, width, height, backColor, maxChars, true);
    item->SetAlphaNumericOnly(alphaNumericOnly);
    item->SetMaskChar(maskChar);
    item->SetCaret(false);
    if (!font) {
        // Nobody would own an item that is not in the list.
        delete item;
        return nullptr;
    }
    // The text goes in as it is, even when empty, unlike in AddText.
    item->SetTextProperties(text, font, textColor, _shadowDepth);
    _items.push_back(item);
    _textInputs.push_back(item);
    // The first input added takes the focus, and later ones leave it where it is.
    if (!_focusedInput)
        _focusedInput = item;
    return item;
}

DialogItem* CastMemberDialog::AddListBox(const std::vector<std::string>& entries, int selected, int x, int y,
                                         int width, int height, int id, Font* font, Color& textColor,
                                         Color& backColor, Color& hilightColor, int buttonWidth)
{
    if (!font)
        return nullptr;
    DialogItem* item =
        new DialogItem(this, DIALOGITEM_LISTBOX, x, y, id, 0, width, height, backColor, 0, true);
    // Only the latest list box is remembered here; a second one replaces the first, though both
    // stay in _items.
    _listBoxItem = item;
    // The space is a placeholder that lets the item take its font and colour before the row height
    // is measured. The real rows follow with SetListBoxEntries.
    item->SetTextProperties(" ", font, textColor, _shadowDepth);
    item->SetButtonWidth(buttonWidth);
    item->SetListBoxHilightCol(hilightColor);
    // The row height is measured now, so that a click never divides by 0.
    item->GetListBoxNumLines();
    _items.push_back(item);
    item->SetListBoxEntries(entries);
    // The index refers to the entries, so they have to be set first.
    item->SetListBoxIndex(selected);
    return item;
}

DialogItem* CastMemberDialog::AddSlider(Image* track, Image* rightTrack, Image* knob, int value,
                                        bool horizontal, int knobMargin, int x, int y, int id)
{
    if (!track || !rightTrack || !knob)
        return nullptr;
    DialogItem* item = new DialogItem(this, DIALOGITEM_SLIDER, x, y, id, 1, true, 1);
    item->SetImage(track);
    item->SetSliderImages(rightTrack, knob);
    // Slider values run from 0 to 100: 130 becomes 100 and -5 becomes 0.
    item->SetSliderValue(std::min(std::max(value, 0), 100));
    item->SetSliderGeometry(horizontal, knobMargin);
    _items.push_back(item);
    return item;
}

DialogItem* CastMemberDialog::AddSlider(const std::string& track, const std::string& rightTrack,
                                        const std::string& knob, int value, bool horizontal, int knobMargin,
                                        int x, int y, int id)
{
    Image* images[3] = {LoadOwnedImage(track), LoadOwnedImage(rightTrack), LoadOwnedImage(knob)};
    for (Image* image : images)
        SetTransparency(image);
    DialogItem* item = AddSlider(images[0], images[1], images[2], value, horizontal, knobMargin, x, y, id);
    if (item) {
        item->SetMustDestroyImage(true);
    } else {
        // One missing picture is enough for AddSlider to refuse, so the others may well have
        // loaded. If only the knob failed, both tracks are freed here, and deleting the null knob
        // does nothing.
        for (Image* image : images)
            delete image;
    }
    return item;
}

// ---- controls from configuration ----

int CastMemberDialog::AddControlsFromConfig(ConfigFile* cfg, const std::string& section)
{
    std::vector<std::string> keys = cfg->GetKeysInSection(section);
    // Without sorting, the order is the one GetKeysInSection gives. Sorting compares text, so a
    // key ending in 10 comes before the same key ending in 2.
    if (_sortControls)
        std::sort(keys.begin(), keys.end());
    if (keys.empty())
        ConfigFile::FatalConfigError(__FILE__, __LINE__, "keys.size()", cfg->GetPath(), section, "");
    bool hasBackground = false;
    for (const std::string& key : keys) {
        // The key's value names a further section, and that section describes the control itself.
        const std::string name = cfg->Value(section, key, "_end_");
        Control* control = Control::CreateControlFromConfig(cfg, name);
        // The code below uses control without another test, so it depends on FatalConfigError not
        // returning.
        if (!control)
            ConfigFile::FatalConfigError(__FILE__, __LINE__, "control", cfg->GetPath(), name, "type");
        // Load comes before AddTo, so that the control knows its settings when it adds itself to
        // the dialog.
        control->Load(cfg, name);
        control->AddTo(this);
        _controls.push_back(control);
        ++_controlsChanged;
        hasBackground = hasBackground || control->GetKind() == CONTROL_BACKGROUND;
    }
    // Tested after the loop, so the background may stand anywhere in the section, but at least one
    // is required.
    if (!hasBackground)
        ConfigFile::FatalConfigError(__FILE__, __LINE__, "hasBackground", cfg->GetPath(), section, "");
    SetKeyEquivalentsFromConfig();
    // Each key has produced one control by now, so the number of keys is also the number of
    // controls added.
    return int(keys.size());
}
