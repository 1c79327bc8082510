/*
 * Fills a card-pack tooltip, sizes it and places it by an icon. Each show runs through
 * PrepareLayout, which resets and refills the bubble off screen, and then through the
 * PlaceAfterWait coroutine, which freezes the size and moves the tooltip to the stored world
 * position. The chain-offer variants also shift the bubble into the safe area and point the arrow
 * at the icon again. Default places are cached once and restored at the start of each show,
 * because placing moves the parts. A press anywhere, or Hide, ends the show, even during the wait.
 */
#include "events/cards/ToolTipIAPBonusReward.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "events/cards/CardConfig.h"
#include "events/cards/CardPackReward.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace {

// Parts are optional: an unset reference is skipped. This overload toggles the object that owns a
// component, the next one a game object itself.
template <class T>
void SetShown(const platform::Ref<T>& part, bool shown) {
    if (T* got = part.Get()) got->gameObject().SetActive(shown);
}
void SetShown(const platform::Ref<platform::GameObject>& part, bool shown) {
    if (platform::GameObject* got = part.Get()) got->SetActive(shown);
}

// A base pack and its More version give the same reward type, since rewards name only the base
// pack.
Reward::Type RewardOf(CardPackType type) {
    switch (type) {
        case CardPackType::Bronze: case CardPackType::BronzeMore: return Reward::Type::CABronze;
        case CardPackType::Emerald: case CardPackType::EmeraldMore: return Reward::Type::CAEmerald;
        case CardPackType::Silver: case CardPackType::SilverMore: return Reward::Type::CASilver;
        case CardPackType::Amethyst: return Reward::Type::CAAmethyst;
        case CardPackType::Ruby: return Reward::Type::CARuby;
        case CardPackType::Gold: return Reward::Type::CAGold;
        case CardPackType::Rainbow: return Reward::Type::CARainbow;
        default: return Reward::Type::Unknown;
    }
}

// An overlay canvas is drawn directly in screen space, so no camera takes part in its conversions
// and null is returned.
const platform::ScreenProjector* CameraOf(const platform::Canvas* canvas) {
    if (!canvas || canvas->renderMode() == platform::RenderMode::ScreenSpaceOverlay) return nullptr;
    return canvas->worldCamera();
}

// Smallest shift, in screen units, that is worth moving the bubble for; anything less is treated
// as rounding noise.
constexpr float Tolerance = 1e-3f;

}  // namespace

ToolTipIAPBonusReward* ToolTipIAPBonusReward::Build(platform::GameObject& parent, const std::string& name) {
    platform::GameObject* root = UiTemplate::Child(parent, name, {0, 0}, {10, 10});
    // The component is added before its parts exist, so its Awake finds no bubble and CacheLayout
    // leaves the caching to the first PrepareLayout.
    auto* tooltip = root->AddComponent<ToolTipIAPBonusReward>();
    platform::GameObject* bubble = UiTemplate::Child(*root, "Group", {0, 200}, {520, 300});
    bubble->AddComponent<platform::Image>()->SetSprite("tooltip_box");
    auto* layout = bubble->AddComponent<platform::VerticalLayoutGroup>();
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    auto* fitter = bubble->AddComponent<platform::ContentSizeFitter>();
    fitter->SetVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
    tooltip->group = bubble;
    tooltip->layoutGroup = layout;
    tooltip->contentSizeFitter = fitter;
    // The name matters: the arrow field is not set here, and CacheLayout finds the arrow by
    // looking for a child called "arrow".
    platform::GameObject* arrowObject = UiTemplate::Child(*bubble, "arrow", {0, -160}, {40, 30});
    arrowObject->AddComponent<platform::Image>()->SetSprite("tooltip_arrow");
    // Keeps the vertical layout from stacking the arrow among the texts and groups, so it holds
    // its own place at the bubble's edge.
    arrowObject->AddComponent<platform::LayoutElement>()->SetIgnoreLayout(true);
    tooltip->txtDescription = UiTemplate::TextChild(*bubble, "TxtDescription", {0, 80}, {480, 80}, "");
    platform::GameObject* special = UiTemplate::Child(*bubble, "GroupRainbow", {0, 0}, {480, 120});
    tooltip->groupRainbow = special;
    tooltip->specialCardFrame = UiTemplate::Child(*special, "Frame", {-60, 0}, {90, 120})->AddComponent<platform::Image>();
    tooltip->specialCardIcon = UiTemplate::Child(*special, "Icon", {-60, 0}, {70, 100});
    tooltip->specialCardLabel = UiTemplate::Child(*special, "Label", {60, 0}, {120, 40})->AddComponent<platform::Image>();
    tooltip->plus = &UiTemplate::TextChild(*bubble, "Plus", {0, -40}, {60, 40}, "+")->gameObject();
    platform::GameObject* row = UiTemplate::Child(*bubble, "GroupStars", {0, -80}, {480, 60});
    tooltip->groupStars = row;
    for (int i = 0; i < MaxStars; ++i) {
        // Stars are 60 apart starting at -120, so star 0 sits at -120 and star 2 at the centre of
        // the row.
        platform::GameObject* star = UiTemplate::Child(*row, "Star" + std::to_string(i), {-120.f + 60.f * i, 0}, {50, 50});
        star->AddComponent<platform::Image>()->SetSprite("card_star_on");
        tooltip->stars.emplace_back(star);
    }
    tooltip->txtValue = UiTemplate::TextChild(*bubble, "TxtValue", {0, -130}, {200, 50}, "");
    bubble->SetActive(false);
    return tooltip;
}

