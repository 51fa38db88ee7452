#pragma once
// One configuration file held in memory: a sectioned text file of
// "key=value" lines. The constructor reads the whole file (or its scrambled
// twin "<path>e" while scrambled mode is on); lookups are answered from
// memory through a chain of files (own section, own [globals], the parent,
// cfg/globals.cfg) with substitutions of strings-file references, defined
// names and random ranges; the writer puts the whole file back on disk,
// crash-safely, when it is flushed or destroyed.
//
// Every reader of a particular file (settings, player list, layouts, levels)
// derives from this class and reads its typed members in its constructor.
//
// Ownership: the parent is not owned and must outlive this file. The global
// files (_globalCfg, _stringsCfg, _oldStringsCfg) are owned by the class and
// deleted by DeleteGlobalConfigs(). Sounds made from a [sounds] section are
// owned by the file that made them. Registered fonts are owned by the
// process-wide map until DestroyRegisteredFonts().
//
// The bodies live in five places: the reader and writer in ConfigFile.cpp,
// the lookups in ConfigFileLookup.cpp, the image operations in
// media/ConfigFileImages.cpp, the font operations (and the registered-font
// map) in media/ConfigFileFonts.cpp and the sound operations in
// media/ConfigFileSounds.cpp.
//
// A ConfigFile is not locked: one thread at a time per object. The global
// files are set once at start-up, before any loading thread runs.

#include <map>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/Debug.h"
#include "foundation/Dimension.h"
#include "foundation/FrPoint.h"
#include "foundation/MultiType.h"

class Font;
class Image;
class ImageResource;
class Sound;

class ConfigFile : public Debug {
public:
    // Entries keyed by "section/key", ordered byte-wise.
    typedef std::map<std::string, MultiType> EntryMap;
    typedef std::map<std::string, Sound*> SoundMap;
    typedef std::map<std::string, Font*> FontMap;

    // Reads the file at once. Flags, all off unless given:
    //  yield: pause 1 ms with the loading of each font, image or sound;
    //  plain: never use the scrambled twin (the settings file);
    //  requireScrambled: in scrambled mode a missing twin is an error, no
    //    twin is made from the plain file;
    //  quiet: no "FILE NOT FOUND" log entries (the error count still rises);
    //  keyOnlyLines: a line without "=" is an entry whose key and value are
    //    both the line;
    //  rawUserFile: a file the program keeps for the user (settings, player
    //    list, saves, scores): values are returned exactly as stored (no
    //    trimming, no strings-file references, defines or random ranges) and
    //    no [sounds] section is loaded.
    explicit ConfigFile(const std::string& path, bool yield = false, bool plain = false,
                        bool requireScrambled = false, bool quiet = false, bool keyOnlyLines = false,
                        bool rawUserFile = false);
    // The same with a parent file that is asked when a lookup misses.
    ConfigFile(const std::string& path, ConfigFile* parent, bool yield = false, bool plain = false,
               bool requireScrambled = false, bool quiet = false, bool keyOnlyLines = false,
               bool rawUserFile = false);

    // The flags above by name, for a file opened with more than its yield
    // flag: ConfigFile(path, ConfigFile::UserFile()), or
    // ConfigFile(path, ConfigFile::Switches().Quiet()).
    struct Switches {
        bool yield = false;
        bool plain = false;
        bool requireScrambled = false;
        bool quiet = false;
        bool keyOnlyLines = false;
        bool rawUserFile = false;

        Switches& Yield(bool on = true) { return Set(yield, on); }
        Switches& Plain(bool on = true) { return Set(plain, on); }
        Switches& RequireScrambled(bool on = true) { return Set(requireScrambled, on); }
        Switches& Quiet(bool on = true) { return Set(quiet, on); }
        Switches& KeyOnlyLines(bool on = true) { return Set(keyOnlyLines, on); }
        Switches& RawUserFile(bool on = true) { return Set(rawUserFile, on); }

    private:
        Switches& Set(bool& flag, bool on)
        {
            flag = on;
            return *this;
        }
    };
    ConfigFile(const std::string& path, const Switches& switches);
    ConfigFile(const std::string& path, ConfigFile* parent, const Switches& switches);
    // The sets the program opens its files with:
    //  a shipped file whose absence needs no log line;
    static Switches QuietFile() { return Switches().Quiet(); }
    //  a file kept for the user (player list, saves, sweepstakes records):
    //    quiet, its values raw;
    static Switches UserFile() { return Switches().Quiet().RawUserFile(); }
    //  the same never through the scrambled twin (the settings file);
    static Switches PlainUserFile() { return UserFile().Plain(); }
    //  the same kept only scrambled, never made from a plain file (scores).
    static Switches ScrambledUserFile() { return UserFile().RequireScrambled(); }
    // Releases the file's sounds, then flushes.
    ~ConfigFile() override;

