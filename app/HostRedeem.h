#pragma once
// The `redeem CODE` command: boots as `boot` does and goes on to "Home" (a player the boot sends to
// "Gameplay" is sent Home once the boot has finished); the home visit goes as in `play` (its path
// and coins, the daily claim, the home flow's popups answered) and, once the screen's entry work is
// done, it claims the code, as typed, through the game's gift-code handler, which takes the service's
// address and secrets from the gift-code settings (never from the command line, never printed).
// It prints what the player was shown: "redeem: <rewards>" ("redeem: +100 coins, +1 AddSlot") for
// a granted claim, else "redeem: <message term>" ("redeem: GIFTCODE_UNKNOWN_ERROR" without the
// settings). The run ends a settle time after the answer; an answer of either kind exits 0, no
// answer within the bound exits 1. Internal to the host (Host.cpp drives it per frame).
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "HostHome.h"
#include "HostSupport.h"

struct GiftCodeOutcome;

namespace tanglory {

// The longest a `redeem` run waits for the claim's outcome, in game seconds and in wall seconds
// alike (the request runs on the wall clock, its time-out being ten seconds).
inline constexpr double kRedeemBoundSeconds = 30.0;
// How long a `redeem` run goes on after the outcome: the grant's save and the presentation.
inline constexpr double kRedeemSettleSeconds = 1.0;

class RedeemSession {
  public:
    explicit RedeemSession(std::string code);
    ~RedeemSession();
    RedeemSession(const RedeemSession&) = delete;
    RedeemSession& operator=(const RedeemSession&) = delete;

    void Poll();
    void SceneLoaded(const std::string& name);
    bool Done() const { return done_; }
    bool Failed() const { return failed_; }

    // The line printed for an outcome: the rewards, or the message term.
    static std::string OutcomeLine(const GiftCodeOutcome& outcome);

  private:
    enum class State { ToHome, Answer, Settle };
    struct Answer;

    void Fail(const std::string& line);

    std::string code_;
    HomeArrival home_;
    // Shared with the handler's callback, which may come after this session is gone.
    std::shared_ptr<Answer> answer_;
    State state_ = State::ToHome;
    bool askedHome_ = false;
    bool done_ = false;
    bool failed_ = false;
    double since_ = 0;
    std::chrono::steady_clock::time_point wallSince_;
};

}  // namespace tanglory
