#pragma once
// The ad-choice prompt the home flow opens once for a player who has seen a first ordinary
// interstitial but not bought no-ads (AdChoiceStepSO): go on with advertisements, or look at the
// no-ads offers.
//
// Continue hides it and then resumes the home flow paused at the ad-choice step. Check offers
// pauses the flow at that step, opens NoAdsPopup and hides this popup; closing the offer comes
// back here (through the VIP pass offer when its chain was armed and a pack can be sold), so the
// flow goes on only through Continue or a completed VIP pass purchase flow. A bundle bought in
// NoAdsPopup drops the close action and leaves the flow paused for the purchase presentation.
//
// Cached and reused by the popup manager: every showing resets the click guard and arms the
// VIP pass chain afresh.
#include <functional>
#include <memory>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class LocalizedText;
class Text;
}  // namespace platform
class KitButton;

class AdsChoicePopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "AdsChoicePopup";
    static constexpr const char* TitleTerm = "AD_CHOICE_TITLE";
    static constexpr const char* MessageTerm = "AD_CHOICE_MESSAGE";
    static constexpr const char* ContinueTerm = "AD_CHOICE_CONTINUE";
    static constexpr const char* CheckOffersTerm = "AD_CHOICE_CHECK_OFFERS";
    // The reason the home-flow log shows for this popup's pause and resume.
    static constexpr const char* FlowReason = "AdsChoicePopup";

    // Registers the template: a title, a message, "BtnContinue" and "BtnCheckOffers" (idempotent).
    static void RegisterTemplate();

    // What the prompt reaches above the ads: the home flow paused and resumed at the ad-choice
    // step, the no-ads offer, and the VIP pass offer chained after it. The boot sets them; an
    // unset hook does nothing, and an offer without its hook counts as not opened.
    struct Hooks {
        std::function<void()> pauseFlow;
        std::function<void()> resumeFlow;
        // Arms the VIP pass offer to follow the no-ads offer opened from here.
        std::function<void()> armVipPassChain;
        // Opens the no-ads offer with its close action; false when it could not be opened.
        std::function<bool(std::function<void()> onClosed)> openNoAdsOffer;
        // Uses up the VIP pass chain's arm and, when it was armed and a pack can be sold, opens
        // the pass offer (closing it reopens this prompt); false when no pass offer opened.
        std::function<bool()> openChainedVipPass;
    };
    static inline Hooks hooks;

    platform::Ref<KitButton> btnContinue;
    platform::Ref<KitButton> btnCheckOffers;
    // Template data: the texts given their terms when the popup wakes.
    platform::Ref<platform::Text> txtTitle;
    platform::Ref<platform::Text> txtMessage;
    platform::Ref<platform::Text> txtContinue;
    platform::Ref<platform::Text> txtCheckOffers;

    AdsChoicePopup();
    ~AdsChoicePopup() override;

    // Handled once per showing.
    void OnContinueClicked();
    void OnCheckOffersClicked();

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    bool IsClicked() const { return clicked_; }

    // NoAdsPopup's close action when opened from here: the VIP pass offer when its chain is armed
    // and a pack can be sold (its close comes back here, its completed purchase flow resumes the
    // home flow), else this popup again.
    static void OnNoAdsPopupClosed();
    // Opens this popup again; when it cannot be opened the paused flow is resumed, so the home
    // flow never waits on a popup that is not there.
    static void Reopen();

  private:
    bool clicked_ = false;
    KitClickHook hookContinue_;
    KitClickHook hookCheckOffers_;
    std::unique_ptr<platform::LocalizedText> title_, message_, continue_, checkOffers_;
};
