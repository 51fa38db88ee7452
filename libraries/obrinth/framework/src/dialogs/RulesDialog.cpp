// RulesDialog: the page items and the paging.

#include "dialogs/RulesDialog.h"

#include <algorithm>

#include "dialogs/ConfigFileRulesDialog.h"
#include "dialogs/DialogItem.h"
#include "dialogs/DialogSound.h"

// Pages are counted from 1, and AddItems reads _cfg, so both must be set before the body runs.
// AddItems is virtual, but a call made from this constructor reaches this class's version even
// when a derived class overrides it.
RulesDialog::RulesDialog(ConfigFileRulesDialog* reader, Cast* scene, int id, DialogAttributes* attributes,
                         DialogListener* listener)
    : CastMemberDialogResizable(reader, scene, id, attributes, listener, 0, true),
      _page(1),
      _cfg(reader),
      _titleItem(nullptr),
      _textItem(nullptr),
      _imageItem(nullptr)
{
    SetName("RulesDialog");
    AddItems();
}

void RulesDialog::AddItems()
{
    _cfg->_doneButton.AddTo(this, kDoneId, 1);
    // The paging buttons are added only from two pages on. Previous starts inactive because the
    // first page shown is page 1.
    if (_cfg->_pages > 1) {
        _cfg->_nextButton.AddTo(this, kNextId, 0);
        _cfg->_prevButton.AddTo(this, kPrevId, 0);
        if (_cfg->_prevButton.GetItem())
            _cfg->_prevButton.GetItem()->SetInactive(true);
    }
    // Without pages there is nothing to show; a missing picture or an empty
    // first text makes no item of that kind.
    if (_cfg->_pages < 1 || _cfg->_titles.empty())
        return;
    _imageItem = AddImage(_cfg->_rulesImage, _cfg->_rulesImagePos.x, _cfg->_rulesImagePos.y, _cfg->_pages, 0,
                          true, -1, 1, 0);
    _titleItem = AddText(_cfg->_titles[0], _cfg->_titlePos.x, _cfg->_titlePos.y, 0, _cfg->_titleColor,
                         _cfg->_titleFont, _cfg->_titleJustify, _cfg->_titleWidth);
    _textItem = AddTextBox(_cfg->_rules[0], _cfg->_textPos.x, _cfg->_textPos.y, _cfg->_textColor,
                           _cfg->_textFont, _cfg->_textJustify, _cfg->_textDim, 2, 0);
    // The text is set a second time because SetTextProperties also carries the shadow depth, which
    // is not passed when the items are added.
    if (_titleItem)
        _titleItem->SetTextProperties(_cfg->_titles[0], _cfg->_titleFont, _cfg->_titleColor,
                                      _cfg->_titleShadowDepth);
    if (_textItem)
        _textItem->SetTextProperties(_cfg->_rules[0], _cfg->_textFont, _cfg->_textColor,
                                     _cfg->_textShadowDepth);
}

void RulesDialog::ShowPage()
{
    // Titles and texts sit in separate lists, so only a page present in both can be shown. With 3
    // titles and 2 texts, page 3 returns below and the items keep what they showed before.
    const int pages = std::min(int(_cfg->_titles.size()), int(_cfg->_rules.size()));
    if (_page < 1 || _page > pages)
        return;
    const size_t i = size_t(_page - 1);
    if (_titleItem)
        _titleItem->SetText(_cfg->_titles[i].empty() ? " " : _cfg->_titles[i]);
    if (_textItem && !_cfg->_rules[i].empty())
        _textItem->SetText(_cfg->_rules[i]);
    // Frames count from 0 and pages from 1, so page 1 selects column 0.
    if (_imageItem)
        _imageItem->SetFrame(_page - 1, 0);
}

void RulesDialog::DialogButtonClicked(int dialogId, int buttonId, int how)
{
    (void)dialogId;
    (void)how;
    DialogSound::Play("AU_DIALOG_SELECT");
    DialogItem* next = _cfg->_nextButton.GetItem();
    DialogItem* prev = _cfg->_prevButton.GetItem();
    if (buttonId == kNextId) {
        // The inner max keeps the page at 1 when the reader has no pages. With 3 pages, a click on
        // page 2 gives 3 and switches next off.
        _page = std::min(_page + 1, std::max(_cfg->_pages, 1));
        if (next && _page == _cfg->_pages)
            next->SetInactive(true);
        if (prev)
            prev->SetInactive(false);
    } else if (buttonId == kPrevId) {
        _page = std::max(_page - 1, 1);
        if (prev && _page == 1)
            prev->SetInactive(true);
        if (next)
            next->SetInactive(false);
    } else {
        return;
    }
    ShowPage();
}
