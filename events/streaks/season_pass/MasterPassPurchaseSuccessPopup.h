#pragma once
// The season pass's own purchase-success popup and its three skins: an animated title, the
// rewards in a row that grows by copying its coin slot, the golden frame in an item of its own, the
// pass's name and a bottom row shown last. A tap closes it; card packs among the rewards are opened
// once the pass board underneath has finished its collect animation.
#include <memory>
#include <string>
#include <vector>

#include "ui_kit/rewards/Reward.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Ease.h"

namespace platform {
class LocalizedText;
class RectTransform;
class Text;
}  // namespace platform
class CardConfigSO;
class KitButton;
class PurchaseCustomItem;
class PurchaseSuccessItem;

class MasterPassPurchaseSuccessPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "MasterPassPurchaseSuccessPopup";
    // Clones of the coin slot are named with this pattern, {0} from 3 up.
    static constexpr const char* ClonedItemName = "PassPurchaseRewardItem_{0}";
    // The term of txtActivated; its parameter is the pass's name.
    static constexpr const char* ActivatedTerm = "MASTER_PASS_PURCHASE_ACTIVATED";
    // Registers the templates of this popup and of its three skins (idempotent).
    static void RegisterTemplates();

    // Template parts (itemGoldenFrame and cardConfig may be absent).
    platform::Ref<KitButton> btnMask;
    platform::Ref<platform::GameObject> titleSpine;
    platform::Ref<platform::RectTransform> rowsRoot;
    platform::Ref<platform::RectTransform> rowTop;
    platform::Ref<platform::RectTransform> rowBottom;
    platform::Ref<platform::GameObject> rewardContainer;
    platform::Ref<PurchaseSuccessItem> itemHeartBonus;
    platform::Ref<PurchaseSuccessItem> itemCoin;
    platform::Ref<PurchaseSuccessItem> itemGoldenFrame;
    platform::Ref<platform::Text> txtActivated;
    platform::Ref<CardConfigSO> cardConfig;

    float itemInStagger = 0.2f;
    float itemInDuration = 0.36f;
    float itemOutStagger = 0.2f;
    float itemOutDuration = 0.36f;
    float lastItemWaitDuration = 0.68f;
    platform::Ease itemEaseShow = platform::Ease::OutQuad;
    platform::Ease itemEaseHide = platform::Ease::InQuad;

    MasterPassPurchaseSuccessPopup();
    ~MasterPassPurchaseSuccessPopup() override;

    virtual std::string PurchaseSuccessTitle() const { return "Congratulations!"; }
    // Shows the rewards and starts the play sequence (routines of an earlier showing stop).
    virtual void Init(const std::vector<Reward>& rewards);
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void ShowTap(bool value);
    // Hides the mask and starts the close sequence, once per showing.
    void TryClose();

    // Read by tests and the host.
    const std::vector<platform::Ref<PurchaseSuccessItem>>& ShownItems() const { return _shownItems; }
    const std::vector<platform::Ref<PurchaseSuccessItem>>& RuntimeRewardItems() const { return _runtimeRewardItems; }
    bool IsRewardHasCardPack() const { return isRewardHasCardPack; }
    platform::LocalizedText* ActivatedText() const { return activatedLocalized_.get(); }

  protected:
    void Awake() override;
    virtual void OnCreated();
    virtual std::vector<Reward> BuildDisplayPlan(const std::vector<Reward>& rewards);
    virtual platform::Routine PlaySequence();
    virtual platform::Routine CloseSequence();
    virtual void OnClose();

    // Steps the skins reuse.
    platform::Routine PlayItemsIn(const std::vector<platform::Ref<PurchaseSuccessItem>>& items);
    platform::Routine PlayRowBottomIn();
    void ScaleRowBottom(float to, float duration, platform::Ease ease);
    platform::Routine PlayItemsOut();
    platform::Routine SettleRows();
    platform::Routine FinishClose();
    // The first golden frame (Frame with the frame number 9) among the rewards, or none.
    static const Reward* FindGoldenFrame(const std::vector<Reward>& rewards);
    // Resets the item; shows the golden frame in it (scaled to zero, appended to the shown items)
    // or deactivates it when there is none.
    void ShowGoldenFrameIn(PurchaseSuccessItem* item, const std::vector<Reward>& rewards);

    std::vector<platform::Ref<PurchaseSuccessItem>> _shownItems;
    std::vector<platform::Ref<PurchaseSuccessItem>> _runtimeRewardItems;
    bool isRewardHasCardPack = false;

  private:
    void EnsureActivatedText();
    static platform::Routine OpenCardPacksAfterPassPopup(bool hasCardPack, platform::Ref<CardConfigSO> authored);
    static void OpenPendingCardPacks(bool hasCardPack, CardConfigSO* authored);

    std::unique_ptr<platform::LocalizedText> activatedLocalized_;
    bool closing_ = false;
};

// The festive skin: the avatar first, no title text.
class FestivePassPurchaseSuccessPopup : public MasterPassPurchaseSuccessPopup {
  public:
    static constexpr const char* TemplateName = "FestivePassPurchaseSuccessPopup";
    std::string avatarSprite;
    platform::Ref<PurchaseCustomItem> itemAvatar;

    void Init(const std::vector<Reward>& rewards) override;
    const std::vector<platform::Ref<PurchaseCustomItem>>& CustomShownItems() const { return _customShownItems; }

  protected:
    void OnCreated() override;
    platform::Routine PlaySequence() override;
    platform::Routine CloseSequence() override;
    void OnClose() override;

  private:
    std::vector<platform::Ref<PurchaseCustomItem>> _customShownItems;
};

// The Halloween and summer skins show the golden frame in their own frame item, inside the row.
class FramedPassPurchaseSuccessPopup : public MasterPassPurchaseSuccessPopup {
  public:
    platform::Ref<PurchaseSuccessItem> itemFrame;

    void Init(const std::vector<Reward>& rewards) override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

  protected:
    std::vector<Reward> BuildDisplayPlan(const std::vector<Reward>& rewards) override;
};

class HalloweenPassPurchaseSuccessPopup : public FramedPassPurchaseSuccessPopup {
  public:
    static constexpr const char* TemplateName = "HalloweenPassPurchaseSuccessPopup";
};

class SummerPassPurchaseSuccessPopup : public FramedPassPurchaseSuccessPopup {
  public:
    static constexpr const char* TemplateName = "SummerPassPurchaseSuccessPopup";
};
