/*
 * Fills and places a tooltip of chest tiers, and keeps it current while it is open. Show refreshes
 * the rows, the description and the countdown, then places the group and pulls it inside the safe
 * area. Update rewrites the countdown and rebuilds the rest when the UTC date differs from the one
 * Show stored. Rows take their data from the configuration and ChestDropService, while opening and
 * closing are reported to ChestDropTrackingService.
 */
#include "events/cards/chest_drop/ui/TooltipChestDropPanel.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "events/cards/chest_drop/CardChestDropConfig.h"
#include "events/cards/chest_drop/ChestDropService.h"
#include "events/cards/chest_drop/ChestDropTrackingService.h"
#include "platform/engine/SystemInfo.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/time/TimeSpan.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/vip/NoAdsBanner.h"
#include "ui_kit/kit/KitButton.h"

namespace {

void SetShown(const platform::Ref<platform::GameObject>& object, bool state) {
    if (object) object->SetActive(state);
}

// For a component reference the object that carries it is switched, not the component itself.
template <class T>
void SetShown(const platform::Ref<T>& component, bool state) {
    if (component) component->gameObject().SetActive(state);
}

}  // namespace

// A starLevel of 2 shows icons 0 and 1 and hides the rest; 0 or less hides them all. The frame is
// laid out again at once because the number of active icons has changed.
void ChestDropTierItemView::RefreshStarRarity(int32_t starLevel) {
    for (size_t i = 0; i < listStarRarity.size(); ++i) SetShown(listStarRarity[i], static_cast<int32_t>(i) < starLevel);
    if (frameValueRect) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(frameValueRect.Get());
}

void ChestDropTierItemView::Refresh(const StarDropChestData* tierData, ChestDropTierState state,
                                    const std::string& frameSprite, const std::string& chestName,
                                    int32_t requiredWinStreak) {
    if (txtName) txtName->SetText(chestName);
    if (txtWinStreakRequired) txtWinStreakRequired->SetText(std::to_string(requiredWinStreak));
    // Without tier data the star icons stay as they were, while the rest of the row is still
    // updated.
    if (tierData) RefreshStarRarity(tierData->StarLevel());
    if (frameImage) frameImage->SetSprite(frameSprite);
    SetShown(objectLock, state == ChestDropTierState::Locked);
    const bool completed = state == ChestDropTierState::Completed;
    // The completed mark and text replace the name and the required wins, so these two groups are
    // switched in opposite directions.
    SetShown(objectCompleted, completed);
    SetShown(txtComplete, completed);
    SetShown(txtName, !completed);
    SetShown(txtWinStreakRequired, !completed);
    for (const auto& hidden : listHideWhenCompleted) SetShown(hidden, !completed);
}

const CardChestDropConfig* TooltipChestDropPanel::Config() const {
    return chestDropConfig ? chestDropConfig : ChestDropService::ResolveChestDropConfig();
}

void TooltipChestDropPanel::Awake() {
    CacheLayout();
    if (btnClose) btnClose->OnClicked.Add(this, &TooltipChestDropPanel::OnClickClose);
    NoAdsBanner::OnClickedNoAds.Add(this, &TooltipChestDropPanel::OnClickClose);
    _subscribed = true;
}

void TooltipChestDropPanel::OnDestroy() {
    // Handlers are removed only if Awake added them, and clearing the flag makes a second call do
    // nothing.
    if (!_subscribed) return;
    _subscribed = false;
    if (btnClose) btnClose->OnClicked.Remove(this, &TooltipChestDropPanel::OnClickClose);
    NoAdsBanner::OnClickedNoAds.Remove(this, &TooltipChestDropPanel::OnClickClose);
}

// Records the group's starting position once, before Show first moves it. While group is unset the
// flag stays false, so a later call can still record it.
void TooltipChestDropPanel::CacheLayout() {
    if (_hasCachedLayout || !group) return;
    _hasCachedLayout = true;
    _defaultGroupLocalPosition = group->transform().localPosition();
    _groupRect = group->GetComponent<platform::RectTransform>();
    if (_groupRect) _defaultGroupAnchoredPosition = _groupRect->anchoredPosition();
}

void TooltipChestDropPanel::RestoreLayout() {
    CacheLayout();
    if (!group || !_hasCachedLayout) return;
    group->transform().SetLocalPosition(_defaultGroupLocalPosition);
    if (_groupRect) _groupRect->SetAnchoredPosition(_defaultGroupAnchoredPosition);
}

bool TooltipChestDropPanel::IsShowing() const {
    return group && group->activeSelf();
}

// The order matters: the group is active and its texts are filled before the canvases are updated,
// so the corners that ClampToSafeArea measures belong to the final content. Clamping comes after
// positioning because it corrects the position just set. Without a group nothing is shown or
// tracked.
void TooltipChestDropPanel::Show(platform::Vector3 pos, bool isAutoOpen) {
    if (!group) return;
    RestoreLayout();
    group->SetActive(true);
    SetShown(btnClose, true);
    _displayedDateUtc = platform::DateTime::UtcNow().Date();
    RefreshTierItems();
    RefreshDescription();
    UpdateTimeToNextReset();
    platform::Canvas::ForceUpdateCanvases();
    group->transform().SetPosition(pos + offset);
    ClampToSafeArea();
    ChestDropTrackingService::TrackFeatureOpen(isAutoOpen);
}

void TooltipChestDropPanel::OnClickClose() {
    // The no-ads button can fire while the panel is closed. Hide reports a close on each call, so
    // this check keeps such a click from being tracked.
    if (IsShowing()) Hide();
}

