// The game's answers to the shell's dialog hooks: the play-mode dialog of a
// new game, the relaxed-mode reader and the relaxed-mode dialog over the
// options dialog.

#include "controller/TheScript.h"

#include "app/Framework.h"
#include "dialogs/CRMConfigFile.h"
#include "dialogs/PlayDialog.h"
#include "dialogs/RelaxedModeDialog.h"
#include "dialogs/TheCreditsConfigFile.h"
#include "dialogs/TheCreditsDialog.h"
#include "scene/Cast.h"
#include "shell/OptionsDialog.h"

namespace {

constexpr int kRelaxedDialogX = 200;
constexpr int kRelaxedDialogY = 200;
constexpr int kRelaxedDialogValue = 11;
constexpr int kCreditsDialog = 21;

} // namespace

CastMemberDialog* TheScript::CreatePlayDialog()
{
    Cast* scene = GetCast();
    if (!_playConfig || !scene) {
        DebugVar2(0, "no play-mode dialog to show: cfg/dplay.cfg is missing");
        return nullptr;
    }
    PlayDialog* dialog =
        new PlayDialog(_framework, this, _framework ? _framework->GetGameConfig() : nullptr, _playConfig,
                       _highDetailConfig, _tellAFriendConfig, scene, kPlayModeDialog, nullptr, nullptr);
    dialog->Init(_playConfig, "dialog");
    dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
    return dialog;
}

ConfigFile* TheScript::CreateRelaxedConfig()
{
    return new CRMConfigFile();
}

void TheScript::ShowRelaxedDialog(OptionsDialog* options)
{
    DropDialog(_relaxedModeDialog);
    CRMConfigFile* layout = dynamic_cast<CRMConfigFile*>(_relaxedConfig);
    if (!options || !layout || !options->GetCast())
        return;
    RelaxedModeDialog* dialog = new RelaxedModeDialog(
        layout, options->GetCast(), OptionsDialog::kRelaxedDialog, layout->skin, this, kRelaxedDialogValue);
    dialog->SetListener(options);
    _relaxedModeDialog = dialog;
    dialog->CastMemberDialogImage::Init();
    dialog->CastMemberDialogImage::Show(3, 0, kRelaxedDialogX, kRelaxedDialogY, true, 200);
}

void TheScript::ShowGameCredits()
{
    Cast* scene = GetCast();
    if (!scene)
        return;
    DropDialog(credits.dialog);
    if (!credits.layout)
        credits.layout.reset(new TheCreditsConfigFile(_framework));
    auto* layout = static_cast<TheCreditsConfigFile*>(credits.layout.get());
    TheCreditsDialog* dialog = new TheCreditsDialog(layout, scene, kCreditsDialog, layout->GetSkin(), this);
    if (!dialog->ShowOverCurrentDialog()) {
        delete dialog;
        return;
    }
    credits.dialog = dialog;
}

TheScript::CreditsHolder::~CreditsHolder()
{
    if (dialog) {
        if (Cast* scene = dialog->GetCast())
            scene->Remove(dialog, true);
        delete dialog;
        dialog = nullptr;
    }
    layout.reset();
}
