#pragma once
// What the host prints of the rewards a player is shown, in every run: the purchase-success popup
// (its title, its items in show order, and at its close the coins that flew and the coin bar's
// total once they arrived) and the no-ads VIP pass (its purchase and each daily gift). Internal to
// the host (Host.cpp polls them once after every frame).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class PurchaseSuccessPopup;

namespace tanglory {

// Prints the purchase-success popup's lines whenever it shows and closes:
//   "success popup: <title>"
//   "success popup items: <Type> <amount>, ..."  (show order; "none" for an empty presentation)
//   "coins flew: <n>, coin bar: <total>"          (after a close that flew coins, once they landed)
class SuccessPopupLines {
  public:
    // With tapAway the host also taps each popup away as a player does, once its items are in.
    explicit SuccessPopupLines(bool tapAway = false);
    ~SuccessPopupLines();
    SuccessPopupLines(const SuccessPopupLines&) = delete;
    // The longest the coins of a close may take to land and be counted, in game seconds.
    static constexpr double kFlightBoundSeconds = 10.0;
    SuccessPopupLines& operator=(const SuccessPopupLines&) = delete;

    void Poll();

    // The popup that shows with its items in, ready for a player's tap; none otherwise.
    PurchaseSuccessPopup* Ready() const;
    // Taps the shown popup away as a player does (its close control); false when no tap reached it.
    bool TapAway();
    // The least game time between two taps: a tap lands a frame or two after it is injected.
    static constexpr double kTapGapSeconds = 0.5;
    // How many popups have shown and closed in this run, and whether the last close's coin flight
    // (if any) has landed and been printed.
    int Shown() const { return shown_; }
    int Closed() const { return closed_; }
    bool Settled() const { return closed_ == shown_ && !flightOpen_; }

  private:
    // The season pass's own success popup: its items once in, and the tap that closes it.
    void PollPassPopup();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool tapAway_ = false;
    double tapAt_ = 0;
    int shown_ = 0;
    int closed_ = 0;
    bool itemsPrinted_ = false;
    bool flightOpen_ = false;
    double flightSince_ = 0;
};

// Prints the VIP pass's purchase and daily gifts as the player record changes:
//   "vip pass: <days> days until <yyyy-MM-dd HH:mm:ss> UTC, <n> gifts left"
//   "vip gift: +100 coins, +3 RvTicket (<n> left)"
class VipPassLines {
  public:
    void Poll();

  private:
    struct Seen {
        int32_t purchases = 0, gifts = 0, slot = 0;
        int64_t claimDay = 0;
        int32_t coins = 0;
    };
    std::optional<Seen> seen_;
    const void* record_ = nullptr;  // the record seen_ was read from
};

}  // namespace tanglory