void TooltipChestDropPanel::Hide() {
    SetShown(group, false);
    SetShown(btnClose, false);
    ChestDropTrackingService::TrackFeatureClose();
}

void TooltipChestDropPanel::RefreshTierItems() {
    const CardChestDropConfig* config = Config();
    // Without a configuration the count is 0, so each row is hidden and config is not dereferenced
    // below.
    const int32_t count = config ? config->GetTierCount() : 0;
    for (size_t i = 0; i < tierItems.size(); ++i) {
        ChestDropTierItemView* row = tierItems[i].Get();
        if (!row) continue;
        const auto tier = static_cast<int32_t>(i);
        if (tier >= count) {
            row->gameObject().SetActive(false);
            continue;
        }
        row->gameObject().SetActive(true);
        // Rows and tiers count from 0 but GetTierByStar is given a number from 1, so row 0 asks
        // for star 1.
        row->Refresh(config->GetTierByStar(tier + 1), ChestDropService::GetTierState(*config, tier),
                     config->GetFrameForTier(tier), config->GetChestNameForTier(tier),
                     config->GetRequiredWinStreakForTier(tier));
    }
}

void TooltipChestDropPanel::RefreshDescription() {
    if (!txtDescription) return;
    const CardChestDropConfig* config = Config();
    const bool locked = config && ChestDropService::IsLocked(*config);
    txtDescription->SetText(
        platform::LocalizationManager::Instance().GetTranslation(locked ? DescriptionLockedTerm : DescriptionTerm));
}

// At 22:58:30.4 the remaining 1:01:29.6 is cut to 3689 whole seconds: 3689 / 3600 = 1, 3689 / 60 %
// 60 = 1 and 3689 % 60 = 29, giving "01:01:29". Exactly at midnight the next reset is a full day
// away and the text is "24:00:00".
std::string TooltipChestDropPanel::FormatTimeToNextReset(platform::DateTime nowUtc) {
    const platform::DateTime next = nowUtc.Date().AddDays(1);
    int64_t ticks = (next - nowUtc).Ticks();
    if (ticks < 0) ticks = 0;
    const int64_t seconds = ticks / platform::TimeSpan::TicksPerSecond;
    return fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

void TooltipChestDropPanel::UpdateTimeToNextReset() {
    if (txtTimeToNextReset) txtTimeToNextReset->SetText(FormatTimeToNextReset(platform::DateTime::UtcNow()));
}

void TooltipChestDropPanel::Update() {
    if (!IsShowing()) return;
    UpdateTimeToNextReset();
    const platform::DateTime today = platform::DateTime::UtcNow().Date();
    // The countdown changes constantly, but the tier states are read again only when the UTC day
    // turns while the panel is open.
    if (today == _displayedDateUtc) return;
    _displayedDateUtc = today;
    RefreshTierItems();
    RefreshDescription();
}

// Measures the group in screen pixels, works out one shift per axis and moves the group by it. It
// relies on _groupRect, so a group without a RectTransform is left where Show put it.
void TooltipChestDropPanel::ClampToSafeArea() {
    if (!_groupRect) return;
    platform::Canvas* canvas = group->GetComponentInParent<platform::Canvas>(true);
    // An overlay canvas has no camera because its world coordinates already are screen pixels,
    // hence the null.
    const platform::ScreenProjector* camera =
        canvas && canvas->renderMode() != platform::RenderMode::ScreenSpaceOverlay ? canvas->worldCamera() : nullptr;
    platform::Vector3 corners[4];
    _groupRect->GetWorldCorners(corners);
    // The bounds start inverted so that the first corner sets all four of them.
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (const platform::Vector3& corner : corners) {
        const platform::Vector2 point = platform::RectTransformUtility::WorldToScreenPoint(camera, corner);
        minX = std::min(minX, point.x);
        maxX = std::max(maxX, point.x);
        minY = std::min(minY, point.y);
        maxY = std::max(maxY, point.y);
    }
    const platform::Rect safe = platform::Screen::safeArea();
    // The right and top edges win when the panel is larger than the area.
    auto shift = [this](float low, float high, float safeLow, float safeHigh) {
        // With padding 24 and a safe range of 0 to 1080, a panel from 10 to 500 gets d = 14 and
        // ends at 24 to 514. One from 0 to 1100 first gets 24, then loses 1124 - 1056 = 68, so d =
        // -44 and it ends at -44 to 1056.
        float d = low < safeLow + clampPadding ? safeLow + clampPadding - low : 0.f;
        if (high + d > safeHigh - clampPadding) d -= high + d - (safeHigh - clampPadding);
        return d;
    };
    const float dx = shift(minX, maxX, safe.xMin(), safe.xMax());
    const float dy = shift(minY, maxY, safe.yMin(), safe.yMax());
    if (std::abs(dx) < 1e-5f && std::abs(dy) < 1e-5f) return;
    // The shift is in pixels, so it is added to the group's screen position and the sum is turned
    // back into a world point on the panel's plane. If that conversion fails, the unclamped
    // position stays.
    const platform::Vector2 screen =
        platform::RectTransformUtility::WorldToScreenPoint(camera, group->transform().position()) +
        platform::Vector2{dx, dy};
    platform::Vector3 world;
    if (!platform::RectTransformUtility::ScreenPointToWorldPointInRectangle(*_groupRect, screen, camera, world))
        return;
    group->transform().SetPosition(world);
}
