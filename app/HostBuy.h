#pragma once
// The host's purchase road: the lines it prints for every purchase the game handles, and the `buy`
// command's tap on a buy button at "Home". Internal to the host (Host.cpp drives them per frame).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Host.h"

namespace tanglory {

// Whether the store sells the product: the resource folder's product catalogue (what the embedded
// store sells) has its id. False, with *error saying why, otherwise.
bool IsSoldProduct(const std::filesystem::path& resources, const std::string& productId, std::string* error);

// Prints, for the whole run, one line per purchase report of the purchase manager and per store
// answer that grants nothing (pending, failed). Made after the engine, gone before it.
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

// `buy`: goes "Home", makes the buy button, taps it, waits for the answer and a settle time.
// Polled once after every frame.
class BuySession {
  public:
    BuySession(std::string productId, StoreAnswer answer, PurchaseLines& lines);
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
    bool HomeReady() const;
    void MakeButton();

    std::string productId_;
    StoreAnswer storeAnswer_;
    PurchaseLines& lines_;
    std::unique_ptr<Impl> impl_;
    State state_ = State::ToHome;
    bool askedHome_ = false;
    bool done_ = false;
    bool failed_ = false;
    double since_ = 0;
};

}  // namespace tanglory
