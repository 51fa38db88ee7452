/*
 * Plays an animated splash described by a configuration file. BeginAnimation reads the file into
 * changes keyed by frame and one image per sprite, SetupSprites turns the images into scene
 * sprites, and DoState then steps _frame and lets ShowStuffAtFrame send that frame's changes
 * through the command table in ProcessSpriteCommand. A sprite's number is its index in _anims,
 * _spriteImages and _sprites alike, so these lists must stay in step. CleanUpAnimation ends it,
 * letting go of pictures and fonts before it deletes what they come from.
 */
#include "shell/AnimatedAppScript.h"

#include <algorithm>
#include <cstdlib>

#include "app/Framework.h"
#include "media/Canvas.h"
#include "media/Channel.h"
#include "media/Image.h"
#include "media/ImageResource.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "scene/AnimationManager.h"
#include "scene/GameTime.h"
#include "scene/ScreenTransitionCrossFade.h"
#include "shell/ConfigFileSplash.h"
#include "shell/SpriteRunnerConfigFile.h"
#include "sprites/CastMemberImage.h"
#include "sprites/CastMemberText.h"

namespace {

// Set while the splash plays; the hand-over to the fade-out happens once.
bool g_playingSplash = false;

// Reads the leading integer and ignores what follows; text without a number gives 0. Base 10 is
// fixed so that zero-padded numbers in section names are not taken as octal: "00012-00003" reads
// as 12.
int Number(const std::string& field)
{
    return static_cast<int>(std::strtol(field.c_str(), nullptr, 10));
}

// strtof expects the decimal point of the current C locale; text without a number gives 0.
float Fraction(const std::string& field)
{
    return std::strtof(field.c_str(), nullptr);
}

// "frame12-3": frame 12, sprite 3; no minus sign gives sprite 0.
void ParseSectionName(const std::string& name, int& frame, int& sprite)
{
    // Skips the word "frame", so the name must have at least five characters or substr throws.
    // "frame00012-00003" yields frame 12 and sprite 3.
    frame = Number(name.substr(5));
    const size_t minus = name.find('-');
    sprite = minus == std::string::npos ? 0 : Number(name.substr(minus + 1));
}

// ---- the sprite commands of the command table ----

using Fields = std::vector<std::string>;

// 0: "show", "hide", "fadein[,ms[,alpha]]" or "fadeout[,ms[,alpha]]"; a
// fade without its alpha starts from fully hidden or fully shown.
void ShowOrFade(CastMemberImage& sprite, const Fields& fields)
{
    const size_t count = fields.size();
    const std::string& word = fields[0];
    const int ms = count > 1 ? Number(fields[1]) : 1000;
    // -1 stands for a missing alpha, so a script that writes -1 itself gets the same treatment.
    int alpha = count > 2 ? Number(fields[2]) : -1;
    if (word == "show") {
        sprite.Show();
    } else if (word == "hide") {
        sprite.Hide();
    } else if (word == "fadein") {
        // The sprite is made transparent before it is shown, or it could flash at its old alpha.
        // With an alpha given, the fade goes to that value and the sprite is neither reset nor
        // shown first.
        if (alpha == -1) {
            sprite.SetAlpha(0);
            sprite.Show();
            alpha = 255;
        }
        // A negative time would turn into a huge unsigned number, so it counts as 0.
        sprite.FadeIn(alpha, static_cast<unsigned>(ms < 0 ? 0 : ms), nullptr);
    } else if (word == "fadeout") {
        // Only a fade-out without an alpha field is set back to 255 first; both forms end at 0.
        if (alpha == -1) {
            sprite.SetAlpha(255);
            sprite.Show();
        }
        sprite.FadeOut(0, static_cast<unsigned>(ms < 0 ? 0 : ms), nullptr);
    }
}

void SetSpriteAlpha(CastMemberImage& sprite, const Fields& fields)
{
    sprite.SetAlpha(Number(fields[0]));
}

void SetSpritePriority(CastMemberImage& sprite, const Fields& fields)
{
    sprite.SetPriority(Number(fields[0]), false);
}

// "x,y,ms"
void MoveSprite(CastMemberImage& sprite, const Fields& fields)
{
    // An incomplete argument leaves the sprite alone, as in the other commands with a fixed number
    // of fields.
    if (fields.size() >= 3)
        sprite.MoveTo(Number(fields[0]), Number(fields[1]),
                      static_cast<unsigned>(std::max(0, Number(fields[2]))), false, 1.0f);
}

// "scale,ms"
void ScaleSprite(CastMemberImage& sprite, const Fields& fields)
{
    if (fields.size() >= 2)
        sprite.ScaleTo(Fraction(fields[0]), Number(fields[1]), nullptr, 0.0f);
}

// "degrees,ms"; "0,0" stops the turning.
void RotateSprite(CastMemberImage& sprite, const Fields& fields)
{
    if (fields.size() < 2)
        return;
    const int degrees = Number(fields[0]);
    const int ms = Number(fields[1]);
    // Both have to be 0: "0,500" still goes to Rotate.
    if (degrees == 0 && ms == 0)
        sprite.StopRotating(false);
    else
        sprite.Rotate(static_cast<float>(degrees), ms);
}

// "degrees,ms"
void RotateSpriteTo(CastMemberImage& sprite, const Fields& fields)
{
    if (fields.size() >= 2)
        sprite.RotateTo(static_cast<float>(Number(fields[0])), Number(fields[1]), nullptr);
}

// "speed,times"
void LoopSprite(CastMemberImage& sprite, const Fields& fields)
{
    if (fields.size() >= 2)
        sprite.Loop(Number(fields[0]), Number(fields[1]), 0, 0);
}

// One number stops the loop on that frame (-1 drops the frame sequence);
// a list becomes the frame sequence, looping unless the sprite loops
// already.
void SpriteFrames(CastMemberImage& sprite, const Fields& fields)
{
    // An empty argument also arrives as one field and reads as 0, which stops the loop on frame 0.
    if (fields.size() == 1) {
        const int frame = Number(fields[0]);
        if (frame == -1)
            sprite.NewFrameSequence(nullptr, 0, true);
        else
            sprite.StopLooping(frame);
        return;
    }
    // The upper limit is applied before the lower one, so even a sprite with no frames ends up at
    // 0. With four frames, "0,2,9,-1" becomes 0, 2, 3, 0.
    const int last = sprite.GetNumFrames() - 1;
    std::vector<int> frames;
    for (const std::string& field : fields) {
        int frame = Number(field);
        if (frame > last)
            frame = last;
        if (frame < 0)
            frame = 0; // a list names frames from 0 up
        frames.push_back(frame);
    }
    // A running loop keeps the speed and count it was given by command 7 or the configuration.
    if (!sprite.GetLooping())
        sprite.Loop(100, -1, 0, 0);
    // The array belongs to this call and is gone once it returns.
    sprite.NewFrameSequence(frames.data(), static_cast<int>(frames.size()), true);
}

// "v" or "h" turns that mirroring on, "off" both off.
void MirrorSprite(CastMemberImage& sprite, const Fields& fields)
{
    // Turning on one direction leaves the other as it is, so "v" followed by "h" mirrors both
    // ways.
    if (fields[0] == "v") {
        sprite.MirrorVertical(true);
    } else if (fields[0] == "h") {
        sprite.MirrorHorizontal(true);
    } else if (fields[0] == "off") {
        sprite.MirrorVertical(false);
        sprite.MirrorHorizontal(false);
    }
}

void SmoothSprite(CastMemberImage& sprite, const Fields& fields)
{
    // Anything but "off" turns smoothing on, an empty argument included.
    sprite.UseSmoothing(fields[0] != "off");
}

} // namespace

