#pragma once
// The rotating boost packs: a high-value and a low-value rotation, each walking one package list.
// One package at a time is live for its hours, then the rotation rests for its hours, then the next
// package of the list goes live. A handler keeps its rotation's state in one saved payload under
// its event id and decides when the rotation starts, which package is live, when it ends, whether
// it may show and what a purchase grants (through its package-type extension). Main thread only;
// "now" is the device clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "ui_kit/rewards/Reward.h"
#include "shop/offers/rotation/RotationIAPPackage.h"
#include "shop/offers/rotation/RotationIAPRandomConfig.h"

struct RotationRandomBoostPackPayload;
class IRotationRandomBoostPackExtension;
class RotationRandomBoostPackHandler;

// Opens the popup of a package type with the given template; true when it opened. The popups
// register it (they live with the screens); without one no popup opens.
using RotationPopupOpener =
    std::function<bool(RotationRandomBoostPackHandler& handler, ERotationIAPPackage type,
                       const std::string& templateName, const RotationIAPPackage& package, bool isShowFromHome,
                       std::function<void()> onClose)>;

// Why a home-flow step of a rotation may run.
enum class RotationHomeFlowReason { FirstLevelInSession, EventAvailableInNewSession, ShowNextPack };

class RotationRandomBoostPackHandler {
  public:
    RotationRandomBoostPackHandler(int32_t startLevelToShowPack, std::string eventIds, RotationIAPRandomConfig config);
    virtual ~RotationRandomBoostPackHandler();
    RotationRandomBoostPackHandler(const RotationRandomBoostPackHandler&) = delete;
    RotationRandomBoostPackHandler& operator=(const RotationRandomBoostPackHandler&) = delete;

    // The rotation's event id, also its payload's key.
    const std::string& EventId() const { return eventIds_; }
    const RotationIAPRandomConfig& Config() const { return repoConfig_; }
    int32_t StartLevelToShowPack() const { return startLevelToShowPack_; }

    void SetExtension(std::shared_ptr<IRotationRandomBoostPackExtension> extension);
    IRotationRandomBoostPackExtension* Extension() const { return extension_.get(); }

    // Once per run (the first call wins): the switch, start index and step, a payload made sure
    // of, and the end-by-time check. A step below 1 is refused with an error and taken as 1.
    void InitService(bool isEnable, int32_t startIndexEvent, int32_t stepIndex);
    bool IsInitialised() const { return isInit_; }
    bool IsEnable() const { return isEnable_; }
    int32_t StartIndexEvent() const { return startIndexEvent_; }
    int32_t StepIndex() const { return stepIndexEvent_; }

    // The stored payload, or a new one saved at once; never null.
    std::shared_ptr<RotationRandomBoostPackPayload> FindPayload() const;
    void SavePayLoad(const std::shared_ptr<RotationRandomBoostPackPayload>& payload) const;

    // Advances the rotation: starts it, or enables the next package once the rest is over.
    void ProcessingEvent();
    void TryStartEvent();
    void TryToEnableNextPack();
    // Makes the package at index live for the player's present tier. False (an error logged,
    // nothing changed) when the list has no package there or the package no entry for the tier.
    bool EnablePack(const RotationIAPPackage* package, int32_t index);

    // Ends the live package once its time is over, unless a popup of it is open or a purchase of
    // it is pending.
    void CheckEndCurrentEventByTime();
    // Ends the live package and starts the rest: from the package's end (ran out) or from now
    // (bought out).
    void ResetPack(bool isCalculateFromEndPackageTime);

    // Opens the live package's popup; false when it may not show or no popup opened.
    bool TryToShowPopUpPackage(bool isShowFromHome, std::function<void()> onClose, bool isShowFromIconHome,
                               bool isShowFromBannerShop);
    void UpdateIAPPlacement(RotationRandomBoostPackPayload& payload, bool isShowFromHome, bool isShowIconHome,
                            bool isShowBannerShop) const;

    // Grants a purchase of the live package through its type's extension: the granted rewards, or
    // none (no live package, no entry for the frozen tier, or the type grants nothing).
    std::optional<std::vector<Reward>> BuyCurrentEvent(const std::string& reason, const std::string& placement);

