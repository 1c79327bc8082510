#pragma once
// The stamp card's main screen: the current card with its tier's artwork, three, four or six stamp
// slots, the rewards of the last milestone (and, on a Tier3 card, the Coins of the middle one while
// unclaimed), a header, a footer hint, and the collect and close buttons. The popup flow hands it a
// snapshot and the reason it shows; new stamps are stamped one after another on real time, so a
// paused game still stamps.
//
// Collect claims the reached milestones through the manager and closes; close claims too, but only
// a complete card (an incomplete card's middle milestone waits for the player's own collect). The
// first of the two taps wins; a claim the manager refuses keeps the popup open and usable. The
// claimed grant waits in ClaimedGrant until the flow runs ShowClaimedRewardPopup after the hide.
//
// Cached by the popup manager and reused: Initialize resets every per-showing flag.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "events/cards/stamp_card/StampCardManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

class CardConfigSO;
class FrameManager;
class KitButton;
class ResourcesItem;
class StampCardStampView;
class ToolTipIAPBonusReward;
namespace platform {
class Image;
class Text;
}  // namespace platform

class StampCardPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "StampCardPopup";
    // The smallest footer font, as a share of the authored size, when the hint must shrink.
    static constexpr float MinFooterFontScale = 0.6f;
    static constexpr int32_t MaxSlots = 6;

    enum class FooterHint { CollectAll = 0, HalfWay = 1, JustOneAway = 2, Completed = 3 };

    // Registers the template (idempotent).
    static void RegisterTemplate();

    // ---- template data; each part may be absent ----
    platform::Ref<platform::Image> header, popupFrame, topInfoFrame, footerInfoFrame;
    // Artwork for tiers 1, 2 and 3.
    std::array<std::string, 3> tierHeaders, tierPopupFrames, tierTopInfoFrames, tierInfoFrames;
    std::array<std::string, 3> tierEmptyStamps;
    std::string filledStamp;
    // The card's title, in the player's language.
    platform::Ref<platform::Text> titleText;
    platform::Ref<platform::GameObject> instructionHeader, completedHeader;
    platform::Ref<platform::Text> instructionLeadText, instructionConnectorText, instructionTailText,
        completedHeaderText;
    platform::Ref<platform::GameObject> instructionFooter, completedFooter;
    platform::Ref<platform::Text> footerLeadText, footerTailText, completedFooterText;
    platform::Ref<platform::Image> footerStamp;
    // The slots in card order, and the animated views of the same slots.
    std::vector<platform::Ref<platform::Image>> stampSlots;
    std::vector<platform::Ref<StampCardStampView>> stampViews;
    platform::Ref<ResourcesItem> tierThreeMilestoneReward;
    std::string tierThreeCoinSprite;
    std::vector<platform::Ref<ResourcesItem>> rewardItems;
    platform::Ref<ToolTipIAPBonusReward> cardPackTooltip;
    // The card configuration; "Configs/CardConfigSO" when not set.
    platform::Ref<CardConfigSO> cardConfig;
    platform::Ref<platform::Text> collectText;
    platform::Ref<KitButton> closeButton, collectButton;
    // Seconds of real time before the first new stamp, and between new stamps.
    float stampAnimationStartDelay = 0.5f;
    float stampAnimationDelay = 0.2f;

    // The grant of a claim made in this showing, until ShowClaimedRewardPopup presents it.
    std::optional<StampCardRewardGrant> ClaimedGrant;

    StampCardPopup();
    ~StampCardPopup() override;

    // Stores the snapshot and reason; clears the claimed grant and the closing flags.
    void Initialize(const StampCardSnapshot& snapshot, StampCardPresentationReason reason);
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void OnDisable() override;
    void OnDestroy() override;

    // After the hide: shows the claimed grant's rewards in the purchase-success popup and waits for
    // it; nothing without a grant. Without that popup the grant is kept, with a warning.
    platform::Routine ShowClaimedRewardPopup();

    // The purchase-success popup's frames, or none with missingPopupWarning logged.
    static FrameManager* GrantPresenter(const char* missingPopupWarning);
    // Shows a claim's rewards in the purchase-success popup, as the stamp card's big reward, and
    // waits for it to close.
    static platform::Routine PresentGrant(FrameManager& frames, StampCardRewardGrant grant);

    void OnCollectClicked();
    void OnCloseClicked();

    // A complete card with something still to claim.
    static bool ShouldAutoClaimOnClose(const std::optional<StampCardSnapshot>& snapshot);
    static FooterHint ResolveFooterHint(const std::optional<StampCardSnapshot>& snapshot);
    // The order of the final rewards: card packs, Coins, HeartTime, MagicBox, AddSlot, Clean, others.
    static int32_t GetRewardOrder(const Reward& reward);
    static float GetMainPopupRewardScale(Reward::Type type);

    // ---- what the showing holds (read by tests and the developer panel) ----
    const std::optional<StampCardSnapshot>& Snapshot() const { return _snapshot; }
    StampCardPresentationReason Reason() const { return _reason; }
    bool IsClosing() const { return _isClosing; }
    FooterHint ShownHint() const { return _shownHint; }
    bool IsStamping() const { return static_cast<bool>(_stampAnimation) && _stampAnimation.IsRunning(); }

    // Rendering and the stamp routine, reachable for the popup's own tests.
    void Render();
    void PlayPendingStampAnimation();
    void RenderStamps(int32_t filledCount, int32_t tierIndex);
    void ApplyStampRenderOrder(int32_t filledCount);
    void FitFooterTextsToWidth(bool stampVisible);
    // The card-pack tap of a reward cell: the pack's tooltip (ConfigureRewardInteraction).
    void ConfigureRewardInteraction(ResourcesItem& cell, const Reward& reward);

  private:
    void OnStateChanged();
    void RenderCopy(bool complete);
    void RenderFooterHint(FooterHint hint);
    void RenderRewards();
    void RenderTierThreeMilestone();
    void ApplyStampLayout(StampCardTier tier);
    platform::Routine StampRoutine();
    bool TryClaimRewardsAndClose();
    void TrackCloseOnce();
    void SetButtonsInteractable(bool interactable);
    void Subscribe();
    void Unsubscribe();
    CardConfigSO* ResolveCardConfig();

    std::optional<StampCardSnapshot> _snapshot;
    StampCardPresentationReason _reason = StampCardPresentationReason::None;
    float _footerLeadFontSize = -1.f;
    float _footerTailFontSize = -1.f;
    platform::RoutineHandle _stampAnimation;
    bool _closeTracked = false;
    bool _proceeded = false;
    bool _isClosing = false;
    bool _subscribed = false;
    platform::Ref<StampCardManager> subscribedManager_;
    FooterHint _shownHint = FooterHint::CollectAll;
    KitClickHook hookClose_;
    KitClickHook hookCollect_;
};
