#pragma once
// CSearchScreenItem: a findable object of a search scene (a clue item, a
// jewel or a coin). It knows its clue text and kind, judges a click on
// itself and, when the click counts, leaves the scene in a collection
// process: the shared ClickAndGoAway.cfg script, a sparkle and, for jewels
// and coins, a reward flying to the left panel. The script's "Done" cues the
// screen, which collects the item.
//
// Ownership: a sprite of the screen's hosted scene (of the game scene once
// its collection has started), deleted by its scene.

#include <string>

#include "screens/search/CSearchCastMemberBase.h"

class CSearchScreenItem : public CSearchCastMemberBase {
public:
    static constexpr int kCollectState = 1001;
    static constexpr int kCollectPriority = 50;
    static constexpr int kFlightPriority = 500;
    static constexpr int kSparklePriority = 550;

    // A scripted item showing a registry image; it runs the script named by
    // its section's `animation` key.
    CSearchScreenItem(CSearchScreen* screen, const std::string& imageKey, int x, int y, int priority,
                      const std::string& section, ConfigFile& file);
    // An item showing an image object the factory made; adopt uses it as is.
    CSearchScreenItem(CSearchScreen* screen, Image* image, int x, int y, int priority,
                      const std::string& section, ConfigFile& file, bool adopt);
    ~CSearchScreenItem() override;

    virtual void StartCollectionProcess();

    bool PreventInput() override;
    bool MouseDown(int x, int y, int button) override;
    bool Clicked(Receiver* receiver, int button) override;
    void DoState(int state) override;
    bool OnPixel(int x, int y) override;
    using CSearchCastMemberBase::OnBroadcast;
    void OnBroadcast(CastMember* sender, const std::string& message, va_list args) override;

    void Enable(bool on) { enabled = on; }
    bool IsEnabled() const { return enabled; }
    bool IsZovor() const { return jewel; }
    void SetIsZovor(bool on) { jewel = on; }
    bool IsCoin() const { return coin; }
    void SetIsCoin(bool on) { coin = on; }
    bool HasClue() const { return clue != 0; }
    std::string GetClueName() const { return clueName; }
    void SetClueName(const std::string& name) { clueName = name; }
    std::string GetPetId() const { return petId; }
    void SetPetId(const std::string& id) { petId = id; }
    bool IsPet() const { return !petId.empty(); }
    bool IsFindable() const { return findable; }
    bool InCollection() const { return inCollection; }
    void SetInCollection(bool on) { inCollection = on; }
    int GetClickCount() const { return clickCount; }

    void SetItemDetails(const std::string& section, ConfigFile& file);
    // ClickAndGoAway.cfg of the search folder, made on first use and kept for
    // the rest of the run.
    static ConfigFile* GetSharedCollectedCfg();
    // Drops the shared script (the end of the run, and tests).
    static void ReleaseSharedCollectedCfg();

    bool findable = true;
    std::string clueName;
    std::string petId;
    bool jewel = false;
    bool coin = false;
    bool enabled = true;
    int clue = 1;
    bool hinted = false;
    bool inCollection = false;
    bool balloonShown = false;

private:
    void Construct(const std::string& section, ConfigFile& file);
};