    // A purchase of productId is on its way to the store: the live package is held (not ended by
    // time) until BuyProduct or CancelPurchase.
    void BeginPurchase(const std::string& productId);
    void CancelPurchase();
    bool IsPurchasePending() const { return !pendingProductId_.empty(); }
    // Grants a verified purchase from its product id: the live package's entry whose productIapId
    // matches goes through the type's rules (counters, rest); a product of the held package or of
    // another package of this list is granted as that entry says, leaving the live package alone.
    // Empty placement: the product's catalogue pack name. None (an error logged) when no entry of
    // this rotation sells the product, so the purchase stays unconfirmed. Releases the hold.
    std::optional<std::vector<Reward>> BuyProduct(const std::string& productId, const std::string& reason,
                                                  const std::string& placement);
    // Some package of this rotation sells the product.
    bool SellsProduct(const std::string& productId) const;

    const RotationIAPPackage* GetCurrentPackage() const;
    // The live package's entry for the tier fixed when it went live (not the present tier).
    const UserSegmentRewardRotationPackage* GetCurrentUserSegmentReward() const;
    const std::vector<RewardRotationPackage>* GetCurrentPackageReward() const;

    bool IsEventEnable() const;
    bool IsCurrentPackEnable() const;
    bool IsEventActive() const;
    static bool IsUserOverLevel(int32_t level);
    bool IsUserSatisfiedToEvent() const { return IsUserOverLevel(startLevelToShowPack_); }
    bool IsCurrentPackageEventEndTime() const;
    bool IsCurrentResetTimeOver() const;
    bool IsSatisfiedToShowNextPack() const;
    bool IsNextIndexAvailable(int32_t next) const;
    bool IsEventAvailableToShowWithoutCheckCheatingTime() const;
    bool IsEventAvailableToShow() const;
    // The device clock has been set back: now lies before the moment the live package was
    // enabled, or the time-cheat detector reports a clock set back. Reads the stored payload
    // without creating one (no payload: start 0) and changes nothing; logs its reading.
    bool IsCheatingTimeBackward() const;
    bool IsMatchCurrentPackageType(ERotationIAPPackage type) const;
    bool IsMatchCurrentPackageTypeAndConcept(ERotationIAPPackage type, EConcept conceptType) const;
    double GetResetCurrentEventRemainDuration() const;
    double GetEndCurrentEventRemainDuration() const;
    bool CheckUserCloseOOCPopUp() const { return true; }
    // The status text, also logged.
    std::string LogCurrentStatus() const;

    bool NewSessionOpenPopup() const { return newSessionOpenPopup_; }
    void SetNewSessionOpenPopup(bool value) { newSessionOpenPopup_ = value; }
    bool IsShowingForPurchase() const { return isShowingForPurchase_; }
    void SetIsShowingForPurchase(bool value) { isShowingForPurchase_ = value; }

    // ---- triggers ----
    // The out-of-coins parity rule of this rotation.
    virtual bool CheckConditionProcessingEventAfterTurnOfOOC(int32_t numberFail) const = 0;
    bool ProcessingEventAfterComeBackHome();
    // True when the pack's popup opened; it runs onClose when it finishes. False: onClose is not
    // run and the caller goes on.
    bool ProcessingEventAfterTurnOfOOC(int32_t numberFail, std::function<void()> onClose);
    bool IsAvailbaleToShowPopUpAfterOOC(int32_t numberFail) const;
    void TriggerLoginGame() { newSessionOpenPopup_ = true; }
    bool CheckWinFirstLevelInNewSession() const;
    bool CheckUserPlayLevelFromEndTimeInNewSession() const;
    bool CheckWinFirstLevelInNewSessionFromEventActive() const;

    // The home-flow step of this rotation: whether it may run now (and why), and running it
    // (the trigger; once it showed a popup the step stays idle for the rest of the run).
    virtual std::optional<RotationHomeFlowReason> HomeFlowStepReason() const = 0;
    bool RunHomeFlowStep();

    // The popup opener the type extensions use (see RotationPopupOpener).
    static void SetPopupOpener(RotationPopupOpener opener);
    static const RotationPopupOpener& PopupOpener();