AnimatedAppScript::AnimatedAppScript(Framework* framework, GameTime* clock) : AppScript(framework, clock)
{
    SetName("AnimatedAppScript");
    if (UsesDebugVar())
        DebugVar2(1, "AnimatedAppScript Constructor called");
}

AnimatedAppScript::~AnimatedAppScript()
{
    // After DeleteSplashObjects this finds null pointers and empty lists. Otherwise it can block
    // for about a second while sound fades.
    CleanUpAnimation(true);
}

// Empty fields are kept and the list never comes back empty: "a,,b" gives "a", "" and "b", and an
// empty argument gives one empty field. The command handlers rely on this when they read fields[0]
// without checking the size. A comma cannot be escaped, so a handler whose text may hold one takes
// the unsplit argument.
std::vector<std::string> AnimatedAppScript::SplitArgument(const std::string& argument)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t comma = argument.find(',', start);
        fields.push_back(
            argument.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    return fields;
}

// Frames per second times seconds: 40 ms frames over 10 seconds give 25 * 10 = 250. The frame
// length must not be 0. Without a configuration the count is 0, which makes DoState end the splash
// at its next frame step.
int AnimatedAppScript::GetFrameCount() const
{
    if (!_animConfig)
        return 0;
    return (1000 / _animConfig->_frameMillis) * _animConfig->_seconds;
}

