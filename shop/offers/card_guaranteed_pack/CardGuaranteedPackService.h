#pragma once
// The guaranteed card packs (gold and rainbow), sold as timed offers with their own window.
//
// Least form: only what the home screen asks. The packs' cycle, payload, purchase and popup come
// with the offer events; until then no window is ever live, so no pack is available to show, the
// home-entry and end-of-session processing have nothing to do and the launcher shows nothing.
#include <functional>

#include "platform/bus/Event.h"
#include "platform/time/TimeSpan.h"
#include "shop/offers/card_guaranteed_pack/ECardGuaranteedPackType.h"

class CardGuaranteedPackHandler {
  public:
    explicit CardGuaranteedPackHandler(ECardGuaranteedPackType type) : type_(type) {}

    ECardGuaranteedPackType Type() const { return type_; }

    // Raised when the pack's availability changes (its window opens, ends or the pack is bought).
    // Never raised while no window can open.
    platform::Event<> OnStateChanged;

    // Ends the pack's window when its time is over. No window exists yet: nothing.
    void ValidateActiveWindow() {}
    // The pack's window is live and the pack not bought: never without a window.
    bool IsEventAvailableToShow() const { return false; }
    // The time left of the active pack window, zero when inactive or over: no window yet, zero.
    platform::TimeSpan GetRemainDuration() const { return {}; }

  private:
    ECardGuaranteedPackType type_;
};

class CardGuaranteedPackService {
  public:
    static CardGuaranteedPackHandler& GoldHandler() {
        static CardGuaranteedPackHandler handler{ECardGuaranteedPackType::Gold};
        return handler;
    }
    static CardGuaranteedPackHandler& RainbowHandler() {
        static CardGuaranteedPackHandler handler{ECardGuaranteedPackType::Rainbow};
        return handler;
    }
    static CardGuaranteedPackHandler& GetHandler(ECardGuaranteedPackType type) {
        return type == ECardGuaranteedPackType::Rainbow ? RainbowHandler() : GoldHandler();
    }

    // Opens or advances the packs' windows on a home entry: no cycle configuration yet, nothing.
    static void ProcessOnHomeEnter() {}
    // Closes a pack window whose time is over: none can be open yet, nothing.
    static void CheckEventEndSession() {}
};

class CardGuaranteedPackPopupLauncher {
  public:
    // Shows the pack's offer popup and answers true; onClose runs when it closes. The popup comes
    // with the packs: answers false, shows nothing and never runs onClose.
    static bool Show(ECardGuaranteedPackType /*packType*/, bool /*isShowFromHomeFlow*/,
                     const std::function<void()>& /*onClose*/) {
        return false;
    }
};
