#pragma once
// The pick-your-poison pack's banner: the six offered rewards, the packs left, the countdown and a
// pick button that opens the popup. Two variants share it:
// - Revive: the first banner of the revive popup's carousel during a Nightmare run while the pack
//   is on sale. The carousel (ContinueBannerArea) pauses its automatic moves on OnClick, resumes
//   them on OnPopupClosed and takes the banner out on OnUnavailable.
// - Leaderboard: a fixed part of the Nightmare leaderboard popup, shown there while
//   NightmareIapService::IsLeaderboardBannerAvailableNow holds; its reward cells show icons without
//   amounts. The Nightmare event's board popup hosts it (RegisterLeaderboardHost). Its host
//   contract: set CanClick (false
//   while the host's own animations run) and OpenPopupHandler (the host fades itself out, then
//   runs the opening action it is given), test the banner again on
//   OnUnavailable, and on OnPopupClosed come back through RunWhenPopupFlowEnds, which returns at
//   once unless the popup's last hide followed a purchase, and else after the purchase's reward
//   flow has ended.
//
// The banner decides nothing about the offer: it reads NightmareIapService and follows the
// manager's state event. OnUnavailable fires at most once per enabling (and again only after the
// offer was found available once more); each OnClick is paired with one OnPopupClosed. Ticks run on
// unscaled time, so a changed time scale does not stop the countdown. Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

#include "analytics/Metricove.h"
#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class KitButton;
class ResourcesItem;

class NightmareIapBanner : public platform::Behaviour {
  public:
    enum class Variant : int32_t { Revive = 0, Leaderboard = 1 };

    // The template keys: the revive carousel builds the first, the leaderboard popup would place
    // the second.
    static constexpr const char* TemplateName = "NightmareIapBanner";
    static constexpr const char* LeaderboardTemplateName = "NightmareIapLeaderboardBanner";
    static constexpr float TickInterval = 1.f;
    static constexpr const char* PickTerm = "NIGHTMARE_IAP_PICK3";
    static constexpr const char* TitleTerm = "NIGHTMARE_IAP_TITLE";
    static constexpr const char* PickLabelName = "TxtPick";
    static constexpr const char* TitleLabelName = "TxtTitle";
    static constexpr const char* MismatchTerm = "EVENT_MISMATCH_DATE_TIME";
    static constexpr float MismatchTooltipSeconds = 3.f;
    static constexpr int32_t DefaultSlotCells = 6;

    // Registers both templates once (the carousel and the tests build from them).
    static void RegisterTemplate();
    // Fills (and empties) the Nightmare board's banner hooks: the board places this banner's
    // leaderboard variant, reads the offer and the popup's outcome, and follows the manager's
    // events through them.
    static void RegisterLeaderboardHost();
    static void UnregisterLeaderboardHost();

    // ---- set on the template ----
    Variant variant = Variant::Revive;
    platform::Ref<KitButton> pickButton;
    platform::Ref<platform::Text> txtTimer;
    platform::Ref<platform::Text> txtPacksLeft;
    // Reward cells, slot 0 first; missing cells are skipped.
    std::vector<platform::Ref<ResourcesItem>> slotItems;

    // ---- for the host ----
    // The pick button is opening the popup.
    platform::Event<> OnClick;
    // The popup opened from this banner has hidden.
    platform::Event<> OnPopupClosed;
    // The offer ended or can no longer be bought.
    platform::Event<> OnUnavailable;

    // Called with the opening action instead of opening the popup directly; unset opens at once.
    const std::function<void(std::function<void()>)>& OpenPopupHandler() const { return openPopupHandler_; }
    void SetOpenPopupHandler(std::function<void(std::function<void()>)> handler) {
        openPopupHandler_ = std::move(handler);
    }
    // When set and answering false, the pick button does nothing.
    const std::function<bool()>& CanClick() const { return canClick_; }
    void SetCanClick(std::function<bool()> canClick) { canClick_ = std::move(canClick); }
    // Revive: revive_banner; Leaderboard: home_auto_popup.
    IAPPlacement Placement() const;

    // The host's way back after OnPopupClosed: at once when the popup's last hide was no purchase,
    // else once the purchase's reward flow has finished. A newer call replaces a waiting one; the
    // wait ends with the banner.
    void RunWhenPopupFlowEnds(std::function<void()> comeBack);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    // Packs left, reward cells and countdown.
    void Refresh();
    void RefreshSlots();
    // The countdown text when time is left; a missing window leaves the text as it is.
    void ShowTimer();
    // The one-second tick: time left shows, no time left reports unavailability.
    void UpdateTimer();
    void RaiseUnavailable();

    // ---- handlers ----
    void OnStateChanged();
    void OnPickClicked();
    void OnNightmarePopupHidden();

    bool IsAwaitingPopupClose() const { return _awaitingPopupClose; }
    bool IsUnavailableRaised() const { return _unavailableRaised; }
    bool IsWaitingForRewardFlow() const { return rewardFlowHooked_; }

  private:
    void HookPickButton();
    void UnhookPickButton();
    void OnRewardFlowFinished();
    void StopWaitingForRewardFlow();
    void OpenPopup();

    std::function<void(std::function<void()>)> openPopupHandler_;
    std::function<bool()> canClick_;
    float _nextTick = 0.f;
    bool _stateHooked = false;
    bool _unavailableRaised = false;
    bool _awaitingPopupClose = false;
    bool _popupHiddenHooked = false;
    bool rewardFlowHooked_ = false;
    platform::Ref<KitButton> hookedButton_;
    std::function<void()> pendingComeBack_;
};
