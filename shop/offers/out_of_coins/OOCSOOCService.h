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
#include <memory>
#include <optional>
#include <string>

#include "platform/time/TimeSpan.h"

struct SuperOutOfCoinPayload;

class OOCSOOCService {
  public:
    // Levels and remote keys of the normal offer.
    static constexpr int32_t NormalOfferLevel = 20;
    static constexpr const char* OutOfCoinOptionKey = "out_of_coin_option";
    static constexpr const char* MoreOffersRemoteKey = "out_of_coins_ui_more_offers";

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
        // The manager is off, or the shown offer's lifetime is over.
        virtual bool IsEventEnded() = 0;
        // Saves a fresh payload under the mode's event id (the cycles' payload creation).
        virtual void InitPayload() = 0;
        // The mode's payload: stored or a new empty one (Get), stored or none (Find); Save writes it.
        virtual std::shared_ptr<SuperOutOfCoinPayload> GetPayload() = 0;
        virtual std::shared_ptr<SuperOutOfCoinPayload> FindPayload() = 0;
        virtual void SavePayload(std::shared_ptr<SuperOutOfCoinPayload> payload) = 0;
        // Pushes the super popup and runs its Init with these arguments; false when none opened.
        virtual bool ShowPopup(const std::string& openSource, std::function<void()> onClose,
                               std::function<void()> onPurchaseComplete, bool isShowFromIconHome) = 0;
    };
    // The super offer's manager registers itself (nullptr: none). The caller keeps ownership;
    // unregistering someone else's registration does nothing.
    static void SetSuperOffer(SuperOffer* offer);
    static void ClearSuperOffer(SuperOffer* offer);
    static SuperOffer* GetSuperOffer();

    // Processes the home entry of the three "super_out_of_coins_*" cycles, 0, 1, 2 in that order (a
    // new cycle gets a fresh payload). Empty: the home entry's own processing (HomeLiveOps); tests
    // put their own.
    static inline std::function<void()> ProcessSuperCycles;

    // Out-of-coin showings closed without a purchase during this run (memory only). The popups
    // raise it before they run their close callback, so the follow-up offers of that close read
    // the new count: the rotating boost packs take odd counts for the high-value rotation and even
    // ones for the low-value rotation. A showing opened from a home icon never counts.
    static inline int32_t FailOffer = 0;
    static void UpdateFailOffer() { ++FailOffer; }

    // The router, in this order: the super offer while it has time left; else, outside the normal
    // window, the super cycles are processed and a player the super offer applies to gets it, and
    // one the normal offer does not apply to gets nothing; else the normal offer. Runs beforePush
    // only when it opens a popup; answers false (and runs no callback) when none opened, so the
    // caller opens the starter pack or the shop.
    static bool TryShowPopup(const std::string& openSource, const std::function<void()>& beforePush,
                             const std::function<void()>& onClose, const std::function<void()>& onPurchaseComplete);
    // Pushes the out-of-coin popup and runs its Init; false when the popup could not open.
    static bool TryShowOutOfCoinPopup(const std::string& openSource, const std::function<void()>& onClose,
                                      const std::function<void()>& onPurchaseComplete, bool isShowFromIconHome);
    // Pushes the super popup through the registered offer; false without one.
    static bool TryShowSuperOutOfCoinPopup(const std::string& openSource, const std::function<void()>& onClose,
                                           const std::function<void()>& onPurchaseComplete,
                                           bool isShowFromIconHome);

    // The super offer is on and fewer whole seconds than its lifetime have passed since it was
    // first shown. A clock set back before that showing leaves it no time: it is not reopened.
    static bool IsSuperStillHaveTime();
    // Whole seconds since the normal window's start are between 1 and 299: the window runs.
    static bool IsNormalStillHaveTime();
    // The super offer is on and the player qualifies.
    static bool IsSuper();
    // Player level above 19 and the remote bool "out_of_coin_option".
    static bool IsNormal();
    // The remote bool "out_of_coins_ui_more_offers".
    static bool IsMoreOffersEnabled();
    // For a player the super offer applies to: whether its shown offer is over; true otherwise.
    static bool IsEventComplete();
    // The super offer is on, it was shown, and fewer than its lifetime's minutes have passed
    // (never while the clock stands before the showing).
    static bool IsShowBtnHome();

    // The super offer's payload while the super offer is on (none otherwise): GetPayload gives a
    // new empty one when none is stored, FindPayload none.
    static std::shared_ptr<SuperOutOfCoinPayload> GetPayload();
    static std::shared_ptr<SuperOutOfCoinPayload> FindPayload();
    // The super offer's payload creation of a new cycle, and its save (nothing while it is off).
    static void InitPayload();
    static void SavePayload(std::shared_ptr<SuperOutOfCoinPayload> payload);
};
