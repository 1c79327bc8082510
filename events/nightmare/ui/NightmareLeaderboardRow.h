#pragma once
// One row of the nightmare leaderboard: rank (a medal for the top three), avatar and frame,
// display name, tokens, and a chest whose tap shows that rank's rewards. The player's row shows a
// highlight and, where the template has them, the player variants of its texts (the fields ending
// in You). The leaderboard popups and the win popup bind, rank, lift and animate rows through the
// same operations. Every reference is optional: a missing one skips only its own step.
#include <cstdint>
#include <string>
#include <vector>

#include "events/nightmare/leaderboard/DizivUdedaruveLbTypes.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/PointerEvents.h"

class KitButton;
namespace platform {
class Image;
class Text;
class ScrollRect;
class RectTransform;
class Transform;
}  // namespace platform

class NightmareLeaderboardRow : public platform::Behaviour {
  public:
    static constexpr int32_t TopRankCount = 3;
    static constexpr int32_t HideChestFromRank = 11;
    static constexpr int32_t HideChestToRank = 50;
    static constexpr float DefaultRankFinishFxDuration = 2.f;
    // The key of the shipped row's template (BuildTemplateRow registers it).
    static constexpr const char* TemplateName = "NightmareLeaderboardRow";

    // ---- set on the template ----
    platform::Ref<platform::Text> txtRank;
    platform::Ref<platform::Image> imgRankTop;
    std::vector<std::string> topRankSprites = std::vector<std::string>(3);
    platform::Ref<platform::Image> imgAvatar;
    platform::Ref<platform::Image> imgFrame;
    platform::Ref<platform::Text> txtName;
    platform::Ref<platform::Text> txtTokens;
    platform::Ref<platform::GameObject> frameToken;
    platform::Ref<platform::GameObject> objPlayerHighlight;
    std::string sprHighlightMoving;
    platform::Ref<platform::GameObject> objRankUpFx;
    platform::Ref<platform::GameObject> objRankFinishFx;
    platform::Ref<platform::Text> txtNameYou;
    platform::Ref<platform::Text> txtRankYou;
    platform::Ref<platform::Text> txtTokensYou;
    platform::Ref<platform::GameObject> frameTokenYou;
    platform::Ref<KitButton> btnChest;
    platform::Ref<platform::Image> imgChest;
    std::vector<std::string> chestSprites = std::vector<std::string>(7);

    void Awake() override;

    void Bind(const DizivUdedaruveLeaderboardEntry& entry);
    void SetRank(int32_t rank);
    void SetRankMoving(bool moving, bool rankUp);
    void SetLift(float lift, float liftScale);
    void ResetLift();
    void AttachRankFx(platform::GameObject* rankUpFx, platform::GameObject* rankFinishFx);
    void PlayRankFinishFx();
    void StopRankFinishFx();
    static bool IsTopRank(int32_t rank) { return rank >= 1 && rank <= TopRankCount; }
    void OnChestClicked();

    // Builds a row with every child the row reads (plain and player variants, medal, chest,
    // highlight, effects) under parent: the shipped row of the boards and the win popup.
    static NightmareLeaderboardRow* BuildTemplateRow(platform::GameObject& parent, const std::string& name);

    int32_t Rank() const { return _rank; }
    bool IsPlayer() const { return _isPlayer; }
    const std::string& UserId() const { return _userId; }
    bool IsLifted() const { return _isLifted; }

  private:
    bool UsesPlayerVariant(const void* variant) const;

    int32_t _rank = 0;
    bool _isPlayer = false;
    std::string _userId;
    platform::Ref<platform::Image> _imgPlayerHighlight;
    bool _highlightLookedUp = false;
    std::string _sprHighlightDefault;
    platform::Vector2 _highlightDefaultSize{};
    platform::Vector2 _highlightDefaultAnchorMin{};
    platform::Vector2 _highlightDefaultAnchorMax{};
    platform::Vector2 _highlightDefaultPosition{};
    platform::RoutineHandle _rankFinishFxRoutine;
    platform::Vector3 _liftBaseScale{1, 1, 1};
    bool _isLifted = false;
    friend struct NightmareLeaderboardRowTestAccess;
};

// Passes the pointer events the sticky row receives on to the list's scroll view, so a drag on
// the pinned row scrolls the list.
class NightmareLeaderboardDragForwarder : public platform::Behaviour,
                                          public platform::IInitializePotentialDragHandler,
                                          public platform::IBeginDragHandler,
                                          public platform::IDragHandler,
                                          public platform::IEndDragHandler,
                                          public platform::IScrollHandler {
  public:
    platform::Ref<platform::ScrollRect> Target;

    void OnInitializePotentialDrag(platform::PointerEventData& eventData) override;
    void OnBeginDrag(platform::PointerEventData& eventData) override;
    void OnDrag(platform::PointerEventData& eventData) override;
    void OnEndDrag(platform::PointerEventData& eventData) override;
    void OnScroll(platform::PointerEventData& eventData) override;
};

// The list's geometry helpers.
namespace NightmareLeaderboardUi {
// The scroll view's viewport, or the scroll view itself without one.
platform::RectTransform* GetViewport(platform::ScrollRect* scrollRect);
// The vertical scroll position (1 top, 0 bottom) that centres the row in the viewport, shifted up
// by focusShiftUp.
float GetCenteredNormalizedPosition(platform::RectTransform* row, platform::ScrollRect* scrollRect,
                                    float focusShiftUp);
// Sizes every row so that visibleRowCount rows fill the viewport; returns the row height, 0 when
// nothing changed.
float ApplyVisibleRowHeight(const std::vector<NightmareLeaderboardRow*>& rows, platform::Transform* rowContainer,
                            platform::ScrollRect* scrollRect, int32_t visibleRowCount, float viewportHeight);
bool IsFullyVisible(platform::RectTransform* row, platform::ScrollRect* scrollRect);
}  // namespace NightmareLeaderboardUi