// ---- the splash hooks ----------------------------------------------------------------------

void AnimatedAppScript::CreateSplashObjects()
{
    // The flag arms the single hand-over to the fade-out in DoState. BeginAnimation has to run
    // before SetupSprites, which builds its sprites from the images and configuration loaded
    // there.
    g_playingSplash = true;
    BeginAnimation(SplashAnimationFile(), false);
    SetupSprites();
    ChangeState(SHELL_LOAD_MENU, SplashFadeTime());
}

void AnimatedAppScript::DeleteSplashObjects()
{
    CleanUpAnimation(true);
    delete _music;
    _music = nullptr;
}

// ---- loading -------------------------------------------------------------------------------

void AnimatedAppScript::BeginAnimation(const std::string& path, bool yield)
{
    // Only the old configuration is replaced here. Sprites, images and keyframes of an earlier
    // animation stay in their lists, so CleanUpAnimation must run before another one is loaded.
    _frame = 0;
    delete _animConfig;
    _animConfig = new SpriteRunnerConfigFile(path);
    // A background of "0" marks a file without an animation: the configuration object stays, but
    // no keyframes or images are loaded and DoState skips the frame steps.
    if (_animConfig->_background == "0") {
        _hasAnimation = false;
        return;
    }
    _hasAnimation = true;
    std::vector<std::string> sections = _animConfig->GetSectionsThatStartWith("frame");
    std::string previous;
    for (const std::string& section : sections) {
        // Listed once per entry: one pass per section is the same.
        if (section == previous)
            continue;
        previous = section;
        int frame = 0;
        int sprite = 0;
        ParseSectionName(section, frame, sprite);
        // The key holds the argument and the value holds the command number: in section
        // "frame12-3", key "fadein,500" with value 0 becomes command 0 for sprite 3 on frame 12.
        for (const std::string& key : _animConfig->GetKeysInSection(section)) {
            if (!_animConfig->ValueExists(section, key))
                continue; // dropped as a duplicate meanwhile
            const int command = MultiType::ToInt(double(_animConfig->Value(section, key, 0.0)));
            AddKeyframeChange(frame, command, key, sprite);
            if (yield)
                GameTime::Sleep(5);
        }
    }
    // Every entry adds one image, a null one for picture "0", so that later positions still match
    // their sprite numbers.
    for (AnimData* data : _animConfig->_anims) {
        Image* image = nullptr;
        if (data->_img != "0") {
            SDL_PixelFormat* format = data->_transparency == 2 ? Canvas::Format32Alpha() : nullptr;
            ImageResource* sheet =
                new ImageResource(data->_img, data->_frames < 1 ? 1 : data->_frames, 1, format, true, false);
            sheet->AllowImageDelete(true);
            image = new Image(sheet, 0, 0, true);
        }
        _spriteImages.push_back(image);
        if (yield)
            GameTime::Sleep(5);
    }
}

