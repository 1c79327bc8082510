#pragma once
// The card collection's configuration asset and its entry points used by the rest of the game.
//
// Only the least the player record, the cloud save and the purchase proxy rely on is here: the
// event switch, and the single door through which every card-pack grant passes. The album, pack
// opening and the stamp card come with the card collection itself; until then a granted pack
// waits, unopened, in the card data's pending-open list (CardData.h) and nothing presents it.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/cards/CardCollectionAlbum.h"
#include "home/screen/HomeClaimChain.h"
#include "platform/bus/Event.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "player_data/cloud/PrefEntry.h"
#include "player_data/record/CardPackType.h"
#include "ui_kit/rewards/Reward.h"

// The asset at "Configs/CardConfigSO" (resources/Configs/CardConfigSO.json). Its claim chain is
// the one the home screen waits for.
class CardConfigSO : public HomeClaimChain {
  public:
    static constexpr const char* Path = "Configs/CardConfigSO";

    // Whether the card event runs at all. Off, the album's cloud data is not applied locally.
    bool IsCardEventEnabled() const { return isCardEventEnabled; }
    void SetCardEventEnabled(bool value) { isCardEventEnabled = value; }

    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();

    // ---- the claim chain: pending card packs, stamp-card steps and album rewards, presented one
    // after another ----
    // Whether an album season runs now. Seasons come with the card collection; none runs yet.
    bool IsInEvent() const override { return false; }
    // True with the type of the first waiting pack whose count is above 0; false and
    // CardPackType::None when no pack waits to be opened.
    bool HasCardPackWaitOpen(CardPackType& type) const;
    // The album is on and a pack waits to be opened (album and collection rewards come with the
    // card collection).
    bool HasReward() const {
        CardPackType type = CardPackType::None;
        return IsCardEventEnabled() && HasCardPackWaitOpen(type);
    }
    // A claim popup of the chain is showing. Nothing presents claims yet, so never.
    static bool IsClaimRewardChainRunning() { return false; }
    // Unless the chain runs, presents the next pending claim; with nothing left (always, until the
    // card collection presents packs) invokes ActionCompleteClaim and clears it. The list is
    // cleared before it runs, so a callback added while it runs waits for the next chain end.
    void CheckClaimReward() override;
    // Shows a waiting card-pack reward, or claims it silently, then calls the callback (when
    // given). Nothing presents packs before the card collection does: granted packs wait in the
    // pending-open list, so the callback runs at once.
    void CheckClaimCardPackReward(const std::function<void()>& callback);
    // The more-card-pack part's icon of the card-pack reward type at the current time. Least
    // form: the asset has no more-card-pack part yet, so false and no sprite.
    bool TryGetActiveCardPackIcon(Reward::Type type, std::string& sprite) const;
    // The album (its reward pictures); not part of the asset's JSON until the album comes.
    CardCollectionAlbum cardCollectionAlbum;
    // (EventCheckClaimReward: raised after each presented claim; ActionCompleteClaim: invoked once
    // when the chain has nothing left, then emptied.)

    // The album seasons' start dates, from their "dd/MM/yyyy" texts; the maximum date-time when a
    // text does not parse (no season configured yet, so features keyed to a season stay off).
    platform::DateTime SeasonOldStart() const { return ParseSeasonStart(seasonOldStartText); }
    platform::DateTime SeasonNewStart() const { return ParseSeasonStart(seasonNewStartText); }
    // Whether the old (oldSeason) or the new season has started by the device clock now; false
    // while its start is not configured.
    bool IsStartEvent(bool oldSeason) const;

    PLATFORM_RECORD_FRIEND(CardConfigSO, isCardEventEnabled, seasonOldStartText, seasonNewStartText)

  private:
    static platform::DateTime ParseSeasonStart(const std::string& text);

    bool isCardEventEnabled = false;
    std::string seasonOldStartText;
    std::string seasonNewStartText;
};

class CardConfig {
  public:
    // The configuration asset, loaded from the resource folder on first use and then kept;
    // nullptr (with the resource folder's logged error) when it is missing or unreadable. A later
    // call tries again, so an asset that appears later is found.
    static CardConfigSO* Config();

    // Every card-pack grant goes through here. Appends one pending-open entry to the card data
    // and saves it (which also files it into the album's cloud record) and stamps the local save
    // clock, since a grant is progress the cloud copy must not override. A pack kind outside the
    // enumeration, CardPackType::None or an amount below 1 is logged as an error and grants
    // nothing. The stamp-card flags are kept with the entry for the stamp card to read.
    static void AddCardPackWaitOpen(CardPackType cardPackType, int32_t amount, std::string reason,
                                    bool participatesInStampCard, bool showStampCardPopup);

    // The configuration asset's IsStartEvent; false without the asset.
    static bool IsStartEvent(bool oldSeason);

    // Once per run: with the asset loaded and the card event on, hands the album's and the packs'
    // save entries to the album cloud save (CardAlbumSaveService), so the cloud record holds them
    // before the first sync. Until that has happened a later call tries again (the asset or the
    // switch may come later); after it, calls do nothing. Returns whether this call handed them.
    static bool SetDataCloudSave();
    // The store entries the album keeps its progress in. The album's own cards and sets come
    // with the card collection; for now only the packs waiting to be opened.
    static std::vector<PrefEntry> CloudSaveEntries();
    static bool IsCloudSaveSet() { return cloudSaveSet_; }
    // Forgets the once-per-run mark (a new engine, tests).
    static void ResetCloudSave() { cloudSaveSet_ = false; }

  private:
    static inline bool cloudSaveSet_ = false;
};
