#include "HostPickYourPoison.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "HostSupport.h"
#include "analytics/Metricove.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "boot/GameEntry.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"

namespace tanglory {
namespace {

// The event's join, as far as the pack reads it: the record of the current leaderboard event,
// joined at the player's level now. False when a joined record is already stored.
bool StoreJoinedRecord() {
    // An unreadable record reads as none and is replaced, as a new join would replace it.
    if (const auto stored = DizivUdedaruveService::FindPayload(); stored && stored->joined) return false;
    auto joined = std::make_shared<DizivUdedaruvePayload>();
    joined->lbEventId = DizivUdedaruveService::CurrentLbEventId();
    joined->joined = true;
    joined->joinConfirmed = true;
    joined->joinUtcUnix = DizivUdedaruveService::NowUtc().ToUnixTimeSeconds();
    const GameData* record = GameData::Instance();
    joined->joinLevel = record ? record->Level() : 0;
    // Through the service: the shared cached payload every reader holds becomes this one.
    DizivUdedaruveService::SavePayload(joined);
    return true;
}

}  // namespace

struct PickYourPoisonLines::Impl {
    bool joinPending = false;
    platform::Ref<NightmareIapPopup> shownPopup;

    void OnShown(FrameBase* frame) {
        if (frame && platform::detail::IsA<NightmareIapPopup>(*frame))
            shownPopup = platform::detail::AsKnown<NightmareIapPopup>(frame);
    }
    platform::Delegate<FrameBase*> onShown{this, &Impl::OnShown};
};

PickYourPoisonLines::PickYourPoisonLines(bool nightmareJoined) : impl_(std::make_unique<Impl>()) {
    impl_->joinPending = nightmareJoined;
    FrameBase::OnFrameShown.Add(impl_->onShown);
}

PickYourPoisonLines::~PickYourPoisonLines() { FrameBase::OnFrameShown.Remove(impl_->onShown); }

void PickYourPoisonLines::Poll() {
    Impl& impl = *impl_;
    if (impl.joinPending) {
        // As --level: once the boot has loaded the save, before the first home entry.
        GameEntry* entry = BootEntry();
        platform::DeviceStore* store = platform::Engine::CurrentStore();
        if (entry && entry->IsStartRoutineDone() && GameData::Instance() && store) {
            impl.joinPending = false;
            if (StoreJoinedRecord()) Print("nightmare: joined (host stand-in for the event's join)");
        }
    }
    if (NightmareIapPopup* popup = impl.shownPopup.Get()) {
        impl.shownPopup.Reset();
        const auto payload = NightmareIapService::FindOrCreatePayload();
        const platform::Text* countdown = popup->timerText.Get();
        Print(fmt::format("popup: NightmareIapPopup placement {}, packs left {}, {}",
                          IAPPlacementName(popup->Placement()), payload ? NightmareIapService::PacksLeft(*payload) : 0,
                          countdown ? countdown->text() : std::string("-")));
    }
}

bool ClosePickYourPoisonPopup(FrameBase& popup) {
    if (!platform::detail::IsA<NightmareIapPopup>(popup)) return false;
    platform::detail::AsKnown<NightmareIapPopup>(&popup)->OnCloseClicked();
    return true;
}

}  // namespace tanglory