// Keeps at most one change per sprite and command on a frame. An exact repeat is dropped; a
// different argument replaces the older one and goes to the end of the list, so it runs after the
// frame's other changes. For sprite 3 on frame 12, "fadein,500" followed by "fadein,900" leaves
// just the second.
void AnimatedAppScript::AddKeyframeChange(int frame, int command, const std::string& argument, int sprite)
{
    auto found = _keyframes.find(frame);
    if (found != _keyframes.end()) {
        std::vector<KeyframeChange*>& changes = found->second;
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            KeyframeChange* change = *it;
            if (change->_sprite != sprite || change->_command != command)
                continue;
            if (change->_text == argument)
                return;
            if (UsesDebugVar())
                DebugVar2(1, "DELETING DUPLICATE FRAME!! %d", command);
            // The older key leaves the configuration too, so that BeginAnimation, which may be
            // walking that section, can tell it was dropped. This has to come before the delete,
            // because the change's own text names the key.
            if (_animConfig) {
                char section[40];
                std::snprintf(section, sizeof(section), "frame%05d-%05d", frame, sprite);
                _animConfig->DeleteKey(section, change->_text);
            }
            delete change;
            // erase invalidates the iterator, so the loop must end here; a second match cannot
            // exist.
            changes.erase(it);
            break;
        }
    }
    KeyframeChange* change = new KeyframeChange(sprite, command);
    change->_text = argument;
    _keyframes[frame].push_back(change);
}

// The list owns its changes, so they are deleted before the entry goes. Removing the entry matters
// as well: CleanUpAnimation calls this until the map is empty.
void AnimatedAppScript::DeleteKeyFrame(int frame)
{
    auto found = _keyframes.find(frame);
    if (found == _keyframes.end())
        return;
    for (KeyframeChange* change : found->second)
        delete change;
    _keyframes.erase(found);
}

// ---- sprites and scene ----------------------------------------------------------------------

void AnimatedAppScript::SetupSprites()
{
    if (!_animConfig)
        return;
    Cast* scene = GetCast();
    // Sprites are appended in list order, so a keyframe's sprite number is the index of its
    // sprite.
    for (size_t i = 0; i < _spriteImages.size() && i < _animConfig->_anims.size(); ++i) {
        AnimData* data = _animConfig->_anims[i];
        CastMemberImage* sprite =
            new CastMemberImage(scene, _spriteImages[i], data->_pos.x, data->_pos.y, data->_pri, false);
        GetDefaultStuff(static_cast<int>(i), sprite, data);
        // The scene deletes the sprite from here on; _sprites keeps plain pointers for the
        // commands to use.
        sprite->DeleteOnRemovedFromCast(true);
        sprite->AllowInput(false);
        sprite->AllowDragging(false);
        sprite->AllowClicks(false);
        sprite->SetName("Splash sprite " + std::to_string(i));
        _sprites.push_back(sprite);
    }
    ResetGlobalAnimationDefaults();
}

