// OptionsDialog: volumes with previews, full screen, tooltips, credits,
// tell-a-friend and the relaxed-mode item.

#include "shell/OptionsDialog.h"

#include <typeinfo>

#include "app/Framework.h"
#include "app/Thread.h"
#include "dialogs/ConfigFileHighDetailDialog.h"
#include "dialogs/ConfigFileTellAFriendDialog.h"
#include "dialogs/DialogItem.h"
#include "dialogs/TellAFriendDialog.h"
#include "foundation/ConfigFileGame.h"
#include "foundation/Debug.h"
#include "foundation/MultiType.h"
#include "foundation/StringUtils.h"
#include "media/Channel.h"
#include "media/Music.h"
#include "media/Sound.h"
#include "scene/AnimationManager.h"
#include "shell/AppScript.h"
#include "shell/WebUpdater.h"

namespace {

constexpr int kMusicPreviewFadeInMs = 500;
constexpr int kMusicPreviewFadeOutMs = 1000;
constexpr int kSamplePreviewRepeats = 99;

// A slider exists when its section names a left picture by registry name or file.
bool SliderConfigured(ConfigFile* cfg, const char* section)
{
    // Either key is enough. A slider with neither is not loaded, and its item pointer stays null,
    // which the preview code takes as no such slider.
    return !std::string(cfg->Value(section, "leftimagename", "")).empty() ||
           !std::string(cfg->Value(section, "leftimage", "")).empty();
}

int Number(ConfigFile* cfg, const char* section, const char* key, const char* def)
{
    return MultiType::ToInt(cfg->Value(section, key, def));
}

void PlaySelect()
{
    Sound::Play("AU_DIALOG_SELECT", nullptr, -1, 1);
}

} // namespace

int OptionsDialog::VolumeOfSlider(int value)
{
    // Truncates: 50 gives 64, 33 gives 42.24 and so 42.
    return static_cast<int>(static_cast<float>(value) * 128.0f / 100.0f);
}

int OptionsDialog::SliderOfVolume(int volume)
{
    // 0.0078125 is 1/128, so this undoes VolumeOfSlider except for what truncation loses: slider
    // 33 is stored as 42, and 42 comes back as 32.8, shown as 32.
    return static_cast<int>(static_cast<float>(volume) * 0.0078125f * 100.0f);
}

OptionsDialog::OptionsDialog(Framework* framework, AppScript* script, ConfigFileGame* settings,
                             ConfigFile* cfg, ConfigFileHighDetailDialog* highDetail,
                             ConfigFileTellAFriendDialog* tellAFriend, Cast* scene, int dialogId,
                             DialogAttributes* attributes, DialogListener* listener)
    : CastMemberDialogResizable(cfg, scene, dialogId, attributes, listener, 0, true),
      _cfg(cfg),
      _gameCfg(settings),
      _highDetailCfg(highDetail),
      _framework(framework),
      _script(script),
      _tellAFriendCfg(tellAFriend)
{
    SetName("OptionsDialog");
    // Without a reader the dialog gets no controls at all, and the item pointers keep their null
    // defaults.
    if (!_cfg)
        return;
    const bool fullScreenLoaded = _fullScreenBox.Load(_cfg, "fullscreen");
    const bool tooltipsLoaded = _tooltipsBox.Load(_cfg, "tooltips");
    const bool okLoaded = _okButton.Load(_cfg, "okbutton");
    const bool creditsLoaded = _creditsButton.Load(_cfg, "creditsbutton");
    // The button's section is loaded only when this switch is not zero, so a layout may describe
    // the button and still leave it out.
    _tellAFriendEnabled = Number(_cfg, "tellafriend", "use", "0");
    const bool tellAFriendLoaded =
        _tellAFriendEnabled != 0 && _tellAFriendButton.Load(_cfg, "tellafriendbutton");

    if (okLoaded)
        _okButton.AddTo(this, kOkItem, 1);
    // The credits stand over this dialog, which answers again when they
    // close: the credits button leaves it open.
    if (creditsLoaded)
        _creditsButton.AddTo(this, kCreditsItem, 0);

    // Without settings the sliders stand at the maximum volume.
    const int soundsVolume = _gameCfg ? _gameCfg->GetSoundsVolume() : ConfigFileGame::kMaxVolume;
    const int musicVolume = _gameCfg ? _gameCfg->GetMusicVolume() : ConfigFileGame::kMaxVolume;
    if (SliderConfigured(_cfg, "soundsslider")) {
        if (_soundsSlider.Load(_cfg, "soundsslider")) {
            _soundsSlider.AddTo(this, kSoundsItem, SliderOfVolume(soundsVolume));
            _soundsItem = _soundsSlider.GetItem();
        }
        // Only the value 1 lets the sounds slider drive the music too. The key is read just for a
        // configured sounds slider; otherwise the flag stays 0 and the two volumes are separate.
        _soundControlsMusic = Number(_cfg, "soundsslider", "soundcontrolsmusic", "0") == 1 ? 1 : 0;
    }
    if (SliderConfigured(_cfg, "musicslider") && _musicSlider.Load(_cfg, "musicslider")) {
        _musicSlider.AddTo(this, kMusicItem, SliderOfVolume(musicVolume));
        _musicItem = _musicSlider.GetItem();
    }

    ControlLabel* labels[] = {&_optionsLabel, &_musicLabel, &_soundsLabel};
    const char* labelSections[] = {"optionslabel", "musiclabel", "soundslabel"};
    for (int i = 0; i < 3; ++i)
        if (labels[i]->Load(_cfg, labelSections[i]))
            labels[i]->AddTo(this);

    if (tellAFriendLoaded)
        _tellAFriendButton.AddTo(this, kTellAFriendItem, 0);

    if (fullScreenLoaded) {
        bool on = _gameCfg && _gameCfg->GetFullScreen();
        // By default the box shows the mode the screen is really in, which can differ from the
        // stored setting. With reflectreality set to another value it shows the setting. No
        // framework or no primary manager gives an unchecked box.
        if (Number(_cfg, "fullscreen", "reflectreality", "1") == 1) {
            AnimationManager* primary = _framework ? _framework->GetAnimationManager() : nullptr;
            on = primary && primary->IsFullScreen();
        }
        _fullScreenBox.AddTo(this, kFullScreenItem, on,
                             Number(_cfg, "fullscreen", "immediateaction", "1") == 1);
    }
    if (tooltipsLoaded)
        _tooltipsBox.AddTo(this, kTooltipsItem, _script ? _script->_tooltipsOn : true, true);
    // -1 means that the full-screen box has not been clicked yet; 0 or 1 is the setting Esc has to
    // put back.
    _savedFullScreen = -1;
}

