#pragma once
// The guaranteed card packs (gold and rainbow): timed offers that open on the cycle days a remote
// lifecycle names inside the current card season, stay open for that day's duration from the
// first home entry on the day (never past the season end), and close when bought or when the
// window runs out. Each cycle day opens at most once per season.
//
// Time is TrustTimeProvider's Now read as local time; stored windows are unix seconds of it. The
// card season (the album's own) and the card-collection switch come from the card configuration
// (a probe replaces them in tests).
//
// Purchases: a window is held open while the popup is open (IsShowingForPurchase) and while a
// store purchase started by a buy button is pending (BeginPurchase), whichever screen started it;
// the grant comes from the package bound at the tap, even when the window ended meanwhile, and
// once per cycle key and transaction id. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "platform/bus/Event.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "events/EventPayloadStorage.h"
#include "remote_config/UserSegmentUtils.h"
#include "shop/offers/card_packs/CardGuaranteedPackConfig.h"
#include "shop/offers/card_packs/CardGuaranteedPackPayload.h"
#include "shop/offers/card_packs/CardGuaranteedPackSchedule.h"
#include "shop/offers/card_packs/ECardGuaranteedPackType.h"

class CardConfigSO;

// What the packs read of the card collection. The default reads the card configuration at
// "Configs/CardConfigSO": the album's current season (CardConfigSO::GetStartTimeEvent to
// GetEndTimeEvent) and whether the album runs for the player now; a missing configuration means no
// season and a locked collection.
struct CardGuaranteedPackCardSeason {
    bool configLoaded = false;
    bool cardCollectionFeature = false;
    bool turnOnCardEvent = false;
    platform::DateTime start = platform::DateTime::MaxValue();
    platform::DateTime end = platform::DateTime::MinValue();
};

class CardGuaranteedPackHandler {
  public:
    static constexpr const char* CardConfigPath = "Configs/CardConfigSO";

    CardGuaranteedPackHandler(std::string eventId, std::string remoteLifecycleKey,
                              ECardGuaranteedPackType packType);
    // The pack's ids from its type (the service's handlers).
    explicit CardGuaranteedPackHandler(ECardGuaranteedPackType packType);
    ~CardGuaranteedPackHandler();
    CardGuaranteedPackHandler(const CardGuaranteedPackHandler&) = delete;
    CardGuaranteedPackHandler& operator=(const CardGuaranteedPackHandler&) = delete;

    // Raised after every activation, deactivation and reset.
    platform::Event<> OnStateChanged;
    // The popup was opened by the home flow in this run.
    bool ShownPopUpThisSession = false;
    // The offer popup is open: the window is never closed by time while it is set.
    bool IsShowingForPurchase = false;

    const std::string& EventId() const { return eventId_; }
    const std::string& RemoteLifecycleKey() const { return remoteLifecycleKey_; }
    ECardGuaranteedPackType PackType() const { return packType_; }
    ECardGuaranteedPackType Type() const { return packType_; }

    void InitService();
    bool TryActivateOnHomeEnter();
    void ValidateActiveWindow();
    void OnTrustedTimeUpdated();
    void CheckEndCurrentEventByTime() { ValidateActiveWindow(); }

    bool IsRemoteEnabled() const;
    bool IsCardCollectionUnlocked() const;
    bool IsActiveWindowOpen() const;
    bool IsEventActive() const;
    bool IsEventAvailableToShow() const;
    bool ShouldShowPopUpThisSession() const;
    bool IsFirstPopUpEver() const;
    void MarkPopUpShown(bool isAutoPopUpFromHomeFlow);

    platform::TimeSpan GetRemainDuration() const;
    double GetRemainDurationHours() const;
    UserSegmentTier GetCurrentUserSegmentTier() const;
    // The variant of the current tier; null without configuration or entry for the tier.
    const UserSegmentRewardCardGuaranteedPack* GetCurrentPackage() const;

    // ---- purchases ----
    // A buy button was tapped: binds a copy of the current package and the cycle key, and holds the
    // window open until the store answers. False (nothing held) when the offer is not active or
    // has no package. The popup and the shop item both call it.
    bool BeginPurchase();
    // The store answered with a failure or a cancel: releases the purchase hold (not the popup's).
    void CancelPurchase();
    bool IsPurchasePending() const { return pending_.has_value(); }
    // The product of the bound (else current) package sells productId.
    bool SellsProduct(const std::string& productId) const;
    // Grants the bound package (else the current one while active), marks the cycle bought and
    // closes the window; returns the granted rewards. Empty, with nothing changed, when there is
    // no package to grant or this cycle key and transaction id were granted already (an empty
    // transaction id is never taken for a repeat).
    std::vector<Reward> BuyCurrentPackage(const std::string& reason, const std::string& placement,
                                          const std::string& transactionId = "");
    // A paid purchase no window or tap accounts for (the window closed before the store answered,
    // or the store delivers a purchase left over from an earlier run): grants the configured
    // package that sells productId, once per transaction id, and leaves the cycle's state alone.
    // Empty when no package of this pack sells the product or the transaction was granted already.
    std::vector<Reward> GrantUnheldPurchase(const std::string& productId, const std::string& transactionId);

