// CSearchScreen: the clue list, one line per clue group.
#include "screens/search/CSearchScreen.h"

#include "scene/Cast.h"
#include "screens/search/CMClueText.h"
#include "screens/search/CSearchConfigFile.h"
#include "screens/search/CSearchScreenItem.h"
#include "sprites/CastMemberText.h"
#include "sprites/CastMemberTextImage.h"
#include "screens/ScreenHost.h"

// Items that share a clue name share one line of text. The first item of a name creates the line
// at the bottom of the list, and later ones only change its count.
void CSearchScreen::AddClueForItem(CSearchScreenItem* item)
{
    const std::string name = item->GetClueName();
    // This must be read before the operator[] below, which creates a missing entry and would make
    // the name look known.
    const bool isNew = clueGroups.find(name) == clueGroups.end();
    clueGroups[name].push_back(item);
    if (isNew) {
        Cast* scene = ControllerCast();
        if (scene && settings->clueFont) {
            // The row follows from the number of lines already listed: with a base y of 100, a
            // spacing of 20 and two lines present, the new line goes to 140.
            const int y = settings->basePos.y + int(clueLines.size()) * settings->lineSpacing;
            CMClueText* line =
                new CMClueText(this, scene, TextForClueGroup(name), settings->clueFont,
                               settings->clueHeaderColor, settings->basePos.x, y, 10, CMClueText::kWidth, 0);
            line->Justify(2, true);
            if (screenHost->ClueDebugging()) {
                line->AllowInput(true);
                line->AllowClicks(true);
                line->SetButtonListener(this);
            }
            AddToGroup(line);
            clueLines.emplace_back(name, line);
        }
    } else {
        // A group made while there was no scene or clue font has no line, so the lookup can come
        // back empty.
        auto line = FindClueGroupIteratorFor(name);
        if (line != clueLines.end() && line->second)
            line->second->SetText(TextForClueGroup(name), false);
    }
    LimitClueVisibility();
}

std::string CSearchScreen::TextForClueGroup(const std::string& name)
{
    auto group = clueGroups.find(name);
    // Three items named Key read "Key (x3)", while a single one reads plain "Key".
    if (group != clueGroups.end() && group->second.size() != 1)
        return name + " (x" + std::to_string(group->second.size()) + ")";
    return name;
}

std::vector<std::pair<std::string, CMClueText*>>::iterator
CSearchScreen::FindClueGroupIteratorFor(const std::string& name)
{
    for (auto it = clueLines.begin(); it != clueLines.end(); ++it)
        if (it->first == name)
            return it;
    return clueLines.end();
}

// With restored set, the change is made without sound, blinking or sliding, as when
// CullLoadedItems takes out finds of an earlier session.
void CSearchScreen::RemoveClueForItem(CSearchScreenItem* item, bool restored)
{
    // The sound comes before the group lookup, so an item without a clue group is heard too.
    if (!restored)
        PlaySound(item->IsZovor() ? "AU_ZOVOR_FOUND" : item->IsCoin() ? "AU_COIN_FOUND" : "AU_ITEM_FOUND");
    auto group = clueGroups.find(item->GetClueName());
    if (group == clueGroups.end())
        return;
    std::vector<CSearchScreenItem*>& members = group->second;
    for (auto it = members.begin(); it != members.end(); ++it) {
        if (*it == item) {
            members.erase(it);
            break;
        }
    }
    auto line = FindClueGroupIteratorFor(group->first);
    if (members.empty()) {
        if (line == clueLines.end())
            return;
        if (restored) {
            RemoveSprite(line->second);
        } else if (line->second) {
            // The going line belongs to its scene and script from here on.
            RemoveFromGroup(line->second);
            line->second->GoAway(1);
        }
        // erase returns the line after the gap, so the loop moves up only the lines below it. With
        // an initial delay of 500 and a delta of 100 they start after 600, 700 and so on.
        line = clueLines.erase(line);
        int k = 1;
        for (; line != clueLines.end(); ++line, ++k) {
            if (!line->second)
                continue;
            if (restored)
                line->second->JumpUp();
            else
                line->second->MoveUp(settings->moveUpInitialDelay + k * settings->moveUpDeltaDelay);
        }
        // A line that was beyond the limit may now have moved into the visible part of the list.
        LimitClueVisibility();
        return;
    }
    if (line != clueLines.end() && line->second) {
        line->second->SetText(TextForClueGroup(group->first), false);
        if (!restored)
            line->second->Blink(2, 250);
    }
}

void CSearchScreen::LimitClueVisibility()
{
    const bool active = IsScreenActive();
    int i = 1;
    for (auto& line : clueLines) {
        // Counting starts at 1, so a limit of 5 hides the sixth line and those after it. On an
        // inactive screen no line is shown.
        if (line.second)
            line.second->Show(active && i <= settings->clueLines);
        ++i;
    }
    if (clueHeading)
        clueHeading->Show(active && !winInProgress);
    if (cluesRemainingCaption)
        cluesRemainingCaption->Show(active);
    if (cluesRemainingCount)
        cluesRemainingCount->Show(active);
}

void CSearchScreen::DestroyAnyClueGroupings()
{
    for (auto& line : clueLines) {
        if (!line.second)
            continue;
        RemoveSprite(line.second);
        line.second = nullptr;
    }
    clueGroups.clear();
    clueLines.clear();
}

bool CSearchScreen::IsClueForItemVisible(CSearchScreenItem* /*item*/)
{
    return true;
}
