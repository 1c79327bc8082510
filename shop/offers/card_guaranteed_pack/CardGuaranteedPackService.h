#pragma once
// The guaranteed card packs (gold and rainbow), sold as timed offers with their own window.
//
// Least form: only what the home screen asks. The packs' cycle, payload, purchase and popup come
// with the offer events; until then no window is ever live, so no pack is available to show, the
// home-entry and end-of-session processing have nothing to do and the launcher shows nothing.
// What the home-flow step reads is here in that form: the handler never wants its popup shown
// (no window), and with no payload the popup counts as never shown.
#include <functional>
#include <string>

#include "platform/bus/Event.h"
#include "platform/engine/Debug.h"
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

    // The handler's state to the log.
    void LogCurrentStatus() const {
        platform::Debug::Log(std::string("[CardGuaranteedPack] ") +
                             (type_ == ECardGuaranteedPackType::Rainbow ? "Rainbow" : "Gold") +
                             ": no pack window (shown this launch: " + (shownThisLaunch_ ? "true" : "false") + ")");
    }
    // The popup is wanted in this launch: not yet shown in it, the card collection unlocked and the
    // pack's window open. No window can open yet: never.
    bool ShouldShowPopUpThisSession() const { return !shownThisLaunch_ && IsEventAvailableToShow(); }
    // The popup was never shown (the payload's hasShownPopUpEver): no payload yet, so never shown.
    bool IsFirstPopUpEver() const { return true; }
    // The launcher's launch mark; cleared at each app start (and by tests).
    void MarkShownThisLaunch() { shownThisLaunch_ = true; }
    void ResetLaunch() { shownThisLaunch_ = false; }

  private:
    ECardGuaranteedPackType type_;
    bool shownThisLaunch_ = false;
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