// Puts a sprite into the starting state its configuration describes; an entry with picture "0"
// gets only its ID and name. Rotation and scale are compared with the current values too, so a
// sprite that was changed before goes back, while an unchanged one skips those calls.
void AnimatedAppScript::GetDefaultStuff(int index, CastMemberImage* sprite, AnimData* data)
{
    sprite->SetID(index + 100);
    sprite->SetName(data->_img);
    if (data->_img == "0")
        return;
    sprite->Move(data->_pos.x, data->_pos.y, true);
    sprite->SetAlpha(data->_alpha);
    if (data->_transparency == 1)
        sprite->UseTransparency(true);
    // No loops means standing still on frame 0, and any negative count is passed on as -1.
    if (data->_loops == 0)
        sprite->StopLooping(0);
    else
        sprite->Loop(data->_speed, data->_loops < 0 ? -1 : data->_loops, data->_beginDelay, data->_loopDelay);
    if (data->_visible)
        sprite->Show();
    else
        sprite->Hide();
    sprite->UseSmoothing(data->_smooth);
    // With a time the sprite starts turning; without one the rotation is a fixed angle, set only
    // if it or the present angle is not 0.
    if (data->_rotMillis > 0)
        sprite->Rotate(data->_rotation, data->_rotMillis);
    else if (data->_rotation != 0.0f || sprite->GetRotation() != 0.0f)
        sprite->RotateTo(data->_rotation, 0, nullptr);
    if (data->_scale != 1.0f || sprite->GetScaleX() != 1.0f || sprite->GetScaleY() != 1.0f)
        sprite->ScaleTo(data->_scale, 0, nullptr, 0.0f);
    if (data->_mirror == "h") {
        sprite->MirrorHorizontal(true);
    } else if (data->_mirror == "v") {
        sprite->MirrorVertical(true);
    } else {
        sprite->MirrorVertical(false);
        sprite->MirrorHorizontal(false);
    }
    // Runs after the loop settings because SpriteFrames checks whether the sprite loops already: a
    // list starts a loop of its own on a still sprite but keeps the speed set above on a looping
    // one.
    if (!data->_sequence.empty())
        ProcessSpriteCommand(sprite, 8, data->_sequence);
}

// The caller owns the result, which may be null. An empty name falls back to the configured
// background.
Image* AnimatedAppScript::NewBackground(const std::string& file)
{
    const std::string path = file.empty() && _animConfig ? _animConfig->_background : file;
    // "0" (no animation) names no picture: nothing to try to load.
    if (path.empty() || path == "0")
        return nullptr;
    return new Image(path);
}

void AnimatedAppScript::ReleaseBackground()
{
    if (!_backgroundImage)
        return;
    // Each cast lets go of the picture before it is deleted, or it would go on drawing freed
    // memory. A cast that shows another picture keeps it.
    Cast* scene = GetCast();
    if (scene && scene->GetBackground() == _backgroundImage)
        scene->SetBackground(static_cast<Image*>(nullptr));
    // GetCast may return another cast or null, so the menu's own cast is checked separately.
    if (scene != &_menuCast && _menuCast.GetBackground() == _backgroundImage)
        _menuCast.SetBackground(static_cast<Image*>(nullptr));
    delete _backgroundImage;
    _backgroundImage = nullptr;
}

// Takes zoom, sound, subtitle and background back to the start of the animation. The subtitle
// object stays, with empty text, because SplashSubtitle reuses it.
void AnimatedAppScript::ResetGlobalAnimationDefaults()
{
    Cast* scene = GetCast();
    if (scene)
        scene->ZoomBackground(1.0f, 0, 0);
    if (Music::IsPlaying())
        Music::Stop();
    Channel::StopAll();
    if (_subtitle)
        _subtitle->SetText("");
    // The old picture must go before the pointer is overwritten, or nothing would free it.
    ReleaseBackground();
    _backgroundImage = NewBackground("");
    if (scene && _animConfig) {
        Color colour = _animConfig->_bgColor;
        scene->SetBackgroundOffset(_animConfig->_bgOffset, colour);
        scene->SetBackground(_backgroundImage);
    }
}

// ---- the frames ----------------------------------------------------------------------------

