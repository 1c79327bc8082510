#pragma once
// The one reward presentation of the game, shown after a purchase or a reward claim: a title,
// up to four rows of reward items, optional custom pictures, an optional chest and card-pack
// items. The caller has granted the rewards before; the popup only shows them. Its own side
// effects: where card packs were earned (GameData::PlaceClaimCardPack), the double-key display
// held while it shows, and on close the coin flight into the coin bar, the hand-over of waiting
// card packs to the card model and the resumption of paused home-flow steps.
//
// One instance lives in the popup manager's cache and is reused: every showing's state is either
// reset by the next Init or cleared when the popup closes, and each showing's layout is undone
// before the next one lays out. Callers push it first (so that it is active), then call Init,
// then in the same frame the extras (custom items, title arguments, ShowBg, DeferCardPackClaim):
// the play sequence lays out in Init's frame, reads the title one frame later and collects the
// items to show at least 0.1 s later.
//
// Content, the template and the small operations: PurchaseSuccessPopup.cpp; the layouts and the
// play sequence: PurchaseSuccessPopupLayout.cpp; closing: PurchaseSuccessPopupClose.cpp.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"
#include "shop/BigRewardType.h"
#include "shop/presentation/BigRewardTitleConfig.h"
#include "shop/presentation/CustomItemInfo.h"

namespace platform {
class Animator;
class Image;
class RectTransform;
class Transform;
}  // namespace platform
class CardConfigSO;
class HomeFrame;
class KitButton;
class PurchaseCustomItem;
class PurchaseSuccessItem;
class ResourcesBar;
class TitleAnimation;

class PurchaseSuccessPopup : public FrameBase {
  public:
    // The name the template is registered under (the class's simple name, where FrameManager
    // looks for it).
    static constexpr const char* TemplateName = "PurchaseSuccessPopup";
    // Registers the template (idempotent).
    static void RegisterTemplate();

    // Fixed constants of the layouts.
    static constexpr int CardRowCompactThreshold = 3;
    static constexpr float CardRowCompactScale = 0.8f;
    static constexpr float CardRowCompactSpacing = -50.f;
    static constexpr float CardRowDefaultScale = 1.f;
    static constexpr float CardRowDefaultSpacing = 100.f;
    static constexpr int OrderedRowCapacity = 3;
    static constexpr float SingleRowMaxWidth = 980.f;
    static constexpr float SingleRowMinGap = 30.f;
    // Coins that fly to the coin bar on close, whatever the amount.
    static constexpr int CoinsFlown = 10;
    static constexpr float DefaultCustomIconMaxSize = 230.f;

    // ---- template parts (the popup reads them and never creates them) ----
    platform::Ref<KitButton> btnMask;
    platform::Ref<platform::Image> bgImage;
    platform::Ref<TitleAnimation> titleAnimation;  // may be absent
    std::vector<BigRewardTitleConfig> titleConfigs;
    platform::Ref<platform::GameObject> safeArea;
    platform::Ref<platform::RectTransform> rowsRoot;
    platform::Ref<platform::RectTransform> rowCard;  // may be absent
    platform::Ref<platform::RectTransform> rowTop;
    platform::Ref<platform::RectTransform> rowMiddle;
    platform::Ref<platform::RectTransform> rowBottom;
    platform::Ref<PurchaseSuccessItem> itemCoin, itemInfiHeart, itemHole, itemClean, itemBasket, itemHeartBonus,
        itemAddBoxBonus, itemNoAds, itemRvTicket /* optional */, itemKeyCollection, itemWinterTrinket, itemHalloween,
        itemToken;
    platform::Ref<PurchaseSuccessItem> caBronzeItem, caEmeraldItem, caSilverItem, caAmethystItem, caRubyItem,
        caGoldItem, caRainbowItem;
    platform::Ref<PurchaseCustomItem> firstCustomItem;
    std::vector<platform::Ref<platform::GameObject>> priorityGOLayout;
    std::vector<platform::Ref<platform::RectTransform>> rows;
    platform::Ref<platform::Animator> chestAnimator;
    platform::Ref<platform::Image> chestImage;
    platform::Ref<CardConfigSO> cardConfig;  // else the card config asset

    // ---- settings (the template may set others) ----
    float itemInDuration = 0.36f;
    float itemInStagger = 0.2f;
    float itemOutDuration = 0.36f;
    float itemOutStagger = 0.2f;
    platform::Ease itemEaseShow = platform::Ease::OutQuad;
    platform::Ease itemEaseHide = platform::Ease::InQuad;
    float lastItemWaitDuration = 0.68f;

    // ---- showing ----
    // The list form: each slot shows the sum of its rewards. A non-null actionHide becomes the
    // frame's hide callback (a null one keeps what the push left), a non-null actionOnFinishSplash
    // the finish callback. A finish callback left by an earlier showing that never closed is
    // dropped, never run by this one.
    void Init(std::vector<Reward> rewards, BigRewardType index, std::function<void(FrameBase*)> actionHide,
              bool overrideCoin, std::function<void()> actionOnFinishSplash,
              std::string placementClaimCardPack, bool useOrderedRows = false, bool useSingleRow = false);

