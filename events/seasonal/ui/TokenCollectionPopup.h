#pragma once
// The token collection's main screen: a scroll list of one stage item per stage (number, reward,
// state), the stage bar on top, the info and close buttons. Reached stages read Claimed, the one
// being filled CanClaim (highlighted, scrolled to the centre), later ones Lock. The list is
// rebuilt within a frame when the active stage list changes (the card album's set), and the popup
// closes without animation when the pre-start period ends. The help opens by itself once.
#include <cstdint>
#include <vector>

#include "events/seasonal/ui/TokenCollectionTutorialPopup.h"
#include "platform/engine/Object.h"
#include "ui_kit/frames/CommonLiveOpsFrame.h"

class KitButton;
class TokenItem;
class TokenStageProgressBar;
namespace platform {
class GameObject;
class ScrollRect;
class Transform;
}  // namespace platform

class TokenCollectionPopup : public CommonLiveOpsFrame<TokenCollectionTutorialPopup> {
  public:
    static constexpr const char* TemplateName = "TokenCollectionPopup";
    static void RegisterTemplates();
    static constexpr const char* OpenEvent = "key_collection_popup_open";
    static constexpr const char* InfoEvent = "key_collection_info";
    static constexpr const char* InspectEvent = "key_collection_inspect";
    static constexpr const char* CollectTooltipTerm = "TOKEN_TOOLTIP_COLLECT";

    platform::Ref<TokenStageProgressBar> tokenStageProgressBar;
    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnInfo;
    platform::Ref<platform::Transform> scrollViewContainer;
    std::string tokenItemPrefab = "TokenItem";
    std::string fxPrefab;
    platform::Ref<platform::ScrollRect> scrollRect;
    int32_t bottomWithBanner = 270;
    int32_t bottomNoBanner = 20;

    void Awake() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void RefreshUI();
    void ScrollToStage(int32_t stage);
    void OnClose();
    void OnClickInfo();
    void ResetData() { _isClicked = false; }

    // ---- state, read by the host and tests ----
    const std::vector<platform::Ref<TokenItem>>& Items() const { return tokenItems; }
    // The item carrying the highlight (none when every stage is reached).
    TokenItem* Focused() const;
    // The 1-based stage the list last scrolled to (0 before any scroll).
    int32_t ScrolledStage() const { return _scrolledStage; }

  private:
    bool _isClicked = false;
    std::vector<platform::Ref<TokenItem>> tokenItems;
    bool _usingAdjustedStages = false;
    int32_t _syncedStageCount = -1;
    int32_t _scrolledStage = 0;
};