void AnimatedAppScript::ShowStuffAtFrame()
{
    auto found = _keyframes.find(_frame);
    if (found == _keyframes.end())
        return;
    // A command may not change the list, but copy it to be safe.
    const std::vector<KeyframeChange*> changes = found->second;
    // The copy holds pointers only, so a command must not delete the changes of the current frame.
    for (KeyframeChange* change : changes) {
        // Commands 93 to 98 need no sprite, so a number without a sprite does not stop them. With
        // two sprites loaded, sprite 5 with command 94 still reaches the music, while sprite 5
        // with command 3 is reported and skipped.
        if (change->_sprite < 0 || change->_sprite >= static_cast<int>(_sprites.size())) {
            const bool global = change->_command >= 93 && change->_command <= 98;
            if (!global) {
                DebugVar2(-1, "splash frame %d: no sprite %d for command %d", _frame, change->_sprite,
                          change->_command);
                continue;
            }
            ProcessSpriteCommand(nullptr, change->_command, change->_text);
            continue;
        }
        ProcessSpriteCommand(_sprites[static_cast<size_t>(change->_sprite)], change->_command, change->_text);
    }
}

// Finds the row for the code, splits the argument and calls the row's handler. A splash-wide code
// added outside 93 to 98 also needs the range in ShowStuffAtFrame widened, or it is skipped when
// its sprite number has no sprite.
void AnimatedAppScript::ProcessSpriteCommand(CastMemberImage* sprite, int command,
                                             const std::string& argument)
{
    // The command table: codes 0 to 10 act on one sprite (and need it), 93
    // to 98 on the whole splash; other codes do nothing.
    struct Command {
        int code;
        void (*onSprite)(CastMemberImage& sprite, const Fields& fields);
        // Gets the unsplit argument as well, for text that may contain commas.
        void (AnimatedAppScript::*onSplash)(const std::string& argument, const Fields& fields);
    };
    static const Command kCommands[] = {
        {0, ShowOrFade, nullptr},
        {1, SetSpriteAlpha, nullptr},
        {2, SetSpritePriority, nullptr},
        {3, MoveSprite, nullptr},
        {4, ScaleSprite, nullptr},
        {5, RotateSprite, nullptr},
        {6, RotateSpriteTo, nullptr},
        {7, LoopSprite, nullptr},
        {8, SpriteFrames, nullptr},
        {9, MirrorSprite, nullptr},
        {10, SmoothSprite, nullptr},
        {93, nullptr, &AnimatedAppScript::SplashCrossFade},
        {94, nullptr, &AnimatedAppScript::SplashMusic},
        {95, nullptr, &AnimatedAppScript::SplashBackground},
        {96, nullptr, &AnimatedAppScript::SplashSubtitle},
        {97, nullptr, &AnimatedAppScript::SplashZoom},
        {98, nullptr, &AnimatedAppScript::SplashSound},
    };
    for (const Command& entry : kCommands) {
        if (entry.code != command)
            continue;
        const Fields fields = SplitArgument(argument);
        // Each row fills exactly one of the two pointers, so a row without onSplash has onSprite.
        // A sprite command that comes without a sprite is ignored.
        if (entry.onSplash)
            (this->*entry.onSplash)(argument, fields);
        else if (sprite)
            entry.onSprite(*sprite, fields);
        return;
    }
}

void AnimatedAppScript::SplashCrossFade(const std::string& argument, const Fields& /*fields*/)
{
    AnimationManager* primary = Primary();
    Image* next = NewBackground(argument);
    if (!primary) {
        // Without an animation manager there is no fade: the picture changes at once and the old
        // one is released here.
        ReleaseBackground();
        _backgroundImage = next;
        if (Cast* scene = GetCast())
            scene->SetBackground(_backgroundImage);
        return;
    }
    // The transition releases the picture it replaces.
    _backgroundImage = next;
    ScreenTransitionCrossFade* fade = new ScreenTransitionCrossFade(primary, next, 1000, nullptr);
    // _backgroundImage already points to the new picture, so without this call nothing would be
    // left to free the old one.
    fade->DeletePrevBackgroundImage();
    fade->Start();
}

