#pragma once
// The one card-pack tooltip that offers, passes, event boards and shop cells open on a pack's
// icon: the pack's description, its card count, its guaranteed rarity as stars and, for Gold and
// Rainbow packs, the special card on top. It builds its layout off screen, then after a short
// wait freezes its size and moves to the icon. The variant for dense layouts (ShowForChainOffer)
// then keeps the bubble inside the safe area and slides the arrow to point at the icon, never
// closer than arrowPadding to either end. A touch anywhere hides it.
#include <cstdint>
#include <string>
#include <vector>

#include "events/cards/PackCardData.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class ContentSizeFitter;
class GameObject;
class Image;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace platform
class UIAnimation;

class ToolTipIAPBonusReward : public platform::Behaviour {
  public:
    static constexpr const char* TermNormal = "TOOLTIP_CARD_PACK";
    static constexpr const char* TermRainbow = "TOOLTIP_CARD_PACK2";
    static constexpr platform::Vector3 OffScreen{-10000.f, -10000.f, 0.f};
    static constexpr int MaxStars = 5;

    platform::Ref<platform::GameObject> group;
    std::vector<platform::Ref<platform::GameObject>> stars;
    platform::Ref<platform::Text> txtDescription;
    platform::Ref<platform::Text> txtValue;
    platform::Ref<platform::GameObject> groupRainbow;
    platform::Ref<platform::GameObject> groupGold;
    platform::Ref<platform::GameObject> plus;
    platform::Ref<platform::GameObject> groupStars;
    platform::Ref<platform::Image> specialCardFrame;
    platform::Ref<platform::GameObject> specialCardIcon;
    platform::Ref<platform::Image> specialCardLabel;
    std::string rainbowCardFrameSprite = "card_frame_rainbow";
    std::string rainbowCardLabelSprite = "card_label_rainbow";
    platform::Vector2 rainbowCardLabelPosition{60.f, 0.f};
    std::string goldCardFrameSprite = "card_frame_gold";
    std::string goldCardLabelSprite = "card_label_gold";
    platform::Ref<platform::ContentSizeFitter> contentSizeFitter;
    platform::Ref<platform::VerticalLayoutGroup> layoutGroup;
    float normalSpacingGroup = 29.f;
    float rainbowSpacingGroup = 12.f;
    float goldSpacingGroup = 12.f;
    float timeWaitShow = 0.1f;
    platform::Ref<UIAnimation> animShowTooltip;
    // From the icon, in canvas units (scaled by the root canvas).
    platform::Vector3 offset{0.f, 0.f, 0.f};
    float clampPadding = 24.f;
    float arrowPadding = 100.f;
    platform::Ref<platform::RectTransform> arrow;

    // Builds the standard tooltip under the parent (inactive until shown).
    static ToolTipIAPBonusReward* Build(platform::GameObject& parent, const std::string& name = "ToolTipIAPBonusReward");

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // At the icon.
    void Show(platform::Vector3 worldPosition, const PackCardData& data, int32_t amount);
    // At the icon, then kept inside the safe area with the arrow on the icon.
    void ShowForChainOffer(platform::Vector3 worldPosition, const PackCardData& data, int32_t amount,
                           bool localizeDes);
    // The same for callers that know only the reward kind: the pack the kind opens as today
    // (its season and More variant). A kind that is no card pack, or a pack without data, shows
    // nothing (logged).
    void ShowForChainOffer(platform::Vector3 worldPosition, Reward::Type packType, int32_t amount,
                           bool localizeDescription);
    // Fills the bubble for the pack without placing it.
    void PrepareShow(const PackCardData& data, bool localizeDes);
    void Hide();

    // The safe-area shift of a bubble (screen pixels): left/bottom first, then the right/top
    // edge wins when the bubble overflows on both sides.
    static platform::Vector2 ClampShift(platform::Rect bubble, platform::Rect safe, float padding);
    // The arrow's screen x: the icon's x kept padding inside [left, right], or the middle when
    // the bubble is narrower than twice the padding.
    static float ArrowX(float iconX, float left, float right, float padding);
    static int StarCount(const PackCardData& data);
    static std::string ValueText(const PackCardData& data);

    bool IsShowing() const { return showing_; }
    // The reward kind of the pack shown.
    Reward::Type PackType() const { return packType_; }
    const PackCardData& ShownData() const { return shown_; }
    int32_t Amount() const { return amount_; }
    // Where the tooltip was asked to point.
    platform::Vector3 WorldPosition() const { return worldPosition_; }
    // Whether the last show has been placed (after timeWaitShow).
    bool IsPlaced() const { return placed_; }

  private:
    void CacheLayout();
    void PrepareLayout(const PackCardData& data);
    void Begin(platform::Vector3 worldPosition, const PackCardData& data, int32_t amount, bool forceInScreen);
    platform::Routine PlaceAfterWait(bool forceInScreen);
    void PlaceAtIcon();
    void KeepInScreen();
    void StopPending();

    platform::Ref<platform::RectTransform> _groupRect;
    platform::Vector3 _defaultGroupLocalPosition{};
    platform::Vector2 _defaultGroupAnchoredPosition{};
    platform::Vector3 _defaultArrowLocalPosition{};
    platform::Vector2 _defaultArrowAnchoredPosition{};
    bool _hasCachedLayout = false;
    platform::RoutineHandle pending_;
    PackCardData shown_;
    Reward::Type packType_ = Reward::Type::Unknown;
    int32_t amount_ = 0;
    platform::Vector3 worldPosition_{};
    bool showing_ = false;
    bool placed_ = false;
};