  protected:
    // The level of the earliest win of this run at or after the unix time (local time); -1 when none.
    static int32_t FirstLevelWonFrom(int64_t unixSeconds);

  private:
    struct Match {
        const RotationIAPPackage* package = nullptr;
        const UserSegmentRewardRotationPackage* entry = nullptr;
        int32_t packageIndex = -1;
        int32_t rewardIndex = -1;
    };
    Match FindProduct(const std::string& productId, const RotationRandomBoostPackPayload& payload) const;
    static std::optional<std::vector<Reward>> GrantEntry(const RewardRotationPackage& product, const std::string& reason,
                                                         const std::string& placement);

    int32_t startLevelToShowPack_;
    bool newSessionOpenPopup_ = false;
    bool isShowingForPurchase_ = false;
    bool isInit_ = false;
    std::shared_ptr<IRotationRandomBoostPackExtension> extension_;
    std::string eventIds_;
    RotationIAPRandomConfig repoConfig_;
    int32_t startIndexEvent_ = 0;
    int32_t stepIndexEvent_ = 1;
    bool isEnable_ = false;
    // The purchase on its way to the store and the package it was bought from.
    std::string pendingProductId_;
    int32_t heldPackageIndex_ = -1;
    int32_t heldTier_ = -1;
};

// The high value: LuckyChance and SamePriceBiggerPrize; woken by odd out-of-coins failure counts
// and by the run's first won level.
class HighValueRotationRandomBoostPackHandler : public RotationRandomBoostPackHandler {
  public:
    using RotationRandomBoostPackHandler::RotationRandomBoostPackHandler;
    bool CheckConditionProcessingEventAfterTurnOfOOC(int32_t numberFail) const override { return numberFail % 2 != 0; }
    std::optional<RotationHomeFlowReason> HomeFlowStepReason() const override;
};

// The low value: SurpriseBoost and HappyHour; woken by even out-of-coins failure counts (0
// included) and by the run's second won level.
class LowValueRotationRandomBoostPackHandler : public RotationRandomBoostPackHandler {
  public:
    using RotationRandomBoostPackHandler::RotationRandomBoostPackHandler;
    bool CheckConditionProcessingEventAfterTurnOfOOC(int32_t numberFail) const override { return numberFail % 2 == 0; }
    std::optional<RotationHomeFlowReason> HomeFlowStepReason() const override;
    bool CheckActiveEventFromHome() const;
    bool CheckWinSecondLevelInNewSession() const;
    bool CheckUserPlaySecondLevelFromEndTimeInNewSession() const;
};

class RotationRandomBoostPackService {
  public:
    static constexpr int32_t START_LEVEL_TO_SHOW_PACK = 29;

    // Built on first use from "Configs/RotationIAPRandomServiceConfig", one per rotation, living
    // to the end of the run.
    static RotationRandomBoostPackHandler& HighValueRotationHandler();
    static LowValueRotationRandomBoostPackHandler& LowValueRotationHandler();
    static std::unique_ptr<HighValueRotationRandomBoostPackHandler> InitOddFailureRotation();
    static std::unique_ptr<LowValueRotationRandomBoostPackHandler> InitLowValueRotationPackage();
    // A handler over the given list with its two type extensions (what the two builders make).
    static std::unique_ptr<HighValueRotationRandomBoostPackHandler> BuildHighValue(RotationIAPRandomConfig packages);
    static std::unique_ptr<LowValueRotationRandomBoostPackHandler> BuildLowValue(RotationIAPRandomConfig packages);

    // Some package of either rotation sells the product.
    static bool IsRotationProduct(const std::string& productId);
    // A verified rotation purchase that no open screen took: granted by the rotation that sells
    // it. False (an error logged) when neither resolves it; the purchase is then left unconfirmed.
    static bool ResolveVerifiedPurchase(const std::string& productId);

    // Drops both handlers and the popup opener (a new run in tests).
    static void ResetForTests();
    // Puts handlers in place of the built ones (null: built on first use as usual), for tests.
    static void UseForTests(std::unique_ptr<HighValueRotationRandomBoostPackHandler> high,
                            std::unique_ptr<LowValueRotationRandomBoostPackHandler> low);
};
