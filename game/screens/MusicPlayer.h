#pragma once
// MusicPlayer: the game's music. At most one stream plays. A screen asks for
// its music by a symbol ("map", "journal", a search location's name and
// set); cfg/music.cfg gives the symbol either a numbered sequence of files,
// which the sequencer (CMusicContoller) plays one after the other in an
// endless cycle, or one file of [music] that loops for ever. A symbol that
// carries a number ("<name>:<n>") maps its name through [Defines] of
// cfg/thegame.cfg first.
//
// The controller owns the one player of a run and hands it to the screens
// through their hosts. It owns the music table and the stream; the
// sequencer stands in the controller's scene, which owns it. The mixer's
// music-finished hook only raises a flag on the audio thread; everything
// here runs on the main thread.

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

class Cast;
class CMusicContoller;
class ConfigFile;
class Music;

class MusicPlayer {
public:
    // The longest a piece whose decode is under way is waited for.
    static constexpr Uint32 kMusicDecodeWaitMs = 250;

    // The sequencer is made in the scene that scene answers then (the
    // controller's current one), or in none.
    explicit MusicPlayer(std::function<Cast*()> scene = nullptr) : sceneOfSequencer(std::move(scene)) {}
    ~MusicPlayer();
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // loops -1 repeats for ever, 0 plays once. The music that plays already
    // is not restarted.
    void PlayMusic(const std::string& file, int loops);
    void PlayMusic(Music* music, int loops);
    void StopMusic();
    // The sequence that plays ends too.
    void StopAllMusic();
    void PlayNextMusicInQueue(bool removeCurrent);
    // A symbol's sequence of cfg/music.cfg, else its looped entry of
    // [music], else silence.
    void PlayMusicSymbol(const std::string& symbol);
    // The sequencer's frame step: a finished stream signalled by the mixer
    // is stopped here, on the main thread.
    void MusicFrameStep();
    // The sequencer's frame: a sequence moves on once nothing plays (never
    // with music switched off, when nothing ever plays).
    void SequenceFrame();
    // Hands every file of cfg/music.cfg to the music store's thread (once
    // the device is open; again at the next music otherwise).
    void PrepareMusic();

    ConfigFile* musicConfig = nullptr; // owned; cfg/music.cfg, read with the game's resources
    ConfigFile* defines = nullptr;     // not owned; cfg/thegame.cfg, whose [Defines] rename symbols
    Music* currentMusic = nullptr;     // owned; the stream that plays or last played
    std::string currentMusicName;
    std::vector<std::string> musicQueue;        // the files of the sequence that plays
    int musicQueueIndex = -1;                   // the next file of musicQueue
    CMusicContoller* musicController = nullptr; // not owned; the scene's, kept for the run

private:
    std::function<Cast*()> sceneOfSequencer;
    int musicFailuresInARow = 0; // files of the sequence that failed to open, one after the other
    bool musicPrepared = false;  // every file of the music table handed to the store for decoding
};
