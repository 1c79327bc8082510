#pragma once
// The super out-of-coin offer's manager: a stronger coin offer (coin showers 4 to 6) that replaces
// the out-of-coin popup for players inside an active cycle of the event its remote mode picks. It
// lives for the whole run, keeps the offer's first showing in the mode's event payload, and
// registers itself with the out-of-coin router while it is on.
//
// The offer counts its own cycles: every new offer advances GameData::SuperCoinOfferCycleCount,
// the counter the popup reports as "cycle_index" (the normal offer's counter is not touched).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "events/UserEventCycleSnapshot.h"
#include "remote_config/CommonToggleManager.h"
#include "platform/engine/Object.h"
#include "platform/json/Record.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "shop/offers/out_of_coins/OOCSOOCService.h"

class SOOCBtnHome;

// The saved state of one super offer (one per mode's event id). timeShown is the UTC time of the
// first showing as "o" text, empty while not shown.
struct SuperOutOfCoinPayload {
    std::string timeShown;

    // The first showing, read back as stored (invariant round-trip text); none when empty or unreadable.
    std::optional<platform::DateTime> StartTime() const;
    void SetStartTime(std::optional<platform::DateTime> time);
    void Reset() { timeShown.clear(); }
};
PLATFORM_RECORD(SuperOutOfCoinPayload, timeShown)

class SOOCManager : public CommonToggleManager<SOOCManager>, public OOCSOOCService::SuperOffer {
  public:
    static constexpr const char* ToggleKey = "super_out_of_coins";
    static constexpr const char* SuperOutOfCoinsMode = "super_out_of_coins_mode";
    static constexpr const char* SuperThresholdOnPayment = "super_out_of_coins_replace";

    // Level from which the home screen joins the three events (read by the home screen before any
    // manager exists, hence shared).
    static inline int32_t levelStartEnableSOOC = 20;
    // Lifetime of one offer in minutes, the spending needed in mode 2, the remote mode.
    int32_t lifetimeSOOCPerSession = 5;
    float superThresholdOnPayment = 23.0f;
    int32_t mode = 0;
    // The home button currently alive (none while the home screen is gone).
    platform::Ref<SOOCBtnHome> soocBtnHome;

    // The joined snapshot source; EventCycleManager's by default (tests put a fake here).
    std::function<bool(const std::string&, UserEventCycleSnapshot&)> snapshotSource;

    std::string RemoteConfigKey() const override { return ToggleKey; }
    static int32_t LevelStartEnableSOOC() { return levelStartEnableSOOC; }
    int32_t LifetimeSOOCPerSession() override { return lifetimeSOOCPerSession; }

    // The manager exists (no scene search) and is on.
    static bool IsReady();

    void OnRemoteStateFetched(bool success, bool state);
    // Parses the threshold text with the invariant (C locale) rules whatever the device culture:
    // "22.99" is always twenty-two point nine nine. False (and a logged error) when unreadable.
    static bool TryParseThreshold(std::string_view text, float& value, std::string& error);

    std::string GetEventId() const;
    bool IsSuper() override;
    bool IsEnabled() override;
    void InitPayload() override;
    std::shared_ptr<SuperOutOfCoinPayload> GetPayload() override;
    std::shared_ptr<SuperOutOfCoinPayload> FindPayload() override;
    void SavePayload(std::shared_ptr<SuperOutOfCoinPayload> payload) override;
    bool HasJoinedEvent();
    bool TryGetSnapshot(UserEventCycleSnapshot& snapshot);

    // Starts an offer at a showing: false while one runs; else sets the start to now, saves,
    // advances SuperCoinOfferCycleCount and refreshes the home button.
    bool TrySetShownTime();
    bool IsEventEnded() override;
    int32_t GetDurationFromShown() override;
    std::optional<platform::TimeSpan> GetTimeSpanFromShown() override;
    void FinishSuperCoinOffer();
    void ForceUpdateSOOCBtnHome();
    // The popup of the offer (the router's seam).
    bool ShowPopup(const std::string& openSource, std::function<void()> onClose,
                   std::function<void()> onPurchaseComplete, bool isShowFromIconHome) override;

    // Coin shower pack numbers 2 to 6 credit coin_shower2..6, anything else coin_shower1.
    static void SetupResourcesEarnPlacement(int32_t packNumber);

    void OnDestroy() override;

  protected:
    void InitializeManager() override;
    void DeinitializeManager() override;
};