OptionsDialog::~OptionsDialog()
{
    // Comes first, while the items and the script are still there to be used: a sample repeating
    // on its channel would otherwise go on after the dialog is gone.
    StopPreviews();
    // A confirmation that stands in a scene is handed to that scene for deletion, since the scene
    // may still be working with it; one without a scene is deleted directly.
    if (_confirmation) {
        if (Cast* scene = _confirmation->GetCast())
            scene->SafeDelete(_confirmation);
        else
            delete _confirmation;
        _confirmation = nullptr;
    }
}

unsigned int OptionsDialog::NextDueTime(unsigned int now)
{
    // The previews follow the slider presses and the sound's own cues; the
    // rest runs as in the resizable dialog.
    return DueTimeIfKind(now, typeid(OptionsDialog));
}

void OptionsDialog::Init(ConfigFile* cfg, const std::string& section)
{
    // The constructor adds neither the version label nor the relaxed-mode box, so both are looked
    // up after the base class has read the layout. A layout without them is accepted.
    CastMemberDialogResizable::Init(cfg, section);
    if (DialogItem* version = GetItemByID(kVersionItem))
        version->SetText("ver " + Debug::GetProductVersion());
    ShowRelaxedMode();
}

void OptionsDialog::ShowRelaxedMode()
{
    // The box shows the mode of the game under way; the mode itself is
    // chosen when a game starts, so a click never changes it.
    DialogItem* box = GetItemByID(kRelaxedItem);
    if (!box)
        return;
    const bool relaxed = _script && _script->IsRelaxedGame();
    box->SetState(relaxed);
    // The committed state is set along with the shown one, so that the two agree and the click
    // leaves no trace.
    box->SetCommittedState(relaxed);
    box->RepaintBackground();
}

