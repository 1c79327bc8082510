#pragma once
// A plainer revive popup with the continue popup's revive rules (the same button layout, costs
// and counters, through ContinuePopup's shared members): revive for coins, revive by a rewarded
// advertisement, or decline, which ends the level with the lose interstitial and the lose popup.
// The level flow opens ContinuePopup, not this one.
#include <cstdint>
#include <functional>

#include "framework/events/GameConst.h"
#include "ui_kit/frames/FrameBase.h"
#include "level_flow/outcome/ContinuePopup.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

class ContinueLoseHeartPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "ContinueLoseHeartPopup";
    static constexpr const char* CoinReviveEvent = "coin_quit_revive";
    static constexpr const char* AdsReviveEvent = "ads_quit_revive";
    static constexpr float AdsGuardSeconds = 1.f;

    // ---- set on the template ----
    platform::Ref<platform::Text> txtReviveCost;
    platform::Ref<platform::Button> btnReviveCoin;
    platform::Ref<platform::Button> btnReviveAds;
    platform::Ref<platform::Button> btnClose;

    static void RegisterTemplates();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Prepares a showing: clears the tap guard, lays out the buttons, stores the revive kind and
    // writes the cost. Every coin change while the popup is enabled lays out and writes again
    // (the guard of a tap under way stays).
    void Init(ReviveType reviveType);

    // ---- buttons ----
    void ReviveCoin();
    void ReviveAds();
    void OnClose();

    // ---- state, for the flow and tests ----
    ReviveType Offer() const { return _reviveType; }
    bool IsClicked() const { return _isClicked; }
    ReviveButtonStatus ButtonStatus() const { return buttonStatus_; }
    int32_t RevivesThisShowing() const { return revivesThisShowing_; }

  private:
    void Layout();
    void Revive();
    void OnRewardedResult(uint64_t showing, bool completed);
    void OnChangeCoin(ChangeCoinArgs args);
    platform::Routine ClearClickedAfter(float seconds);

    ReviveType _reviveType = ReviveType::AddBasket;
    bool _isClicked = false;
    // A revive or the decline of this showing is under way or done: a late or repeated
    // advertisement success must not revive again.
    bool resolved_ = false;
    uint64_t showing_ = 0;
    int32_t revivesThisShowing_ = 0;
    ReviveButtonStatus buttonStatus_;
    platform::RoutineHandle clearClickRoutine_;
};
