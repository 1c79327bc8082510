#pragma once
// The out-of-coin router: the screens short of coins (buy hearts, boosters, an extra box, a revive)
// and the home screen's coin-offer icons ask it which coin offer opens: the super out-of-coin offer
// while it has time or applies, else the normal out-of-coin popup for eligible players.
//
// The super offer is reached through the SuperOffer seam: its manager registers itself while it is
// alive and on (and unregisters when it goes), so the router never opens a super popup without a
// manager, and tests can put a fake behind the router. No registered super offer = super offer off.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/time/TimeSpan.h"

class OOCSOOCService {
  public:
    // Levels and remote keys of the normal offer.
    static constexpr int32_t NormalOfferLevel = 20;
    static constexpr const char* OutOfCoinOptionKey = "out_of_coin_option";
    static constexpr const char* MoreOffersKey = "out_of_coins_ui_more_offers";

    // What the router asks of the super out-of-coin offer (its manager implements it).
    class SuperOffer {
      public:
        virtual ~SuperOffer() = default;
        // The manager is on and EventService's super-out-of-coins switch holds.
        virtual bool IsEnabled() = 0;
        // Eligibility of the player for the offer of the present mode.
        virtual bool IsSuper() = 0;
        // Whole seconds since the offer's first showing, INT32_MAX when never shown.
        virtual int32_t GetDurationFromShown() = 0;
        // Time since the first showing (UTC), none when never shown.
        virtual std::optional<platform::TimeSpan> GetTimeSpanFromShown() = 0;
        // Lifetime of one offer, in minutes.
        virtual int32_t LifetimeSOOCPerSession() = 0;
        // Saves a fresh payload under the mode's event id (the cycles' payload creation).
        virtual void InitPayload() = 0;
        // Pushes the super popup and runs its Init with these arguments; false when none opened.
        virtual bool ShowPopup(const std::string& openSource, std::function<void()> onClose,
                               std::function<void()> onPurchaseComplete, bool isShowFromIconHome) = 0;
    };
    // The super offer's manager registers itself (nullptr: none). The caller keeps ownership;
    // unregistering someone else's registration does nothing.
    static void SetSuperOffer(SuperOffer* offer);
    static void ClearSuperOffer(SuperOffer* offer);
    static SuperOffer* GetSuperOffer();

    // Processes the home entry of the three "super_out_of_coins_*" cycles (a new cycle gets a fresh
    // payload). Empty: the home entry's own processing (HomeLiveOps); tests put their own.
    static inline std::function<void()> ProcessSuperCycles;

    // Out-of-coin showings closed without a purchase; the rotating boost packs read it.
    static inline int32_t FailOffer = 0;
    static void UpdateFailOffer() { ++FailOffer; }

    // The router (see the top). Runs beforePush only when it opens a popup; answers false (and runs
    // no callback) when neither offer may open, so the caller opens the starter pack or the shop.
    static bool TryShowPopup(const std::string& openSource, const std::function<void()>& beforePush,
                             const std::function<void()>& onClose, const std::function<void()>& onPurchaseComplete);
    // Pushes the out-of-coin popup and runs its Init; false when the popup could not open.
    static bool TryShowOutOfCoinPopup(const std::string& openSource, const std::function<void()>& onClose,
                                      const std::function<void()>& onPurchaseComplete, bool isShowFromIconHome);
    // Pushes the super popup through the registered offer; false without one.
    static bool TryShowSuperOutOfCoinPopup(const std::string& openSource, const std::function<void()>& onClose,
                                           const std::function<void()>& onPurchaseComplete,
                                           bool isShowFromIconHome);

    // The remote bool "out_of_coins_ui_more_offers".
    static bool IsMoreOffersEnabled();
    // The super offer is on and the player qualifies.
    static bool IsSuper();
    // The super offer is on, it was shown, and fewer than its lifetime's minutes have passed.
    static bool IsShowBtnHome();
    // Whole seconds since the normal window's start are between 1 and 299: the window runs.
    static bool IsNormalWindowRunning();
    // Player level at least 20 and the remote bool "out_of_coin_option".
    static bool IsNormalOfferAllowed();

    // The super offer's payload creation of a new cycle (nothing while the super offer is off).
    static void InitPayload();
};