void OptionsDialog::DialogItemSet(int /*dialogId*/, int itemId, int value, bool on)
{
    // Values set while the dialog is being built are not the player's changes: they must not mark
    // the settings as changed or touch the mixer.
    if (IsInitializing())
        return;
    // The check boxes react only while the dialog is in a scene; the sliders work without one.
    const bool inScene = GetAnimationManager() != nullptr;
    switch (itemId) {
    case kSoundsItem: {
        const int volume = VolumeOfSlider(value);
        _changed = true;
        // The false keeps the new value in memory; the write to disk waits for the Flush on OK.
        if (_gameCfg)
            _gameCfg->SetSoundsVolume(volume, false);
        if (_framework)
            _framework->SetVolumeSounds(volume);
        // One slider for both: the music gets the same volume, in the settings and in the mixer.
        if (_soundControlsMusic) {
            if (_gameCfg)
                _gameCfg->SetMusicVolume(volume, false);
            if (_framework)
                _framework->SetVolumeMusic(volume);
        }
        RepaintAll(nullptr);
        break;
    }
    case kMusicItem: {
        const int volume = VolumeOfSlider(value);
        if (_framework)
            _framework->SetVolumeMusic(volume);
        _changed = true;
        if (_gameCfg)
            _gameCfg->SetMusicVolume(volume, false);
        RepaintAll(nullptr);
        break;
    }
    case kFullScreenItem:
        if (!inScene)
            break;
        // The value passed in is the new state, so the one before it is the opposite. Only the
        // first click records it: starting unchecked, the first click saves 0, and a second or
        // third click leaves that 0 alone.
        if (_savedFullScreen == -1)
            _savedFullScreen = on ? 0 : 1;
        PlaySelect();
        _changed = true;
        // Only the setting changes here. The screen switches in DialogButtonClicked, on OK.
        if (_gameCfg)
            _gameCfg->SetFullScreen(on, false);
        break;
    case kTooltipsItem:
        if (!inScene)
            break;
        PlaySelect();
        _changed = true;
        // Flips the script's flag instead of copying the box. The two stay in step because the
        // constructor gave the box its state from this same flag.
        if (_script)
            _script->_tooltipsOn = !_script->_tooltipsOn;
        break;
    case kRelaxedItem:
        if (!inScene)
            break;
        PlaySelect();
        // The notice over this dialog says why the box does not change the
        // mode; the box goes back when the notice closes.
        if (_script && _script->IsLevelUnderWay())
            _script->ShowRelaxedDialog(this);
        else
            ShowRelaxedMode();
        RepaintAll(nullptr);
        break;
    default:
        break;
    }
}

void OptionsDialog::StopPreviews()
{
    // SliderStop works on the pressed item, so each slider is put in that place in turn and the
    // real pressed item is restored at the end. A slider with no preview running is left as it is,
    // which makes it harmless to call this at any click.
    DialogItem* former = _pressedItem;
    DialogItem* sliders[] = {_soundsItem, _musicItem};
    for (DialogItem* slider : sliders) {
        if (!slider)
            continue;
        _pressedItem = slider;
        SliderStop();
    }
    _pressedItem = former;
}

void OptionsDialog::DialogButtonClicked(int dialogId, int itemId, int /*how*/)
{
    PlaySelect();
    StopPreviews();
    // This dialog also hears the buttons of the dialogs it opens, and their item numbers overlap:
    // item 1 is OK here and in the tell-a-friend dialog. The dialog number therefore has to be
    // tested first.
    if (dialogId == GetID()) {
        switch (itemId) {
        case kOkItem:
            // An OK without changes neither writes the file nor touches the screen mode.
            if (_changed) {
                _changed = false;
                if (_gameCfg) {
                    // The settings are flushed before the screen mode is switched, so the file
                    // already holds the choice when the switch begins.
                    _gameCfg->Flush();
                    if (_script)
                        _script->SetFullScreen(_gameCfg->GetFullScreen());
                }
            }
            break;
        case kCreditsItem:
            if (_script)
                _script->ShowGameCredits();
            break;
        case kTellAFriendItem:
            OpenTellAFriend();
            break;
        default:
            break;
        }
    } else if (dialogId == kTellAFriendDialog && itemId == kOkItem) {
        SendTellAFriend();
    } else if (dialogId == kRelaxedDialog) {
        ShowRelaxedMode();
        RepaintAll(nullptr);
    }
}

void OptionsDialog::OpenTellAFriend()
{
    if (!_script || !_tellAFriendCfg)
        return;
    // The script holds a single tell-a-friend dialog, so the former one is dropped before its
    // pointer is overwritten.
    AppScript::DropDialog(_script->_tellAFriendDialog);
    TellAFriendDialog* dialog = new TellAFriendDialog(_tellAFriendCfg, GetCast(), kTellAFriendDialog, this);
    _script->_tellAFriendDialog = dialog;
    dialog->SetListener(this);
    dialog->Init(_tellAFriendCfg, "dialog");
    Control* back = dialog->GetBackgroundControl();
    const FrPoint pos = back ? back->GetPos() : FrPoint(-1, -1);
    // The qualified name calls the image dialog's Show directly, past any override in the derived
    // classes.
    dialog->CastMemberDialogImage::Show(0, 0, pos.x, pos.y, true, 200);
}