void ToolTipIAPBonusReward::Awake() { CacheLayout(); }

void ToolTipIAPBonusReward::CacheLayout() {
    if (_hasCachedLayout) return;
    // Not before the bubble is set (a tooltip made in code wakes before its parts are given).
    platform::GameObject* bubble = group.Get();
    if (!bubble) return;
    // Set only once a bubble is known. Setting it earlier would use up the single caching pass
    // before there was anything to remember.
    _hasCachedLayout = true;
    _groupRect = dynamic_cast<platform::RectTransform*>(&bubble->transform());
    if (!arrow)
        if (platform::Transform* found = bubble->transform().Find("arrow"))
            arrow = dynamic_cast<platform::RectTransform*>(found);
    // Read before any show has moved the parts. PrepareLayout returns to these values, so the
    // shift from one KeepInScreen does not carry over into the next show.
    _defaultGroupLocalPosition = bubble->transform().localPosition();
    if (platform::RectTransform* rect = _groupRect.Get()) _defaultGroupAnchoredPosition = rect->anchoredPosition();
    if (platform::RectTransform* tip = arrow.Get()) {
        _defaultArrowLocalPosition = tip->localPosition();
        _defaultArrowAnchoredPosition = tip->anchoredPosition();
    }
}

int ToolTipIAPBonusReward::StarCount(const PackCardData& data) {
    if (data.type == CardPackType::Gold) return MaxStars;
    // The rarity's number plus one, so a forced rarity numbered 2 lights three stars, limited to
    // the range from 0 to MaxStars.
    return std::clamp(static_cast<int>(data.cardForceInClude) + 1, 0, MaxStars);
}

std::string ToolTipIAPBonusReward::ValueText(const PackCardData& data) {
    // Gold and Rainbow leave their special card out of the count: a Gold pack of 5 reads "x4",
    // while an ordinary pack of 5 reads "x5". The lower bound turns the -1 of an empty Gold pack
    // into "x0".
    const bool special = data.type == CardPackType::Gold || data.type == CardPackType::Rainbow;
    // A pack the configuration does not describe has no count: never below 0.
    return "x" + std::to_string(std::max(special ? data.quantity - 1 : data.quantity, 0));
}

// Stops a placement that has not run yet and clears the handle; with nothing pending it does no
// harm to call it.
void ToolTipIAPBonusReward::StopPending() {
    if (pending_.IsRunning()) StopCoroutine(pending_);
    pending_ = {};
}