    std::vector<CardGuaranteedPackCycleDay> GetAllCycleDays() const;
    bool TryGetTodayCycleDay(CardGuaranteedPackCycleDay& cycleDay) const;
    std::string GetLifecycleJson() const;
    platform::DateTime GetSeasonStart() const;
    platform::DateTime GetSeasonEnd() const;
    // The handler's clock: TrustTimeProvider's Now as a local date-time.
    platform::DateTime Now() const;
    static int64_t ToUnix(platform::DateTime local);
    static platform::DateTime FromUnix(int64_t unixSeconds);

    std::shared_ptr<CardGuaranteedPackPayload> FindPayload() const;
    void SavePayLoad(std::shared_ptr<CardGuaranteedPackPayload> payload) const;
    void DeactivateKeepHistory(std::shared_ptr<CardGuaranteedPackPayload> payload);
    void ClearPayload();
    void TriggerNewSession() { ShownPopUpThisSession = false; }
    void LogCurrentStatus() const;
    // The configured popup template name; empty without configuration.
    std::string PopupTemplateName() const;

    // Forgets the run's state (init, session flags, holds, state listeners): tests.
    void ResetForTests();

    friend class CardGuaranteedPackService;

  private:
    struct PendingPurchase {
        UserSegmentRewardCardGuaranteedPack package;
        std::string cycleKey;
        // Filled when the purchase manager reports the verified purchase before the screen does.
        std::string transactionId;
    };

    bool ActivatePack(std::shared_ptr<CardGuaranteedPackPayload> payload,
                      const CardGuaranteedPackCycleDay& cycleDay, platform::DateTime seasonStart);
    CardGuaranteedPackCardSeason Season() const;
    const CardGuaranteedPackConfig* Config() const;
    std::string Name() const;

    std::string eventId_;
    // The host and the home screen ask for the payload every frame.
    mutable EventPayloadStorage::FindMemo payloadMemo_;
    std::string remoteLifecycleKey_;
    ECardGuaranteedPackType packType_;
    bool isInit_ = false;
    std::optional<PendingPurchase> pending_;
    bool subscribedTrustedTime_ = false;
};

// What the purchase manager's road came to for one verified card-pack product.
struct CardGuaranteedPackResolution {
    // What this road granted (the package's rewards); empty when it granted nothing.
    std::vector<Reward> granted;
    // A screen's buy button started the purchase: that screen grants it on its store completion
    // (or this road two frames on, when no screen did), so nothing is granted yet.
    bool leftToScreen = false;

    // Whether the purchase is taken care of: granted here, or left to the screen that started it.
    explicit operator bool() const { return leftToScreen || !granted.empty(); }
};

class CardGuaranteedPackService {
  public:
    static constexpr const char* GOLD_EVENT_ID = "gold_card_pack";
    static constexpr const char* RAINBOW_EVENT_ID = "rainbow_card_pack";
    static constexpr const char* GOLD_LIFECYCLE_REMOTE_KEY = "gold_card_pack_lifecycle";
    static constexpr const char* RAINBOW_LIFECYCLE_REMOTE_KEY = "rainbow_card_pack_lifecycle";

    static CardGuaranteedPackHandler& GoldHandler();
    static CardGuaranteedPackHandler& RainbowHandler();
    static CardGuaranteedPackHandler& GetHandler(ECardGuaranteedPackType type) {
        return type == ECardGuaranteedPackType::Gold ? GoldHandler() : RainbowHandler();
    }

    static void ProcessOnHomeEnter();
    static void CheckEventEndSession();
    static void TriggerNewSession();

    // The purchase manager's road for a verified card-pack product. When a screen's buy button
    // started the purchase (a bound purchase), the screen grants it on its store completion, so
    // its success presentation shows; the transaction id is kept with the binding, so both roads
    // together grant once, and two frames later a binding no screen granted is granted here. Otherwise (a restore, a purchase no screen awaits) the handler whose
    // open package sells the product grants it here (reason "reward", the package's display
    // name), and the answer carries what was granted. Neither granted nor left to a screen, with an
    // error logged, when no pack sells it; nothing granted when this transaction was granted already.
    static CardGuaranteedPackResolution ResolveVerifiedPurchase(const std::string& productId,
                                                                const std::string& transactionId);

    // The card season's source; unset reads the card configuration.
    using CardSeasonProbe = std::function<CardGuaranteedPackCardSeason()>;
    static void SetCardSeasonProbe(CardSeasonProbe probe);
    // withDates false leaves start and end unread (their defaults): the unlock alone, which the
    // home button asks every frame, needs not work out the album's season dates.
    static CardGuaranteedPackCardSeason ReadCardSeason(bool withDates = true);

    // Both handlers' run state and the probe (tests).
    static void ResetForTests();
};

class CardGuaranteedPackPopupLauncher {
  public:
    // Shows the pack's offer popup and answers true; onClose runs when it closes. False when no
    // popup could be pushed (logged).
    static bool Show(ECardGuaranteedPackType packType, bool isShowFromHomeFlow,
                     const std::function<void()>& onClose);
};
