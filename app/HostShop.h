#pragma once
// The `shop` command: goes "Home", taps the menu bar's Shop tab as a player does (or, with --popup,
// opens the shop popup as a coin shortfall does), waits for the shop page to show with the store's prices and prints what it shows: the placement, each group
// in page order and each card of a group with its name and price text. Internal to the host
// (Host.cpp drives it per frame).
#include <memory>
#include <string>

class HomeShop;

namespace tanglory {

class ShopSession {
  public:
    // popup: the shop popup, pushed by its name as every coin shortfall opens it, in place of the
    // menu bar's Shop page.
    explicit ShopSession(bool popup = false);
    ~ShopSession();
    ShopSession(const ShopSession&) = delete;
    ShopSession& operator=(const ShopSession&) = delete;

    // The longest the page may take to show its prices after the tap, in game seconds: the store
    // answers its fetch within a frame or two, so this only bounds a fault.
    static constexpr double kPricesBoundSeconds = 10.0;

    void Poll();
    void SceneLoaded(const std::string& name);
    bool Done() const { return done_; }
    bool Failed() const { return failed_; }

  private:
    enum class State { ToHome, Tapped };
    struct Impl;

    void Fail(const std::string& line);
    void PrintPage();
    // The shop being read: the page's or the popup's, while it shows; none otherwise.
    HomeShop* Shown() const;

    std::unique_ptr<Impl> impl_;
    bool popup_ = false;
    State state_ = State::ToHome;
    bool askedHome_ = false;
    bool done_ = false;
    bool failed_ = false;
    double since_ = 0;
};

}  // namespace tanglory