// Does everything except the final placement: it leaves the tooltip active, filled and off screen,
// with no wait running. Begin relies on that last point to start a single new wait.
void ToolTipIAPBonusReward::PrepareLayout(const PackCardData& data) {
    CacheLayout();
    shown_ = data;
    packType_ = RewardOf(data.type);
    placed_ = false;
    // 1. Back to the remembered places; hidden while refilled.
    if (platform::GameObject* bubble = group.Get()) {
        if (platform::RectTransform* rect = _groupRect.Get())
            rect->SetAnchoredPosition(_defaultGroupAnchoredPosition);
        else
            bubble->transform().SetLocalPosition(_defaultGroupLocalPosition);
        bubble->SetActive(false);
    }
    if (platform::RectTransform* tip = arrow.Get()) tip->SetAnchoredPosition(_defaultArrowAnchoredPosition);
    const bool gold = data.type == CardPackType::Gold;
    const bool rainbow = data.type == CardPackType::Rainbow;
    // 2. Description.
    if (platform::Text* text = txtDescription.Get())
        text->SetText(gold ? data.description : TMPLocalizeUtils::GetLocalizedString(rainbow ? TermRainbow : TermNormal));
    // 3. Count: the special card of Gold and Rainbow packs is shown apart.
    if (platform::Text* text = txtValue.Get()) text->SetText(ValueText(data));
    // 4. Stars.
    const int starCount = StarCount(data);
    // Gold lights every star in the list, however many the template holds; other packs light the
    // first starCount.
    for (size_t i = 0; i < stars.size(); ++i)
        if (platform::GameObject* star = stars[i].Get()) star->SetActive(gold || static_cast<int>(i) < starCount);
    // 5. The special card's look.
    if (specialCardFrame && specialCardLabel) {
        // Packs other than Gold receive the Rainbow sprites as well. For ordinary packs this makes
        // no difference, since the group is hidden just below.
        specialCardFrame->SetSprite(gold ? goldCardFrameSprite : rainbowCardFrameSprite);
        specialCardLabel->SetSprite(gold ? goldCardLabelSprite : rainbowCardLabelSprite);
        if (auto* label = dynamic_cast<platform::RectTransform*>(&specialCardLabel->transform()))
            label->SetAnchoredPosition(rainbowCardLabelPosition);
        SetShown(specialCardIcon, true);
    }
    // 6. Groups.
    SetShown(groupRainbow, gold || rainbow);
    SetShown(plus, gold || rainbow);
    SetShown(groupStars, !rainbow);
    // 7. Spacing.
    if (platform::VerticalLayoutGroup* layout = layoutGroup.Get())
        layout->SetSpacing(gold ? goldSpacingGroup : rainbow ? rainbowSpacingGroup : normalSpacingGroup);
    // 8. Shown, sized by its content.
    gameObject().SetActive(true);
    SetShown(group, true);
    // The previous show switched the fitter off to freeze its size. It has to be on again for the
    // bubble to follow the new content.
    if (platform::ContentSizeFitter* fitter = contentSizeFitter.Get()) fitter->SetEnabled(true);
    showing_ = true;
    // 9. Built off screen; a show still waiting is dropped.
    if (UIAnimation* anim = animShowTooltip.Get()) anim->Play();
    // The objects must be active for the layout to be computed, so the tooltip is parked where the
    // player cannot see it until PlaceAtIcon brings it back.
    transform().SetPosition(OffScreen);
    StopPending();
}

// Fills the tooltip ahead of time without starting the wait, so it stays off screen until one of
// the show calls places it.
void ToolTipIAPBonusReward::PrepareShow(const PackCardData& data, bool) { PrepareLayout(data); }

void ToolTipIAPBonusReward::Begin(platform::Vector3 worldPosition, const PackCardData& data, int32_t amount,
                                  bool forceInScreen) {
    // Kept in a field because it is needed only after the wait, by PlaceAtIcon and again by
    // KeepInScreen to aim the arrow.
    worldPosition_ = worldPosition;
    amount_ = amount;
    PrepareLayout(data);
    // Started last, since PrepareLayout ends by stopping any pending placement and would cancel
    // this one too.
    pending_ = StartCoroutine(PlaceAfterWait(forceInScreen));
}

