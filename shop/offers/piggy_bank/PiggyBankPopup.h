#pragma once
// The piggy bank's popup: one row per stage of the set in force, the buy buttons of the first-time
// and the repeat price (per segment set), the end buttons once the cycle is over, and the scroll
// and unlock sequences over the rows. The rows are built once, when the popup is created; the
// popup framework keeps the instance, so later shows reuse them. Main thread only.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <vector>

#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Object.h"
#include "platform/services/store/StoreService.h"
#include "platform/tween/Tween.h"
#include "ui_kit/kit/KitClickHook.h"

class KitButton;
class PiggyBankItem;
namespace platform {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
class VerticalLayoutGroup;
}  // namespace platform

class PiggyBankPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "PiggyBankPopup";
    static constexpr const char* EndTooltipTerm = "IAP_EVENT_END_TOOLTIP";
    static constexpr float TooltipSeconds = 3.f;
    static constexpr float UnlockStartDelay = 0.5f;
    static constexpr float UnlockStep = 0.2f;
    static constexpr int32_t StaggeredRows = 4;
    // Registers the popup's and the row's templates (idempotent).
    static void RegisterTemplate();

    // Template data.
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<platform::VerticalLayoutGroup> verticalLayoutGroup;
    float itemSize = 164.f;
    platform::Ref<platform::RectTransform> scrollViewRect;
    platform::Ref<platform::RectTransform> contentRect;
    platform::Ref<platform::GameObject> saleOff_1, saleOff_2;
    std::vector<platform::Ref<platform::GameObject>> segmentSaleOffTxt_1, segmentSaleOffTxt_2;
    platform::Ref<platform::GameObject> purchaseObj, unpurchaseObj;
    platform::Ref<platform::GameObject> buttonPurchase_1, buttonPurchase_2;
    std::vector<platform::Ref<platform::GameObject>> segmentButton_Purchase_1, segmentButton_Purchase_2;
    platform::Ref<KitButton> buttonEndPurchase_1, buttonEndPurchase_2;
    std::vector<platform::Ref<KitButton>> segmentButtonEndPurchase_1, segmentButtonEndPurchase_2;
    platform::Ref<platform::GameObject> blockInputMask;
    // The row template's registered name.
    std::string itemTemplateName = "PiggyBankItem";
    platform::Ref<KitButton> btnClose;
    float autoScrollTime = 1.5f;
    float timeUpdateProgress = 1.5f;
    platform::Ref<platform::Text> totalCoinsTxt;
    std::vector<float> timeUpdateProgressList;
    std::vector<platform::Ref<PiggyBankItem>> piggyBankItems;
    bool isClicked = false;
    bool isCheckIapShow = false;

    // ---- the pure rules the sequences use ----
    // Where AutoScroll aims for n stages reached by the shown wins: the top (no scroll), the
    // bottom, or a row.
    struct ScrollAim {
        enum class Kind { Top, Bottom, Row } kind = Kind::Top;
        int32_t row = 0;
        friend bool operator==(const ScrollAim&, const ScrollAim&) = default;
    };
    // n = 10: the row of the smallest unclaimed stage; 9: the bottom; 2..8 and above 10: row n - 1;
    // 0, 1 (and anything below): the top.
    static ScrollAim AutoScrollAim(int32_t reached, int32_t smallestUnclaimedRow);
    // The vertical position (1 = top) that brings row i to the viewport's middle; 1 when the
    // content is not taller than the viewport (nothing to scroll).
    static float ScrollByItemIndex(int32_t index, float itemSize, float spacing, float paddingTop,
                                   float viewportHeight, float contentHeight);
    // When row i (0-based) unlocks, counted from the start of the unlock (after its 0.5 s): the
    // first four one after another at 0.2, 0.4, 0.6, 0.8 s, the others at once (0).
    static float UnlockDelay(int32_t row);
    // How long after the unlock start the auto-scroll follows: 1 s + 0.2 s per staggered row.
    static float AutoScrollAfterUnlock(int32_t rows);

    // ---- the popup ----
    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override;

    void ShowSaleOff();
    void CheckEndSession();
    void StartAnimUnlock();
    void AutoScroll();
    float GetScrollByItemIndex(int32_t index) const;
    void RefreshUI();
    void ReleaseInput(float delay);
    float GetAnimNormalizedTime(const std::string& stateName) const;
    void OnPurchaseComplete(const platform::StoreProduct& product);
    void OnClose();
    void OnClickEnd();
    // The segment set in force (-1, or 0..2 where the template has that variant).
    int32_t SegmentIndex() const;

    platform::Tween scrollTween() const { return scrollTween_; }

  private:
    void BuildRows();
    void HideAllButtons();
    void BindStoreButtons();
    void UnlockRow(int32_t row, bool withFeedback);
    int32_t RowOfStage(int32_t stageId) const;

    platform::Tween scrollTween_;
    KitClickHook hookClose_;
    std::list<KitClickHook> endHooks_;
    bool rowsBuilt_ = false;
};
