// The answer of the update server and what the menu makes of it: promotions,
// news lines, update offers with their dialogs, and the [extras] controls of
// the menu.
#include "shell/AppScript.h"

#include <algorithm>

#include "app/Application.h"
#include "dialogs/CastMemberDialogResizable.h"
#include "dialogs/Control.h"
#include "dialogs/ControlButton.h"
#include "dialogs/ControlLabel.h"
#include "foundation/Debug.h"
#include "foundation/FatalAssert.h"
#include "foundation/StringUtils.h"
#include "media/Image.h"
#include "media/Font.h"
#include "media/Sound.h"
#include "scene/Cast.h"
#include "shell/ConfigFileMenu.h"
#include "sprites/CastMemberButton.h"
#include "sprites/CastMemberText.h"

namespace {

constexpr int kUpdateButtonBlinks = 25;
const char* const kAutoUpdaterFile = "WebUpdater.exe";

// The text between two star positions (each npos when that star is missing);
// standard substring rules: a missing end runs to the end of the answer.
std::string Between(const std::string& text, size_t from, size_t to)
{
    if (from == std::string::npos || from + 1 > text.size())
        return std::string();
    const size_t start = from + 1;
    return text.substr(start, to == std::string::npos ? std::string::npos : to - start);
}

size_t NextStar(const std::string& text, size_t after)
{
    return after == std::string::npos ? std::string::npos : text.find('*', after + 1);
}

} // namespace

// There is no automatic updater in this system: nothing takes an update over.
namespace AutoUpdater {
bool HandleUpdate(const std::string& /*description*/)
{
    return false;
}
bool HandleUpdateNew(const std::string& /*description*/)
{
    return false;
}
} // namespace AutoUpdater

void AppScript::ReadWebReply()
{
    if (!_menuConfig)
        return;
    const std::string& answer = _webReply;
    if (answer.find("promo*") != std::string::npos) {
        if (_menuConfig->_promoLink != answer) {
            _menuConfig->SetPromo(answer);
            ShowUpdaterDialog(answer);
        }
    } else if (answer.find("news*") != std::string::npos) {
        const size_t p1 = answer.find('*');
        const size_t p2 = NextStar(answer, p1);
        if (p1 != std::string::npos && p2 != std::string::npos)
            _menuConfig->SetNews(answer.substr(p1 + 1, p2 - p1 - 1));
        else
            _menuConfig->SetNews(answer.size() > 5 ? answer.substr(5) : std::string());
    } else if (answer.find("oof*") != std::string::npos) {
        ShowUpdaterDialog(answer);
    } else if (answer.find("ood*") != std::string::npos) {
        _menuConfig->SetPromo(answer);
        ShowUpdaterDialog(answer);
    } else if (_menuConfig->_promoLink.find("ood*") != std::string::npos && _updateButtonSprite) {
        _updateButtonSprite->Show();
        _updateButtonSprite->Blink(kUpdateButtonBlinks);
    }
}

void AppScript::ShowUpdaterDialog(const std::string& answer)
{
    if (!_menuConfig)
        return;
    _updateRequired = false;
    std::string message;
    const size_t p1 = answer.find('*');
    const size_t p2 = NextStar(answer, p1);
    const size_t p3 = NextStar(answer, p2);
    if (answer.find("oof*") != std::string::npos)
        _updateRequired = true;
    int dialogId = kPromoDialog;
    if (!_updateRequired && answer.find("ood*") == std::string::npos) {
        message = Between(answer, p1, p2);
        _updateUrl = Between(answer, p2, p3);
    } else {
        _updateUrl = Between(answer, p1, p2);
        if (p2 != std::string::npos && (p3 == std::string::npos || p2 < p3))
            message = Between(answer, p2, p3);
        if (HandleUpdate(_updateRequired, _updateUrl, message))
            return;
        dialogId = kUpdateDialog;
        if (message.size() <= 4)
            message =
                _updateRequired ? _menuConfig->_newerVersionRequiredText : _menuConfig->_newerVersionText;
    }

    Cast* scene = GetCast();
    if (_currentCast)
        _currentCast->ForceDialogsDispose(false);
    DropDialog(_updateDialog);
    if (!scene)
        return;
    CastMemberDialogResizable* dialog =
        new CastMemberDialogResizable(_menuConfig, scene, dialogId, nullptr, this, 0, true);
    _updateDialog = dialog;
    dialog->SetName("updateDialog");
    dialog->Init(_menuConfig, _updateRequired ? "updaterequireddialog" : "updatedialog");
    if (!_updateFont)
        _updateFont = _menuConfig->GetFont("update");
    if (!_updateFont2)
        _updateFont2 = _menuConfig->GetFont("update");
    FATAL_ASSERT(_updateFont != nullptr, "_updateDialogFont",
                 std::string(_menuConfig->GetPath()) + " [update]");
    const Color colour = _menuConfig->ValueAsColor("update", "textcolor", Color(0, 0, 0, 255));
    const FrPoint shadow = _menuConfig->ValueAsPoint("update", "textshadow", FrPoint(0, 0));
    // "@" breaks a line, as in every dialog text of the configuration files
    // (whose values cannot hold the tag itself).
    std::string html;
    for (char c : message)
        html += c == '@' ? std::string("<BR>") : std::string(1, c);
    dialog->SetHTMLText(html, "", colour, shadow, _updateFont, _updateFont2);
    dialog->CastMemberDialogImage::Show(0, 0, -1, -1, false, 200);
}