void ToolTipIAPBonusReward::Show(platform::Vector3 worldPosition, const PackCardData& data, int32_t amount) {
    Begin(worldPosition, data, amount, false);
}

void ToolTipIAPBonusReward::ShowForChainOffer(platform::Vector3 worldPosition, const PackCardData& data,
                                              int32_t amount, bool) {
    Begin(worldPosition, data, amount, true);
}

void ToolTipIAPBonusReward::ShowForChainOffer(platform::Vector3 worldPosition, Reward::Type packType,
                                              int32_t amount, bool localizeDescription) {
    CardConfigSO* config = CardConfig::Config();
    const CardPackType pack = ToCardPackType(packType);
    const PackCardData* data =
        config && pack != CardPackType::None ? config->GetPackCardData(config->ResolveActivePackType(pack)) : nullptr;
    // Reached for a missing configuration, a reward that is not a card pack, or a pack without
    // data. Returning here leaves a tooltip that is already showing untouched.
    if (!data) {
        platform::Debug::LogError("ToolTipIAPBonusReward: no card-pack data for reward type " +
                                  std::to_string(static_cast<int32_t>(packType)) + ", no tooltip");
        return;
    }
    ShowForChainOffer(worldPosition, *data, amount, localizeDescription);
    // Must follow the call: PrepareLayout derives packType_ from the pack data, and here the
    // reward type the caller passed replaces it.
    packType_ = packType;
}

// The second half of a show. The order counts: the size is settled while the fitter still works,
// then frozen, and only then is the tooltip positioned and clamped.
platform::Routine ToolTipIAPBonusReward::PlaceAfterWait(bool forceInScreen) {
    co_await platform::WaitForSeconds{timeWaitShow};
    // Freeze the size the content gave the bubble.
    if (platform::RectTransform* rect = _groupRect.Get()) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    platform::Canvas::ForceUpdateCanvases();
    if (platform::ContentSizeFitter* fitter = contentSizeFitter.Get()) fitter->SetEnabled(false);
    PlaceAtIcon();
    if (forceInScreen) {
        // The tooltip has just moved, so the canvases are updated again before KeepInScreen
        // measures the bubble.
        platform::Canvas::ForceUpdateCanvases();
        KeepInScreen();
    }
    placed_ = true;
    // The routine is finishing, so the handle is cleared and a later StopPending has nothing to
    // stop.
    pending_ = {};
}

// The offset is given in canvas units and scaled to world units by the root canvas: an offset of
// 100 at scale 0.5 moves the tooltip by 50. Without a canvas the offset is used as it is.
void ToolTipIAPBonusReward::PlaceAtIcon() {
    platform::Vector3 scale{1.f, 1.f, 1.f};
    if (const platform::Canvas* canvas = GetComponentInParent<platform::Canvas>())
        if (const platform::Canvas* root = canvas->rootCanvas()) scale = root->transform().lossyScale();
    transform().SetPosition(
        {worldPosition_.x + offset.x * scale.x, worldPosition_.y + offset.y * scale.y, worldPosition_.z + offset.z * scale.z});
}

// Returns how far to move the bubble so that it lies inside the safe area less the padding, each
// axis on its own. With a safe range of 0 to 100 and padding 10, a bubble from -5 to 45 moves by
// 15, and one from 70 to 120 by -30.
platform::Vector2 ToolTipIAPBonusReward::ClampShift(platform::Rect bubble, platform::Rect safe, float padding) {
    auto axis = [padding](float low, float high, float safeLow, float safeHigh) {
        float d = low < safeLow + padding ? safeLow + padding - low : 0.f;
        // Tested with the first shift included, so the high edge wins when the bubble does not
        // fit: in the same range, -5 to 95 first gets 15, then loses 20, and ends at -10 to 90.
        if (high + d > safeHigh - padding) d -= high + d - (safeHigh - padding);
        return d;
    };
    return {axis(bubble.xMin(), bubble.xMax(), safe.xMin(), safe.xMax()),
            axis(bubble.yMin(), bubble.yMax(), safe.yMin(), safe.yMax())};
}

