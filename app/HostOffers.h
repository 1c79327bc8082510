#pragma once
// The timed offers in the host. Internal to the host (Host.cpp drives both per frame).
//
// `offers` goes "Home" as `shop` does and, once the screen's entry work has ended (the sessions
// the entry opened and the end checks it ran), prints one line per timed offer on the device clock:
// "offer <id>: <none|open|closed|ended>, ends <local yyyy-MM-dd HH:mm:ss>, pack <N>, can show
// <true|false>" (an offer without a session prints "offer <id>: none"). With --tap <id> it then taps
// that offer's home icon as a player does and prints what the tap did: "offer tap <id>: popup
// <name>", "offer tap <id>: tooltip <text>" or "offer tap <id>: nothing".
//
// In every run, each time a summer offer's popup shows, "offer popup: <name>, available <text>,
// discount <text>" (the purchase presentation reopens it while a purchase is left).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Object.h"

class FrameBase;

namespace tanglory {

// The event ids the `offers` command lists, in its order.
inline constexpr const char* kTimedOfferIds[] = {"summer_offer1",      "summer_offer2",     "spring_iap_gift",
                                                 "valentine_iap_deal", "blooming_iap_gift", "starterpack_option",
                                                 "secret_deal"};
// Whether the id is one of kTimedOfferIds.
bool IsTimedOfferId(const std::string& id);

class OffersSession {
  public:
    explicit OffersSession(std::optional<std::string> tap);
    ~OffersSession();
    OffersSession(const OffersSession&) = delete;
    OffersSession& operator=(const OffersSession&) = delete;

    // How long the host waits after the tap for the popup or tooltip, in game seconds.
    static constexpr double kTapSettleSeconds = 1.0;

    void Poll();
    void SceneLoaded(const std::string& name);
    bool Done() const { return done_; }
    bool Failed() const { return failed_; }

  private:
    enum class State { ToHome, Tapped };
    struct Impl;

    void PrintOffers() const;
    void Tap();

    std::unique_ptr<Impl> impl_;
    std::optional<std::string> tap_;
    State state_ = State::ToHome;
    bool done_ = false;
    bool failed_ = false;
    double since_ = 0;
};

// The summer popups' lines, in every run. With closeFlowPopups (the runs that go "Home" for a job
// of their own, not `play`, whose home visit answers the flow's popups itself), a summer, recurring
// or guaranteed card-pack popup the home flow waits on is closed through its close path ("home flow: closed <popup>"), so the
// flow goes on and the screen's entry work ends.
class OfferPopupLines {
  public:
    explicit OfferPopupLines(bool closeFlowPopups) : closeFlowPopups_(closeFlowPopups) {}
    void Poll();

  private:
    void CloseFlowPopup();

    bool closeFlowPopups_ = false;
    bool shown1_ = false, shown2_ = false;
    platform::Ref<FrameBase> closing_;
};

// The line of a recurring offer's log message, in every run: "offer recurring_1plus1: started,
// pack <N>, window to <end of the purchase window, device zone, yyyy-MM-ddTHH:mm:ss+hh:mm>" (and the
// same for "recurring_1_or_all") when a session starts, and "offer recurring_1plus1: paid pack
// bought, free pack claimable <true|false>" when the paid pack is bought; none for other messages.
std::optional<std::string> RecurringStartLine(std::string_view message);

// The summer, recurring, chain offer, deal, level-kit and guaranteed card-pack popups close through their own close
// path (which resumes the home flow), as a player's tap on their close button does; false for any other popup.
bool CloseOfferPopup(FrameBase& popup);

// The chain offer popup the home flow opened: its front stage is taken when it is free, as a
// player's tap on it does, and the line "chain offer: stage <N> taken, +<coins> coins" is printed.
// False when nothing was taken (a paid or locked front stage, a move under way, any other popup).
bool TakeChainOfferStage(FrameBase& popup);

}  // namespace tanglory
