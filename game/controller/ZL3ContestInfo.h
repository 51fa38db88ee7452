#pragma once
// ZL3ContestInfo: what a sweepstakes entry flow would hang off: its
// configuration, the four dialogs of the flow (question, rules, e-mail
// entry, confirmation), whether a search screen's marketing picture may open
// it, the two answers sent for the opt-in box, the menu's contest button and
// whether the entry was made. The game ships without a contest: nothing
// creates a holder, the controller's contestInfo stays null and every
// CONTEST_ hook of the controller returns at once (the hijack hook only
// raises contestActive). The dialogs of the flow and its e-mail sending are
// not part of the game; with a holder the hooks do what needs no dialog.
//
// Ownership: the holder owns its configuration, its dialogs and its button
// (sprites deleted through their scene, or directly outside one).

#include <string>

class CastMember;
class CastMemberButton;
class CastMemberDialog;
class ConfigFile;

class ZL3ContestInfo {
public:
    static constexpr int kQuestionDialog = 200;
    static constexpr int kRulesDialog = 201;
    static constexpr int kInformationDialog = 202;
    static constexpr int kConfirmationDialog = 203;
    static constexpr int kContestButton = 204;

    ZL3ContestInfo() = default;
    ~ZL3ContestInfo();
    ZL3ContestInfo(const ZL3ContestInfo&) = delete;
    ZL3ContestInfo& operator=(const ZL3ContestInfo&) = delete;

    // Hides the sprite and deletes it (through its scene when it stands in
    // one); the pointer becomes null. Nothing for null.
    template <typename Member> static void TDestroyCastMember(Member*& member)
    {
        CastMember* sprite = member;
        member = nullptr;
        DestroySprite(sprite);
    }
    // As TDestroyCastMember, the dialog's listener taken away first.
    template <typename Dialog> static void TDestroyDialog(Dialog*& dialog)
    {
        CastMemberDialog* shown = dialog;
        dialog = nullptr;
        DestroyDialog(shown);
    }

    // The dialog of that id (200 to 203) of the holder, or null.
    CastMemberDialog*& DialogOf(int dialogId, bool& known);

    ConfigFile* config = nullptr;                   // owned
    CastMemberDialog* questionDialog = nullptr;     // owned
    CastMemberDialog* rulesDialog = nullptr;        // owned
    CastMemberDialog* informationDialog = nullptr;  // owned
    CastMemberDialog* confirmationDialog = nullptr; // owned
    bool hijackEnabled = false;
    std::string optInAnswer;
    std::string optOutAnswer;
    CastMemberButton* contestButton = nullptr; // owned
    bool entered = false;

private:
    static void DestroySprite(CastMember* sprite);
    static void DestroyDialog(CastMemberDialog* dialog);

    CastMemberDialog* _noDialog = nullptr; // what DialogOf lends for an unknown id
};
