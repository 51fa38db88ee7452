#pragma once
// Control: one element of a dialog described by one section of a dialog
// configuration file. A control reads its section (Load), then makes the
// matching item of a dialog (AddTo, through one of the dialog's AddX
// operations) and keeps a pointer to that item for later changes. The kinds
// come from one factory table keyed on the section's "type"; each kind reads
// its own keys and lets its base read the common ones (pos, id, pin,
// nomargins, visible, tooltip).
//
// Ownership: a control owns its pictures and releases its font with
// ConfigFile::SafeFontDelete; it never owns its item, which belongs to the
// dialog. A dialog owns the controls of its controls section; controls held
// as members die with their holder.

#include <string>

#include "foundation/FrPoint.h"

class CastMemberDialog;
class ConfigFile;
class DialogItem;
class Image;

enum ControlKind {
    CONTROL_ANIMATION = 1,
    CONTROL_BACKGROUND = 2,
    CONTROL_BUTTON = 3,
    CONTROL_CHECKBOX = 4,
    CONTROL_INPUT = 5,
    CONTROL_LABEL = 6,
    CONTROL_RADIO = 7,
    CONTROL_RADIOSET = 8,
    CONTROL_SLIDER = 9,
    CONTROL_TEXTBOX = 10,
    CONTROL_LINE = 11,
    CONTROL_LISTBOX = 12
};

class Control {
public:
    explicit Control(int kind);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // A new control of the kind the section's "type" names (case-sensitive),
    // not yet loaded; null for an unknown type. A missing type stops the
    // program with an assertion naming the file and section.
    static Control* CreateControlFromConfig(ConfigFile* cfg, const std::string& section);

    // Makes the control's item in the dialog; every kind overrides it.
    virtual void AddTo(CastMemberDialog* dialog);
    virtual int GetH();
    virtual int GetW();
    // Stores the item and hands it pin, margins, visibility, activity and
    // tooltip. A null item is never stored.
    virtual void SetItem(DialogItem* item);
    // Reads the common keys; true when the control is complete.
    virtual bool Load(ConfigFile* cfg, const std::string& section);
    virtual void Move(int x, int y);
    // The picture file of the key as one plain image (columns below 2) or a
    // sheet; the old image when nothing new was loaded (the old one is
    // deleted when a new one came).
    virtual Image* NewImage(ConfigFile* cfg, Image* old, const std::string& section, const std::string& key,
                            bool perPixel, int columns, int rows);

    DialogItem* GetItem() const { return _item; }
    int GetKind() const { return _kind; }
    int GetID() const { return _id; }
    void SetID(int id) { _id = id; }
    FrPoint GetPos() const { return _pos; }
    bool GetCombine() const { return _combine; }
    void SetCombine(bool on) { _combine = on; }
    bool IsEnabled() const { return _enabled; }
    bool GetNoMargins() const { return _noMargins; }
    int GetPin() const { return _pin; }
    int GetVisible() const { return _visible; }
    const std::string& GetTooltip() const { return _tooltip; }
    // "file [section]" of the section the control was loaded from.
    const std::string& GetSource() const { return _source; }

protected:
    // Reads a number (truncated) or a switch with a default.
    static int Number(ConfigFile* cfg, const std::string& section, const std::string& key, int def);
    static bool Switch(ConfigFile* cfg, const std::string& section, const std::string& key, bool def);
    // A picture from the registry name key when it is set, else from the file key.
    Image* LoadPicture(ConfigFile* cfg, Image* old, const std::string& section, const std::string& nameKey,
                       const std::string& fileKey, bool perPixel);
    // A configuration error the control cannot go on with: names the
    // condition, the file, the section and the key, and stops.
    [[noreturn]] void Fatal(int line, const char* condition, const std::string& key) const;
    // Logs that the dialog made no item for this control.
    void NoItem(const char* what) const;

    bool _enabled;
    int _id;
    int _pin;
    bool _noMargins;
    FrPoint _pos;
    int _visible;
    int _kind;
    std::string _tooltip;
    bool _combine;
    DialogItem* _item; // not owned; the dialog owns its items
    std::string _path;
    std::string _section;
    std::string _source;
};
