#pragma once
// The host's purchase road: the lines it prints for every purchase the game handles, and the `buy`
// command's tap on a buy button at "Home". Internal to the host (Host.cpp drives them per frame).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Host.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace tanglory {

class SuccessPopupLines;

// The reward kinds by their declared names, as the host prints them ("Coins", "HeartTime", ...).
std::string RewardTypeName(Reward::Type type);

// A store buy button for the product over the home screen, under a holder object of the given name
// on its canvas (the price text in *price); nullptr without a home screen. The caller taps it and
// removes the holder when done.
platform::Button* MakeHomeBuyButton(const std::string& productId, const std::string& holderName,
                                    platform::Text** price = nullptr);

// Whether the store sells the product: the resource folder's product catalogue (what the embedded
// store sells) has its id. False, with *error saying why, otherwise.
bool IsSoldProduct(const std::filesystem::path& resources, const std::string& productId, std::string* error);

// Prints, for the whole run, one line per purchase report of the purchase manager and per store
// answer that grants nothing (pending, failed). A pass product's grant adds "pass: <premium |
// ultimate>, stage 0 <claimed | not claimed>, granted <rewards>". Made after the engine, gone
// before it.
class PurchaseLines {
  public:
    PurchaseLines();
    ~PurchaseLines();
    PurchaseLines(const PurchaseLines&) = delete;
    PurchaseLines& operator=(const PurchaseLines&) = delete;

    // From the call on, the first line about this product marks its answer.
    void Expect(const std::string& productId);
    // The expected product's first line: "granted", "restored", "duplicate", "refused", "unknown",
    // "ignored" (the manager's outcomes), "pending" or "failed"; none before.
    const std::optional<std::string>& Answer() const { return answer_; }

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::optional<std::string> expected_;
    std::optional<std::string> answer_;
    void Heard(const std::string& productId, const std::string& outcome);
};

// `buy`: goes "Home", makes the buy button, taps it, waits for the answer, for the purchase-success
// popup a granted purchase opens (followed to its close and its coins' landing) and a settle time.
// Polled once after every frame.
class BuySession {
  public:
    // How long after a granted answer the run waits for the purchase-success popup to show (the
    // store's wait cover comes down first), and the longest it may then take to close and land
    // its coins, in game seconds.
    static constexpr double kPopupWaitSeconds = 3.0;
    static constexpr double kPopupBoundSeconds = 60.0;

    BuySession(std::string productId, StoreAnswer answer, PurchaseLines& lines, SuccessPopupLines& popups);
    ~BuySession();
    BuySession(const BuySession&) = delete;
    BuySession& operator=(const BuySession&) = delete;

    void Poll();
    void SceneLoaded(const std::string& name);
    bool Done() const { return done_; }
    bool Failed() const { return failed_; }

  private:
    enum class State { ToHome, Button, Answer, Settle };
    struct Impl;

    void Fail(const std::string& line);
    void MakeButton();

    std::string productId_;
    StoreAnswer storeAnswer_;
    PurchaseLines& lines_;
    SuccessPopupLines& popups_;
    std::unique_ptr<Impl> impl_;
    int popupsAtTap_ = 0;
    double quietSince_ = 0;
    State state_ = State::ToHome;
    bool askedHome_ = false;
    bool done_ = false;
    bool failed_ = false;
    double since_ = 0;
};

}  // namespace tanglory