// Takes "file[,ms[,times[,position]]]" or "fadeout[,ms]". "intro.ogg,2000,1,5.5" passes 2000, 1
// and 5.5 to Music::FadeIn, while "intro.ogg" alone goes to Music::Play with -1 times. The
// position is used only together with a fade-in.
void AnimatedAppScript::SplashMusic(const std::string& /*argument*/, const Fields& fields)
{
    const size_t count = fields.size();
    if (fields[0] == "fadeout") {
        Music::FadeOut(count > 1 ? Number(fields[1]) : 0);
        return;
    }
    // The old music is freed before its pointer is reused. If LoadMusic returns null, nothing
    // plays.
    delete _music;
    _music = Music::LoadMusic(fields[0]);
    const int ms = count > 1 ? Number(fields[1]) : 0;
    const int times = count > 2 ? Number(fields[2]) : -1;
    const double position = count > 3 ? double(Fraction(fields[3])) : 0.0;
    if (_music) {
        if (ms > 0)
            Music::FadeIn(_music, ms, times, position);
        else
            Music::Play(_music, times);
    }
}

// Changes the picture at once, unlike command 93. An empty argument brings back the configured
// background, and "0" leaves none.
void AnimatedAppScript::SplashBackground(const std::string& argument, const Fields& /*fields*/)
{
    ReleaseBackground();
    _backgroundImage = NewBackground(argument);
    if (Cast* scene = GetCast())
        scene->SetBackground(_backgroundImage);
}

void AnimatedAppScript::SplashSubtitle(const std::string& argument, const Fields& /*fields*/)
{
    // The object is made on first use; later commands change just its text, so font, colours and
    // position stay as first set.
    if (_subtitle) {
        _subtitle->SetText(argument);
        return;
    }
    Cast* scene = GetCast();
    // If the font or the scene is missing there is no subtitle this time, and the next subtitle
    // command tries again.
    if (!_animConfig || !_animConfig->_subtitleFontObj || !scene)
        return;
    SpriteRunnerConfigFile* c = _animConfig;
    _subtitle =
        new CastMemberText(scene, argument, c->_subtitleFontObj, c->_subtitleCol, c->_subtitleCol,
                           c->_subtitleShadowCol, c->_subtitleWidth, c->_subtitlePos.x, c->_subtitlePos.y, 0);
    _subtitle->DeleteOnRemovedFromCast(true);
    _subtitle->SetDropShadow(c->_subtitleShadow.x, c->_subtitleShadow.y, c->_subtitleShadowCol, 64);
    _subtitle->Justify(c->_subtitleJustify, true);
    _subtitle->SetName("Subtitle");
    _subtitle->Show();
}

// Takes three numbers, of which the first may be a fraction, and does nothing with fewer.
void AnimatedAppScript::SplashZoom(const std::string& /*argument*/, const Fields& fields)
{
    Cast* scene = GetCast();
    if (fields.size() >= 3 && scene)
        scene->ZoomBackground(Fraction(fields[0]), Number(fields[1]), Number(fields[2]));
}

void AnimatedAppScript::SplashSound(const std::string& /*argument*/, const Fields& fields)
{
    // Checked first because the lookup below would add an entry for the empty name.
    if (fields[0].empty())
        return;
    // The reference is the map's own slot, so a loaded sound is stored for the next use and freed
    // by CleanUpAnimation. A slot left null is tried again on the next call.
    Sound*& sound = _sounds[fields[0]];
    if (!sound)
        sound = Sound::LoadSound(fields[0], false);
    if (sound)
        sound->Play(fields.size() > 1 ? Number(fields[1]) : 0, nullptr);
}

// ---- states and keys ------------------------------------------------------------------------