void AppScript::DialogButtonClicked(int dialogId, int itemId, int /*how*/)
{
    Sound::Play("AU_DIALOG_SELECT", nullptr, -1, 1);
    const bool accepted = itemId == 1 || itemId == 5;
    if (dialogId == kUpdateDialog) {
        if (accepted) {
            std::string version = Debug::GetProductVersion();
            version.erase(std::remove(version.begin(), version.end(), '.'), version.end());
            const std::string description = _updateUrl + "updater" + version + ".ini";
            if (Debug::FileExists(kAutoUpdaterFile)) {
                Application::Quit(0);
                if (!AutoUpdater::HandleUpdateNew(description))
                    ShowURL(_updateUrl);
            } else {
                ShowURL(_updateUrl);
            }
        } else if (_updateRequired) {
            ChangeState(SHELL_QUIT_REQUEST);
        } else if (_updateButtonSprite) {
            _updateButtonSprite->Show();
        }
    } else if (dialogId == kPromoDialog && accepted) {
        ShowURL(_updateUrl);
    }
}

void AppScript::CreateNewsLines()
{
    if (!_menuConfig || _menuConfig->_newsText.empty() || !_menuConfig->_newsFont)
        return;
    // One set of lines per news text: coming back from a game keeps the
    // lines that stand there already instead of drawing them twice.
    if (_newsLinesText == _menuConfig->_newsText && !_newsLines.empty())
        return;
    for (CastMemberText* line : _newsLines)
        if (_menuCast.Contains(line))
            _menuCast.SafeDelete(line);
    _newsLines.clear();
    _newsLinesText = _menuConfig->_newsText;
    std::vector<std::string> lines;
    StringUtils::WordWrap(_menuConfig->_newsText, lines, _menuConfig->_newsLineLength,
                          _menuConfig->_newsFont);
    const ConfigFileMenu* menu = _menuConfig;
    int y = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        CastMemberText* text =
            new CastMemberText(_currentCast, lines[i], menu->_newsFont, menu->_newsColor, menu->_newsColor,
                               menu->_newsShadowColor, menu->_newsWidth, menu->_newsPos.x,
                               menu->_newsPos.y + y, menu->_newsPriority);
        text->Justify(menu->_newsJustify, true);
        text->SetDropShadow(menu->_newsShadow.x, menu->_newsShadow.y, Color(0, 0, 0), 64);
        text->SetName("newsCastMember " + std::to_string(i));
        y += text->GetH();
        _newsLines.push_back(text);
    }
}

void AppScript::CreateExtraControls()
{
    if (!_menuConfig)
        return;
    std::vector<std::string> keys = _menuConfig->GetKeysInSection("extras");
    std::sort(keys.begin(), keys.end());
    const int priority = _menuConfig->_rulesButton ? _menuConfig->_rulesButton->_priority : 1;
    for (const std::string& key : keys) {
        const std::string section(_menuConfig->Value("extras", key, "_end_"));
        Control* control = Control::CreateControlFromConfig(_menuConfig, section);
        if (!control) {
            DebugVar2(0, "menu.cfg [extras] %s: no control of that kind", key.c_str());
            continue;
        }
        control->Load(_menuConfig, section);
        _menuControls.push_back(control);
        if (control->GetKind() == CONTROL_LABEL) {
            CreateExtraLabel(static_cast<ControlLabel*>(control), priority);
            continue;
        }
        if (control->GetKind() != CONTROL_BUTTON)
            continue;
        ControlButton* record = static_cast<ControlButton*>(control);
        // A dialog shows a button control's single picture as a strip of
        // four frames (normal, pressed, hover, disabled): so does the menu.
        Image* picture = record->GetImage();
        if (picture && picture->GetNumFrames() == 1)
            picture->SetFrames(4, 1);
        CastMemberButton* button = new CastMemberButton(_currentCast, picture, record->GetID(),
                                                        record->GetPos().x, record->GetPos().y, priority);
        button->SetButtonListener(this);
        button->UseTransparency(true);
        button->SetName("menu extra button");
        _extraButtons.push_back(button);
    }
}

void AppScript::CreateExtraLabel(ControlLabel* label, int priority)
{
    // A label outside a dialog has no dialog to paint it: it becomes a line
    // of text of its own, with the label's look, in the menu scene.
    if (!label->GetFont()) {
        DebugVar2(0, "menu.cfg [extras]: the label \"%s\" has no font", label->GetText().c_str());
        return;
    }
    // The box is the label's width, or the text's when that is wider, as a
    // dialog lets a label run past its width.
    const int width = std::max(label->GetDim().w, label->GetFont()->TextDim(label->GetText()).w +
                                                      std::max(0, label->GetShadowDepth()));
    const Color& colour = label->GetColor();
    CastMemberText* text =
        new CastMemberText(_currentCast, label->GetText(), label->GetFont(), colour, colour,
                           label->GetShadowColor(), width, label->GetPos().x, label->GetPos().y, priority);
    text->Justify(label->GetJustify(), true);
    if (label->GetShadowDepth() > 0)
        text->SetShadowDist(label->GetShadowDepth());
    else
        text->SetNoShadow(true);
    text->SetName("menu extra label");
    _extraLabels.push_back(text);
}