    // An offer screen's own presentation of what its purchase granted, pushed over the home
    // screen: home's input is blocked as the popup hides (while home is shown), and onFinishSplash
    // runs when the coin splash ends. Without a popup to push it logs an error under logTag and
    // runs onFinishSplash at once, so nothing the caller holds stays held.
    static void PresentOverHome(std::vector<Reward> rewards, BigRewardType bigRewardType, HomeFrame* home,
                                std::string placementClaimCardPack, const std::string& logTag,
                                std::function<void()> onFinishSplash);

    // The fixed amounts of the count form, in the form's argument order.
    struct Counts {
        int32_t noAds = 0, coin = 0, infiHeart = 0, hole = 0, clean = 0, basket = 0, heartBonus = 0;
        int32_t caBronze = 0, caEmerald = 0, caSilver = 0, caAmethyst = 0, caRuby = 0, caGold = 0, caRainbow = 0;
        int32_t noAdMinutes = 0, rvTicket = 0;
        bool operator==(const Counts&) const = default;
    };

    // The fixed-count form. Any coins fly on close. actionHide is kept as the finish callback
    // (what runs when the presentation has finished), not as the frame's hide callback: callers
    // that need one set onHidden after Init. Card packs count only while the album season runs.
    void Init(int32_t noAds, int32_t coin, int32_t infiHeart, int32_t hole, int32_t clean, int32_t basket,
              int32_t heartBonus, BigRewardType index, std::function<void()> actionHide, int32_t caBronze,
              int32_t caEmerald, int32_t caSilver, int32_t caAmethyst, int32_t caRuby, int32_t caGold,
              int32_t caRainbow, int32_t noAdMinutes, int32_t rvTicket);

    // One picture in the first custom slot: no text, a square of iconSize when above 0, else the
    // default limit, centred, at its own heights.
    void AddCustomItem(const std::string& customSprite, float iconSize = 0);
    // Shows the infos' pictures at the end of the row (infos without a sprite stay empty).
    void AddCustomItemList(const std::vector<CustomItemInfo>& customItemInfos, CustomItemRow row);
    // A chest picture (sprite name) at its native size times scale, or none. Call before Init.
    void SetChestRectScale(const std::string& chestImg, float scale);
    // The background for this showing only (it comes back when the popup is disabled).
    void ShowBg(bool isShow);
    // The card packs of this showing are opened by the caller, not on close.
    void DeferCardPackClaim() { _deferCardPackClaim = true; }
    // Arguments for the title's numbered placeholders; Init forgets them, so set them after it.
    void SetTitleArgs(std::vector<std::string> args) { _titleArgs = std::move(args); }

    // The mask's tap-to-close button.
    void ShowTap(bool value);
    // Hides the mask and starts the close sequence.
    void TryClose();

    // The title of an occasion: its titleConfigs entry, else its name in upper case.
    std::string GetTitleText(BigRewardType type) const;
    // The title with its numbered placeholders filled; unchanged without args or on a format error.
    static std::string FormatTitle(const std::string& title, const std::vector<std::string>* args);

    // The popup's item operations: either kind of item, anything else is ignored.
    void PlayItemShowAnim(platform::Behaviour* item);
    void PlayItemHideAnim(platform::Behaviour* item);
    static void SetItemShowScale(platform::Behaviour* item, float scale);

    // The card-pack items in album order (Bronze, Emerald, Silver, Amethyst, Ruby, Gold, Rainbow).
    const std::vector<platform::Ref<PurchaseSuccessItem>>& GetCardAlbumItems();

    // ---- what a showing did (read by the host and tests) ----
    struct ShownItem {
        Reward::Type type = Reward::Type::Coins;
        int32_t amount = 0;
        bool custom = false;  // a custom picture: no type or amount
        bool operator==(const ShownItem&) const = default;
    };
    // The title the last showing played ("" before it was read).
    const std::string& ShownTitle() const { return shownTitle_; }
    // The items of the last showing in the order they popped in.
    const std::vector<ShownItem>& ShowOrder() const { return showOrder_; }
    // Coin icons flown by the last close (0 when no coins flew) and the bar they flew to.
    int CoinsFlownByLastClose() const { return coinsFlownByLastClose_; }
    ResourcesBar* LastCoinBar() const { return lastCoinBar_.Get(); }
    // The play sequence has shown every item and waits for the tap.
    bool IsWaitingForTap() const;