void OptionsDialog::SendTellAFriend()
{
    // The script's pointer has a more general type; the cast gives null both for no dialog and for
    // one of another kind, and then nothing is sent.
    TellAFriendDialog* dialog =
        _script ? dynamic_cast<TellAFriendDialog*>(_script->_tellAFriendDialog) : nullptr;
    // Addresses that fail the check stop everything here: no request is made, the dialog is not
    // detached and no confirmation follows.
    if (!dialog || !dialog->CheckEMail())
        return;
    const std::string sender = StringUtils::URLEncode(dialog->GetFrom());
    const std::string recipient = StringUtils::URLEncode(dialog->GetTo());
    // The addresses themselves are never logged.
    WebUpdater* running = _framework ? _framework->GetWebUpdater() : nullptr;
    if (running && running->IsRunning() && _verbose)
        DebugVar2(0, "Send E-Mail Failed! a request is still running");
    if (_framework)
        _framework->CreateNewWebUpdater(1, sender, "", recipient);
    dialog->DetachDialog();
    // The confirmation is timed, not tied to the answer: DoState opens it when this state is
    // reached after 800 ms, whether or not the request has finished.
    ChangeState(kConfirmationState, kConfirmationDelayMs);
}

void OptionsDialog::DoState(int state)
{
    CastMemberDialogResizable::DoState(state);
    if (state != kConfirmationState || !_tellAFriendCfg)
        return;
    // A second mail in the same dialog would find the first confirmation still stored, so that one
    // is disposed of before the pointer is replaced.
    if (_confirmation) {
        if (Cast* scene = _confirmation->GetCast())
            scene->SafeDelete(_confirmation);
        else
            delete _confirmation;
    }
    _confirmation = new CastMemberDialogResizable(_tellAFriendCfg, GetCast(), kConfirmationDialog, nullptr,
                                                  this, 0, false);
    _confirmation->Init(_tellAFriendCfg, "confirmation");
    Control* back = _confirmation->GetBackgroundControl();
    const FrPoint pos = back ? back->GetPos() : FrPoint(-1, -1);
    _confirmation->CastMemberDialogImage::Show(0, 0, pos.x, pos.y, true, 200);
}

void OptionsDialog::SliderStart()
{
    if (!_pressedItem)
        return;
    if (_pressedItem == _musicItem && !_musicPreviewing) {
        // Music that plays already (the menu's own) is heard at the knob's
        // volume as it moves: restarting it as the preview and fading it out
        // on release would leave the menu silent. Where nothing would be
        // heard (no music, a paused level's, a preview fading out), the menu
        // music is the preview.
        if (Music::IsPlaying() && !Music::IsPaused() && !Music::IsFadingOut())
            return;
        // Marks the music as started by this dialog. SliderStop fades out only music with this
        // mark.
        _musicPreviewing = true;
        if (_script && _script->_menuMusic)
            Music::FadeIn(_script->_menuMusic, kMusicPreviewFadeInMs, -1, 0);
    } else if (_pressedItem == _soundsItem && _soundControlsMusic == 0) {
        // The channel is kept so that SliderStop can end the repeating sample on it. Without a
        // channel or a sample the press is silent, and a sounds slider that also drives the music
        // never gets here.
        _previewChannel = Channel::GetChannel(-1);
        if (_previewChannel && _script && _script->_volumeSample)
            _previewChannel->Play(_script->_volumeSample, kSamplePreviewRepeats, -1, nullptr, "", -1, 1);
    }
}

void OptionsDialog::SliderStop()
{
    if (!_pressedItem)
        return;
    if (_pressedItem == _musicItem) {
        // Menu music that was playing before the press has no mark and plays on after the release.
        if (_musicPreviewing) {
            _musicPreviewing = false;
            Music::FadeOut(kMusicPreviewFadeOutMs);
        }
    } else if (_pressedItem == _soundsItem && _previewChannel) {
        // Cuts the repeating sample and plays it once more without repeats, so the player hears
        // the volume just chosen. Clearing the channel afterwards keeps a later StopPreviews from
        // playing it again.
        _previewChannel->Stop();
        if (_script && _script->_volumeSample)
            _previewChannel->Play(_script->_volumeSample, 0, -1, nullptr, "", -1, 1);
        _previewChannel = nullptr;
    }
}

bool OptionsDialog::EscKeyPressed()
{
    // Clears the mark before the base class handles the key, so a later OK would not flush these
    // changes.
    _changed = false;
    if (_savedFullScreen != -1) {
        // Puts back the setting from before the first click, in memory only. The screen itself
        // needs nothing, because it changes only on OK.
        if (_gameCfg)
            _gameCfg->SetFullScreen(_savedFullScreen != 0, false);
        _savedFullScreen = -1;
    }
    return CastMemberDialogResizable::EscKeyPressed();
}