void AnimatedAppScript::DoState(int state)
{
    AppScript::DoState(state);
    // The usual path is SHELL_LOAD_MENU, SHELL_SPLASH_FRAME once per frame, SHELL_SPLASH_DONE and
    // SHELL_SPLASH_FADEOUT; a key press goes through SHELL_SPLASH_SKIP to SHELL_SPLASH_DONE.
    switch (state) {
    case SHELL_LOAD_MENU:
        if (_hasAnimation)
            ChangeState(SHELL_SPLASH_FRAME);
        else
            ChangeState(SHELL_SPLASH_DONE, kNoAnimationWaitMs);
        break;
    case SHELL_SPLASH_FRAME: {
        // Counting comes before showing, so with 250 frames this state shows 1 to 249 and the
        // 250th step ends the animation.
        ++_frame;
        const int frames = GetFrameCount();
        // Without a configuration the count is 0 and this test fails, so _animConfig is not null
        // inside the branch.
        if (_frame < frames) {
            ChangeState(SHELL_SPLASH_FRAME, _animConfig->_frameMillis);
            ShowStuffAtFrame();
        } else {
            _frame = frames;
            ChangeState(SHELL_SPLASH_DONE, kFrameStepAfterEndMs);
        }
        break;
    }
    case SHELL_SPLASH_DONE:
        if (g_playingSplash) {
            // Cleared before the change of state, so entering SHELL_SPLASH_DONE again does nothing
            // more.
            g_playingSplash = false;
            ChangeState(SHELL_SPLASH_FADEOUT);
        }
        break;
    case SHELL_SPLASH_SKIP:
        ChangeState(SHELL_SPLASH_DONE);
        break;
    default:
        break;
    }
}

bool AnimatedAppScript::KeyUp(SDLKey key, SDLMod modifiers, unsigned short character, bool alphanumeric)
{
    if (AppScript::KeyUp(key, modifiers, character, alphanumeric))
        return true;
    // These keys count only while frames are running; in other states false leaves them to others.
    if ((key == SDLK_RETURN || key == SDLK_SPACE || key == SDLK_ESCAPE) && GetState() == SHELL_SPLASH_FRAME) {
        ChangeState(SHELL_SPLASH_SKIP, kSkipDelayMs);
        return true;
    }
    return false;
}

// ---- clean-up -------------------------------------------------------------------------------

void AnimatedAppScript::CleanUpAnimation(bool fadeSounds)
{
    // The waits let what still sounds fade out before its sounds are freed.
    // The splash has faded the screen to black by now: with nothing left to
    // hear, waiting would only show the player a black screen for longer.
    const bool musicPlays = Music::IsPlaying();
    // The waits match the fades: with music, 500 + 500 ms cover its 1000 ms fade; without it, one
    // wait of 500 ms covers the channels. Both block the caller. On a second call _animConfig and
    // _music are null, so nothing waits.
    if (fadeSounds && (_animConfig || _music) && (musicPlays || !Channel::AllStopped())) {
        Channel::FadeAll(500);
        if (musicPlays) {
            Music::FadeOut(1000);
            GameTime::Sleep(500);
        }
        GameTime::Sleep(500);
    }
    // The subtitle draws with the animation reader's font: it goes first.
    if (_subtitle) {
        _subtitle->Hide();
        if (Cast* scene = _subtitle->GetCast())
            scene->SafeDelete(_subtitle);
        _subtitle = nullptr;
    }
    if (_animConfig) {
        for (CastMemberImage* sprite : _sprites) {
            // The sprite shows a copy over our sheet: let go of it before
            // the sheet goes; the scene deletes the sprite itself.
            sprite->SetImage(nullptr);
            if (Cast* scene = sprite->GetCast())
                scene->SafeDelete(sprite);
        }
        for (auto& entry : _sounds)
            delete entry.second;
        // Entries for picture "0" are null, which delete accepts.
        for (Image* image : _spriteImages)
            delete image;
        while (!_keyframes.empty())
            DeleteKeyFrame(_keyframes.begin()->first);
        delete _animConfig;
        _animConfig = nullptr;
    }
    // Emptying the lists leaves no dangling pointers, so a second call finds nothing to delete.
    _sprites.clear();
    _spriteImages.clear();
    _sounds.clear();
    // Changes added without a configuration miss the block above and are freed here; after that
    // block the map is already empty.
    for (auto& entry : _keyframes)
        for (KeyframeChange* change : entry.second)
            delete change;
    _keyframes.clear();
    delete _music;
    _music = nullptr;
    ReleaseBackground();
}