    // What the last Init was given.
    const std::vector<Reward>& Rewards() const { return rewards_; }
    // Set by the last count-form Init, cleared by a list-form one.
    const std::optional<Counts>& CountForm() const { return counts_; }
    BigRewardType Index() const { return currentSpineIndex; }
    bool OverrideCoin() const { return overrideCoin_; }
    const std::function<void()>& ActionOnFinishSplash() const { return _actionOnFinishSplash; }
    const std::string& PlacementClaimCardPack() const { return placementClaimCardPack_; }
    bool UseOrderedRows() const { return _useOrderedRows; }
    bool UseSingleRow() const { return _useSingleRow; }
    int InitCount() const { return initCount_; }
    int32_t Coin() const { return _coin; }
    int32_t TokenKeyCollectionReward() const { return tokenKeyCollectionReward; }
    bool IsRewardHasCardPack() const { return isRewardHasCardPack; }
    bool IsChestReward() const { return _isChestReward; }
    bool IsCardPackClaimDeferred() const { return _deferCardPackClaim; }
    const std::vector<platform::Ref<PurchaseCustomItem>>& CustomItemList() const { return customItemList; }
    // The chest picture set by SetChestRectScale for this showing ("" for none) and its scale.
    const std::string& ChestPicture() const { return chestPicture_; }
    float ChestScale() const { return chestScale_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    struct Slot {
        platform::Ref<platform::Transform> item;
        platform::Ref<platform::Transform> parent;
        int siblingIndex = 0;
    };
    struct RowState {
        platform::Ref<platform::GameObject> row;
        bool wasActive = false;
    };

    void BeginShowing();
    void StartPlaySequence();
    platform::Routine PlaySequence();
    platform::Routine CloseSequence();
    void OnClose();
    void PlayTitleAnimation();
    bool IsAlbumSeason() const;
    CardConfigSO* Cards() const;

    // Layouts (PurchaseSuccessPopupLayout.cpp).
    void ApplyLegacyPriorityLayout();
    void ApplyCardRowLayout(bool allowCompact);
    void ApplyCardSharedRowLayout();
    void ApplyOrderedRowsLayout();
    void ApplySingleRowLayout();
    void ApplySingleRowFit();
    void RestoreOrderedRowsLayout();
    void RememberRowStates();
    void MoveToRow(platform::Behaviour* item, platform::RectTransform* row);
    void ActivateRowsWithActiveChildren(const std::vector<platform::RectTransform*>& list);
    std::vector<platform::RectTransform*> FourRows() const;
    void RebuildRows();
    void CollectShownItems();
    std::vector<platform::Behaviour*> ScreenOrder() const;
    std::vector<platform::Behaviour*> LegacyShowOrder() const;
    void RecordShowOrder(const std::vector<platform::Behaviour*>& order);

    // Closing (PurchaseSuccessPopupClose.cpp).
    void FlyCoins(ResourcesBar* bar, bool inHome);
    // Starts the key flight of `tokens` pending keys in the home screen; when it starts it takes
    // `finish` and runs it, then the flow resumes, at its end.
    static bool CheckAddKeyCollection(int32_t tokens, std::function<void()>& finish);
    void RunFinishCallback();
    void HandFinishCallbackToCards();
    void ResetDelayedRewardFlags();
    static void ResumeAfterFlight();

    // State of one showing.
    std::vector<platform::Ref<PurchaseCustomItem>> customItemList;
    bool _isChestReward = false;
    bool isRewardHasCardPack = false;
    int32_t _coin = 0;
    bool _hasDoubleKeyReward = false;
    int32_t tokenKeyCollectionReward = 0;
    BigRewardType currentSpineIndex = BigRewardType::Iap;
    std::function<void()> _actionOnFinishSplash;
    bool _deferCardPackClaim = false;
    bool _useOrderedRows = false;
    bool _useSingleRow = false;
    std::optional<std::vector<std::string>> _titleArgs;
    std::vector<platform::Ref<PurchaseCustomItem>> _customShownItems;
    std::vector<platform::Ref<PurchaseSuccessItem>> _shownItems;
    std::vector<platform::Ref<PurchaseCustomItem>> _customShownItemsBottomRow;

    // Layout bookkeeping.
    std::vector<platform::Ref<platform::Behaviour>> _orderedShownItems;
    std::vector<Slot> _orderedOriginalSlots;
    std::vector<RowState> _orderedOriginalRowStates;
    std::optional<float> _singleRowOriginalSpacing;
    std::vector<platform::Ref<PurchaseSuccessItem>> cardAlbumItems_;

    platform::RoutineHandle playRoutine_;
    platform::RoutineHandle closeRoutine_;
    bool waitingForTap_ = false;
    bool playPending_ = false;

    // What the last Init was given and what the last showing did.
    std::vector<Reward> rewards_;
    std::optional<Counts> counts_;
    bool overrideCoin_ = false;
    std::string placementClaimCardPack_;
    int initCount_ = 0;
    std::string chestPicture_;
    float chestScale_ = 1.f;
    std::string shownTitle_;
    std::vector<ShownItem> showOrder_;
    int coinsFlownByLastClose_ = 0;
    platform::Ref<ResourcesBar> lastCoinBar_;
};