float ToolTipIAPBonusReward::ArrowX(float iconX, float left, float right, float padding) {
    // A bubble narrower than both paddings leaves no valid range, and std::clamp requires its low
    // bound not to exceed the high one. A bubble from 0 to 30 with padding 20 therefore puts the
    // arrow at 15; from 0 to 100, an icon at 5 gives 20.
    if (right - left < 2.f * padding) return (left + right) / 2.f;
    return std::clamp(iconX, left + padding, right - padding);
}

// Works in screen coordinates throughout and converts back to world positions only to move the
// parts. The bubble goes first, because the arrow's limits are the edges of the bubble after its
// shift.
void ToolTipIAPBonusReward::KeepInScreen() {
    const platform::Canvas* canvas = GetComponentInParent<platform::Canvas>();
    const platform::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
    const platform::ScreenProjector* camera = CameraOf(root);
    // Paddings are set in canvas units; the factor turns them into screen units, so 20 at a factor
    // of 1.5 becomes 30.
    const float factor = root ? root->scaleFactor() : 1.f;
    const platform::Rect safe = platform::Screen::safeArea();
    platform::RectTransform* rect = _groupRect.Get();
    platform::Rect bubble{};
    if (rect) {
        bubble = platform::RectTransformUtility::ScreenRect(*rect, camera);
        const platform::Vector2 shift = ClampShift(bubble, safe, clampPadding * factor);
        if (std::fabs(shift.x) > Tolerance || std::fabs(shift.y) > Tolerance) {
            const platform::Vector2 at = platform::RectTransformUtility::WorldToScreenPoint(camera, rect->position());
            platform::Vector3 world{};
            if (platform::RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, {at.x + shift.x, at.y + shift.y},
                                                                                 camera, world))
                rect->SetPosition(world);
            // The measured rectangle is moved along by hand so that the arrow below is limited by
            // the new edges, not the old ones.
            bubble.x += shift.x;
            bubble.y += shift.y;
        }
    }
    platform::RectTransform* tip = arrow.Get();
    if (!tip) return;
    const float padding = arrowPadding * factor;
    const platform::Vector2 icon = platform::RectTransformUtility::WorldToScreenPoint(camera, worldPosition_);
    // Read after the bubble has moved, as an arrow inside the bubble moves with it. Only its x is
    // replaced; the height stays.
    const platform::Vector2 now = platform::RectTransformUtility::WorldToScreenPoint(camera, tip->position());
    const float left = rect ? bubble.xMin() : safe.xMin();
    const float right = rect ? bubble.xMax() : safe.xMax();
    const float x = ArrowX(icon.x, left, right, padding);
    platform::Vector3 world{};
    const platform::RectTransform& plane = rect ? *rect : *tip;
    if (platform::RectTransformUtility::ScreenPointToWorldPointInRectangle(plane, {x, now.y}, camera, world))
        tip->SetPosition(world);
}

// Also cancels a pending placement, so a tooltip dismissed during the wait does not turn up
// afterwards. Only the bubble is switched off when there is one; otherwise the whole object is.
void ToolTipIAPBonusReward::Hide() {
    StopPending();
    showing_ = false;
    if (platform::GameObject* bubble = group.Get())
        bubble->SetActive(false);
    else
        gameObject().SetActive(false);
}

void ToolTipIAPBonusReward::Update() {
    if (!showing_) return;
    // A press counts wherever it lands, on the tooltip or not, and from either the mouse or a
    // touch that begins in this frame.
    bool began = platform::Input::GetMouseButtonDown(0);
    for (const auto& touch : platform::Input::touches()) began = began || touch.phase == platform::TouchPhase::Began;
    if (began) Hide();
}

void ToolTipIAPBonusReward::OnDisable() {
    pending_ = {};
    // A tooltip disabled from outside counts as closed, so after being enabled again it ignores
    // presses until the next show.
    showing_ = false;
}
