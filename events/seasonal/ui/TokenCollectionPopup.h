#pragma once
// The token collection's main screen: a scroll list of one stage item per stage (number, reward,
// state), the stage bar on top, the info and close buttons. Reached stages read Claimed, the one
// being filled CanClaim (highlighted, scrolled to the centre), later ones Lock. The list is
// rebuilt within a frame when the active stage list changes (the card album's set), and the popup
// closes without animation when the pre-start period ends. The help opens by itself once.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "events/EventBusMessages.h"
#include "events/seasonal/ui/TokenCollectionTutorialPopup.h"
#include "platform/bus/Bus.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/frames/CommonLiveOpsFrame.h"
#include "ui_kit/kit/KitClickHook.h"
#include "ui_kit/rewards/Reward.h"

class KitButton;
class PackCardData;
class TokenItem;
class TokenStageProgressBar;
namespace platform {
class GameObject;
class RectTransform;
class ScrollRect;
class Transform;
class VerticalLayoutGroup;
}  // namespace platform

// The base is instantiated once, in TokenCollectionPopup.cpp: its tutorial routine is a coroutine,
// and a frame type compiled in several translation units reads to the linker as two definitions.
extern template class CommonLiveOpsFrame<TokenCollectionTutorialPopup>;

class TokenCollectionPopup : public CommonLiveOpsFrame<TokenCollectionTutorialPopup> {
  public:
    static constexpr const char* TemplateName = "TokenCollectionPopup";
    static void RegisterTemplates();
    static constexpr const char* OpenEvent = "key_collection_popup_open";
    static constexpr const char* InfoEvent = "key_collection_info";
    static constexpr const char* InspectEvent = "key_collection_inspect";
    static constexpr const char* CollectTooltipTerm = "TOKEN_TOOLTIP_COLLECT";

    // Shows the card-pack contents tooltip under the popup's root, pointing at the position. The
    // tooltip belongs to the card collection, which sits beside this event and cannot be
    // included from here, so the boot wiring installs it; unset, a card-pack tap shows nothing.
    static inline std::function<void(platform::GameObject& root, platform::Vector3 position, const PackCardData& data)>
        cardPackTooltip;

    platform::Ref<TokenStageProgressBar> tokenStageProgressBar;
    platform::Ref<KitButton> btnClose;
    platform::Ref<KitButton> btnInfo;
    platform::Ref<platform::Transform> scrollViewContainer;
    std::string tokenItemPrefab = "TokenItem";
    std::string fxPrefab;
    platform::Ref<platform::ScrollRect> scrollRect;
    platform::Ref<platform::VerticalLayoutGroup> layout;
    // Rebuilt before scrolling (the list's content); the scroll rect's content when unset.
    platform::Ref<platform::RectTransform> contentContainer;
    int32_t bottomWithBanner = 270;
    int32_t bottomNoBanner = 20;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void RefreshUI();
    void ScrollToStage(int32_t stage);
    void OnClose();
    void OnClickInfo();
    // The card-pack contents at the anchor, when the pack type has card-pack data.
    void ShowToolTipCard(platform::RectTransform* anchor, Reward::Type type);
    void ResetData() { _isClicked = false; }

    // ---- state, read by the host and tests ----
    const std::vector<platform::Ref<TokenItem>>& Items() const { return tokenItems; }
    // The item carrying the highlight (none when every stage is reached).
    TokenItem* Focused() const;
    // The 1-based stage the list last scrolled to (0 before any scroll).
    int32_t ScrolledStage() const { return _scrolledStage; }
    // How many times the items were built (a refresh on an unchanged list builds nothing).
    int32_t Builds() const { return builds_; }

  private:
    // Forwards the pre-start period's end to the popup while it is enabled.
    struct GraceListener : platform::IListener<TokenCollectionGraceDisplayFinishedEvent> {
        TokenCollectionPopup* owner = nullptr;
        void React(const TokenCollectionGraceDisplayFinishedEvent& message) override;
    };

    // Builds one item per stage of the active list, in stage order.
    void InitTokenItem();
    // The active list is not the one the items were built from (its length or which list).
    bool StageListChanged() const;
    void ClearFocus();
    platform::Routine ScrollAtEndOfFrame(int32_t stage);

    bool _isClicked = false;
    int32_t numItem = 0;
    std::vector<platform::Ref<TokenItem>> tokenItems;
    platform::Ref<platform::Transform> _fxInst;
    platform::Ref<TokenItem> _focused;
    bool _usingAdjustedStages = false;
    int32_t _syncedStageCount = -1;
    // The items the last build made (fewer than the stages when it could not make them all).
    int32_t _builtItemCount = -1;
    int32_t _scrolledStage = 0;
    // The stage a showing asked to scroll to (0: none yet); the first frame's scroll to stage 1
    // must not undo it.
    int32_t requestedStage_ = 0;
    int32_t builds_ = 0;
    platform::RoutineHandle scrollRoutine_;
    GraceListener graceListener_;
    KitClickHook hookClose_, hookInfo_;
};
