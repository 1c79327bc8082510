/*
 * Finds a card-pack button a finger can reach, then follows its tooltip from the tap that opens it
 * to the tap that puts it away. ReachablePackButton hands back the button with a getter for its
 * tooltip, and PackTooltipLook keeps that getter from Tapped on. The caller taps the button
 * itself, then polls Shown and afterwards Closed, which taps bare spots until the tooltip is gone.
 */
#include "HostPackTooltip.h"

#include <string>

#include "HostSupport.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardPackInforButton.h"
#include "events/cards/DynamicCardInforButton.h"
#include "events/cards/ToolTipIAPBonusReward.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {

std::optional<PackButton> ReachablePackButton(platform::GameObject& root) {
    auto reachable = [](platform::GameObject* button) {
        return button && button->activeInHierarchy() && platform::UIPointer::IsReachable(*button);
    };
    for (CardPackInforButton* info : root.GetComponentsInChildren<CardPackInforButton>())
        if (info->toolTipIAPBonusReward && info->ResolvedData() && reachable(KitButtonObject(info->btn)))
            return PackButton{KitButtonObject(info->btn),
                              [ref = platform::Ref<CardPackInforButton>(info)] {
                                  // The getter runs on later frames, when the cell may already be
                                  // destroyed, so it holds a Ref and answers null then instead of
                                  // following a dangling pointer.
                                  return ref ? ref->toolTipIAPBonusReward.Get() : nullptr;
                              }};
    for (DynamicCardInforButton* info : root.GetComponentsInChildren<DynamicCardInforButton>())
        if (info->IsUsable() && reachable(KitButtonObject(info->btn)))
            return PackButton{KitButtonObject(info->btn), [ref = platform::Ref<DynamicCardInforButton>(info)] {
                                  return ref ? ref->ToolTip() : nullptr;
                              }};
    return std::nullopt;
}

std::optional<platform::Vector2> BareSpot() {
    const float w = float(platform::Screen::width()), h = float(platform::Screen::height());
    for (int row = 1; row < 16; ++row)
        for (int col = 1; col < 8; ++col) {
            // Screen y grows upwards, hence the subtraction from h: on an 800 by 1600 screen the
            // first spot tried is (100, 1500) and the last (700, 100). Starting at 1 keeps the
            // spots off the screen's edges.
            const platform::Vector2 at{w * float(col) / 8.f, h - h * float(row) / 16.f};
            platform::GameObject* hit = platform::UIPointer::TopmostAt(at);
            using Events = platform::ExecuteEvents;
            if (!hit || (!Events::GetEventHandler<platform::IPointerClickHandler>(hit) &&
                         !Events::GetEventHandler<platform::IPointerDownHandler>(hit) &&
                         !Events::GetEventHandler<platform::IDragHandler>(hit)))
                return at;
        }
    return std::nullopt;
}

void TapScreenAt(platform::Vector2 at) {
    platform::Input::TouchDown(0, at);
    platform::Input::TouchUp(0);
}

bool TapBareSpot() {
    const std::optional<platform::Vector2> spot = BareSpot();
    if (spot) TapScreenAt(*spot);
    return spot.has_value();
}

void PackTooltipLook::Tapped(const PackButton& cell) {
    tooltip_ = cell.tooltip;
    // Forgets the last look's bare tap, so its gap can't hold back the first closing tap of this
    // one.
    bareTapAt_.reset();
}

bool PackTooltipLook::Shown() {
    ToolTipIAPBonusReward* shown = tooltip_ ? tooltip_() : nullptr;
    if (!shown || !shown->IsShowing() || !shown->IsPlaced()) return false;
    Print(std::string("visit: pack tooltip ") + CardPackTypeName(shown->ShownData().type));
    return true;
}

// A missing tooltip counts as closed, so asking before Shown has succeeded can end the look at
// once. With a bare tap at 10.0, calls before 10.3 only wait; when no bare spot is found the time
// isn't set, and the next call searches again.
bool PackTooltipLook::Closed(double now) {
    ToolTipIAPBonusReward* shown = tooltip_ ? tooltip_() : nullptr;
    if (!shown || !shown->IsShowing()) return true;
    // One tap, then a moment for it to land, before another.
    if (bareTapAt_ && now - *bareTapAt_ < kTapGapSeconds) return false;
    if (TapBareSpot()) bareTapAt_ = now;
    return false;
}

}  // namespace tanglory
