#include "HostPickYourPoison.h"

#include <fmt/format.h>

#include <memory>
#include <string>

#include "HostSupport.h"
#include "analytics/Metricove.h"
#include "ui_kit/frames/FrameBase.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "shop/deals/pick_your_poison/NightmareIapPayload.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"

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

PickYourPoisonLines::~PickYourPoisonLines() { FrameBase::OnFrameShown.Remove(impl_->onShown); }

void PickYourPoisonLines::Poll() {
    Impl& impl = *impl_;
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
