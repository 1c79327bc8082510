#include "HostPickYourPoison.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "HostHome.h"
#include "HostMix.h"
#include "HostSupport.h"
#include "analytics/Metricove.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "shop/deals/pick_your_poison/NightmareIapConfig.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapSlotView.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {

struct PickYourPoisonLines::Impl {
    platform::Ref<NightmareIapPopup> shownPopup;

    void OnShown(FrameBase* frame) {
        if (frame && platform::detail::IsA<NightmareIapPopup>(*frame))
            shownPopup = platform::detail::AsKnown<NightmareIapPopup>(frame);
    }
    platform::Delegate<FrameBase*> onShown{this, &Impl::OnShown};
};

PickYourPoisonLines::PickYourPoisonLines() : impl_(std::make_unique<Impl>()) {
    FrameBase::OnFrameShown.Add(impl_->onShown);
}

PickYourPoisonLines::~PickYourPoisonLines() {
    FrameBase::OnFrameShown.Remove(impl_->onShown);
}

void PickYourPoisonLines::Poll() {
    Impl& impl = *impl_;
    if (NightmareIapPopup* popup = impl.shownPopup.Get()) {
        impl.shownPopup.Reset();
        const auto payload = NightmareIapService::FindOrCreatePayload();
        const platform::Text* countdown = popup->timerText.Get();
        Print(fmt::format("popup: NightmareIapPopup placement {}, packs left {}, {}",
                          IAPPlacementName(popup->Placement()),
                          payload ? NightmareIapService::PacksLeft(*payload) : 0,
                          countdown ? countdown->text() : std::string("-")));
    }
}

namespace {

// The least game time between two slot taps: longer than a pick's flight, during which the popup
// takes no other pick.
constexpr double kSlotTapGapSeconds = 0.5;

platform::Button* SlotButton(const platform::Ref<NightmareIapSlotView>& view) {
    return view ? InnerButton(view->button) : nullptr;
}

std::string PicksLine(const NightmareIapPayload& payload) {
    const auto& slots = NightmareIapService::GetConfig().Slots();
    std::string line = "pick your poison: picked";
    const char* separator = " ";
    for (const int32_t slot : payload.selected) {
        const bool known = slot >= 0 && static_cast<size_t>(slot) < slots.size();
        line += separator + std::to_string(slot + 1) + ": " + (known ? RewardTexts(slots[slot]) : "+nothing");
        separator = ", ";
    }
    return line;
}

}  // namespace

bool PickYourPoisonPicker::Picking(double now, FrameBase& popup, bool buys) {
    auto* pick = platform::As<NightmareIapPopup>(&popup);
    if (!pick) return false;
    if (picking_.Get() != &popup) {
        picking_ = &popup;
        done_ = tookBack_ = false;
        returned_ = -1;
        taps_ = 0;
        tapAt_ = now;
        // One showing a session picks only to look, when the session says so; a buyer always picks.
        if (!buys && (!browses_ || browsed_)) done_ = true;
        if (!buys && !done_) browsed_ = true;
    }
    if (done_) return false;
    if (now < tapAt_) return true;
    const auto payload = NightmareIapService::FindOrCreatePayload();
    if (!payload) {
        done_ = true;
        return false;
    }
    const size_t picks = payload->selected.size();
    const size_t full = static_cast<size_t>(NightmareIapConfig::PickCount);
    // Once, when the draw says so, the player takes back a pick once all three stand and makes
    // another: the taken-back slot returns among the offered ones.
    const bool takesBack = (Mix(draw_ ^ 0x7A4Eull) % 3 == 0) && !tookBack_ && taps_ > 0;
    if (picks >= full && takesBack) {
        const size_t position = Mix(draw_ ^ 0x7A4Full) % picks;
        if (position < pick->pickedSlots.size())
            if (platform::Button* button = SlotButton(pick->pickedSlots[position]); Pressable(button)) {
                returned_ = payload->selected[position];
                platform::UIPointer::Click(&button->gameObject());
                ++taps_;
                tookBack_ = true;
                tapAt_ = now + kSlotTapGapSeconds;
                return true;
            }
        tookBack_ = true;
    }
    if (picks >= full) {
        if (taps_ > 0) Print(PicksLine(*payload));
        done_ = true;
        return false;
    }
    // The offered slots a finger can pick, in the popup's order; the draw picks among them.
    std::vector<platform::Button*> open;
    bool offered = false;
    for (const auto& view : pick->waitingSlots) {
        platform::Button* button = SlotButton(view);
        if (!button || !view->HasReward() || view->Index() == returned_) continue;
        offered = true;
        if (Pressable(button)) open.push_back(button);
    }
    // Offered but not taking a tap yet (the popup still coming in): tried again at the next gap,
    // bounded by the visit's wait for its answer.
    if (offered && open.empty()) return true;
    if (open.empty()) {
        // Nothing left to pick from (a pack offering fewer slots): the popup is answered as it stands.
        if (taps_ > 0) Print(PicksLine(*payload));
        done_ = true;
        return false;
    }
    platform::UIPointer::Click(&open[Mix(draw_ + static_cast<uint64_t>(taps_)) % open.size()]->gameObject());
    ++taps_;
    tapAt_ = now + kSlotTapGapSeconds;
    return true;
}

bool ClosePickYourPoisonPopup(FrameBase& popup) {
    if (!platform::detail::IsA<NightmareIapPopup>(popup)) return false;
    platform::detail::AsKnown<NightmareIapPopup>(&popup)->OnCloseClicked();
    return true;
}

}  // namespace tanglory