    ConfigFile(const ConfigFile&) = delete;
    ConfigFile& operator=(const ConfigFile&) = delete;

    // ---- Writing (marks the file dirty) ----
    void Write(const std::string& section, const std::string& key, const std::string& text);
    void Write(const std::string& section, const std::string& key, const char* text);
    void Write(const std::string& section, const std::string& key, int value);              // "%d"
    void Write(const std::string& section, const std::string& key, double value);           // "%f"
    void Write(const std::string& section, const std::string& key, const FrPoint& value);   // "x,y"
    void Write(const std::string& section, const std::string& key, const Color& value);     // "r,g,b"
    void Write(const std::string& section, const std::string& key, const Dimension& value); // "w,h"
    void DeleteKey(const std::string& section, const std::string& key);
    // Marks the file dirty whenever it holds any entry.
    void DeleteSection(const std::string& section);

    // The keys of the section's own entries, in map order.
    std::vector<std::string> GetKeysInSection(const std::string& section) const;
    // The section of every own entry whose full key starts with the prefix,
    // in map order: a section is listed once per entry it holds.
    std::vector<std::string> GetSectionsThatStartWith(const std::string& prefix) const;

    // Writes the file back when it is dirty and flushes are allowed: a
    // temporary file in the same folder, synced, then renamed over the old
    // one. Returns false when the write failed; the old file is then intact
    // and the object stays dirty. Nothing to write counts as success.
    bool Flush();

    int NumErrors() const { return _errors; }
    bool StandardUserOpen() { return false; }
    bool IsDirty() const { return _dirty; }
    bool FlushesAllowed() const { return _flushesAllowed; }
    const std::string& GetPath() const { return _path; }
    ConfigFile* GetParent() const { return _parent; }
    void SetParent(ConfigFile* parent) { _parent = parent; }
    const EntryMap& Entries() const { return _entries; }
    int GetTextMode() const { return _textMode; }
    void SetTextMode(int mode) { _textMode = mode; }
    const std::string& GetClassLabel() const { return _classLabel; }
    bool IsRawUserFile() const { return _raw; }

    // Scrambled mode for every later read and flush (on at program load).
    static void TurnEncryption(bool on);
    static bool EncryptionOn() { return _encryption; }

    // ---- Scrambled twins ----
    // Makes the twin from the plain file, line by line; false when the plain
    // file cannot be read or the twin cannot be written.
    static bool Encrypt(const std::string& source, const std::string& twin);
    static std::string EncryptLine(const std::string& line, int lineNumber);
    static std::string DecryptLine(const std::string& line, int lineNumber);

    // ---- Lookups ----
    // The looked-up and substituted text, or "DoesNotExist".
    MultiType Find(const std::string& section, const std::string& key) const;
    // The text found, else the default, else "0" when the default is
    // "NoDefault".
    MultiType Value(const std::string& section, const std::string& key,
                    const std::string& def = "NoDefault") const;
    MultiType Value(const std::string& section, const std::string& key, const char* def) const;
    // The default is written "%f" (64 gives 64.000000).
    MultiType Value(const std::string& section, const std::string& key, double def) const;
    // Malformed texts count one error on the file and give the default.
    Color ValueAsColor(const std::string& section, const std::string& key, const Color& def) const;
    FrPoint ValueAsPoint(const std::string& section, const std::string& key, const FrPoint& def) const;
    Dimension ValueAsDimension(const std::string& section, const std::string& key,
                               const Dimension& def) const;
    // Value("Defines", name, -92573).
    MultiType DefinedValue(const std::string& name) const;
    // A number drawn from the range written in the text after the opening
    // bracket: "low,high]" (or "low/high]]" in the old syntax); a "." anywhere
    // makes it a fractional range.
    MultiType RandomNumber(const std::string& text) const;

    // ---- Global files ----
    static void LoadGlobals();
    // A new file of that path when it (or, in scrambled mode, its twin)
    // exists, else null; the caller owns it.
    static ConfigFile* GetGlobalConfig(const std::string& path);
    // The strings file's [text] entry of that name (a missing name is fatal),
    // or the old strings file's, or empty.
    static std::string GetString(const std::string& name);
    static void SetFastFailure(bool on);
    static void DeleteGlobalConfigs();

    // A configuration error the program cannot go on with: stops through the
    // one fatal assertion, naming the caller's source file and line, the
    // condition, and the file, section and key whose loading failed.
    [[noreturn]] static void FatalConfigError(const char* sourceFile, int sourceLine, const char* condition,
                                              const std::string& path, const std::string& section,
                                              const std::string& key);

    static ConfigFile* _globalCfg;     // owned; cfg/globals.cfg once loaded
    static ConfigFile* _stringsCfg;    // owned; cfg/strings.cfg once loaded
    static ConfigFile* _oldStringsCfg; // owned; cfg/oldstrings.cfg when strings.cfg is missing
    static bool _fastFailure;

    // ---- Assets (bodies in media/ConfigFileImages.cpp, ConfigFileFonts.cpp, ConfigFileSounds.cpp) ----
    // Creates and registers the sounds of the [sounds] section; run by the
    // reader after a complete read of a file that is not a raw user file.
    virtual void HandleSounds(bool yield);
    // A new sheet from an image registry entry "file[,columns[,rows[,flags]]]",
    // or null when the entry is missing; the caller owns it. A malformed entry
    // is fatal.
    virtual ImageResource* NewImageResource(const std::string& section, const std::string& key);
    // A new image of the file named by the entry, or null; the caller owns it.
    virtual Image* NewImage(const std::string& section, const std::string& key, bool perPixel = false,
                            int columns = 1, int rows = 1);
    // An image from the file entry when there is one, else from the registry
    // sheet named by the registry-key entry, or null; the caller owns it.
    virtual Image* SmartNewImage(const std::string& section, const std::string& registryKeyKey,
                                 const std::string& fileKey, bool perPixel = false, int columns = 1,
                                 int rows = 1);
    // The section's registered font, else a new one made from the section;
    // release it with SafeFontDelete.
    virtual Font* GetFont(const std::string& section);
    // A new font owned by the caller, or null when the section names no file.
    virtual Font* NewFont(const std::string& section, const std::string& fontKey = "font",
                          const std::string& sizeKey = "fontsize", const std::string& styleKey = "fontstyle");
    // The registered font named by the section's key RegisteredFont, or null.
    virtual Font* RegisteredFont(const std::string& section);
    // Whether the file itself holds the entry (no chain, no global files).
    virtual bool ValueExists(const std::string& section, const std::string& key) const;
    // Allows or stops writing back; files shipped with the program switch it
    // off so that they are never rewritten.
    virtual void AllowFlushes(bool on);

    // Registered fonts: one process-wide map, created on first use, that owns
    // its fonts until DestroyRegisteredFonts().
    static void RegisterFont(Font* font, const std::string& name);
    static Font* GetRegisteredFont(const std::string& name);
    static void RemoveRegisteredFont(const std::string& name);
    // Deletes the font unless it is registered; true when it was deleted.
    static bool SafeFontDelete(Font* font);
    static void DestroyRegisteredFonts();
    static FontMap* _GetRegisteredFontsMap();
    static FontMap* _registeredFonts; // owned; defined in ConfigFileFonts.cpp

protected:
    // Unregisters the sound map and deletes the file's sounds; run by the
    // destructor before the flush.
    void ReleaseSounds();

    std::string _classLabel; // "Config File", or the deriving reader's own label
    std::string _path;
    EntryMap _entries;
    ConfigFile* _parent; // not owned; must outlive this file
    mutable int _errors; // lookups of malformed values count here too
    bool _dirty;
    bool _flushesAllowed;
    bool _yield;
    bool _plain;
    bool _raw;
    bool _fastFailureCopy;
    int _textMode;
    SoundMap _soundMap;          // names of this file's sounds, registered with the sound registry
    std::vector<Sound*> _sounds; // owned; every sound this file made

private:
    void Read(bool requireScrambled, bool quiet, bool keyOnlyLines);
    void ReadLine(const std::string& line, std::string& section, bool keyOnlyLines);
    std::string BuildImage(bool scrambled) const;
    // Applies strings-file references, defined names and random ranges to
    // a text found for section/key.
    std::string Substitute(const std::string& text, const std::string& section, const std::string& key) const;
    // Reads commas + 1 decimal numbers of a colour, point or size entry;
    // false (with one error counted when malformed) when the default serves.
    bool ParseNumbers(const std::string& section, const std::string& key, int commas, bool exactCommas,
                      const char* what, long* numbers) const;

    static bool _encryption;
};
