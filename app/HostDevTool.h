#pragma once
// The `devtool` command of a developer build: goes "Home" as `shop` does (with --in-level, then on
// into the next level, and waits for its pieces), shows the developer overlay with its show/hide
// button, turns to the page named --page (a page object is named after its panel's class), types
// into input fields (a drop-down takes its option of that text) and presses buttons in the order
// given (a control is named by its field, "btnAddCoin", or by its object's name, "BtnAddCoin"; a
// later --page turns to its page between them), then prints the page's texts ("devtool page:
// LocalNotificationDevPanel", then "devtool: <line>" for each line of each text that shows). A
// release build has no overlay: the command says so and exits 2. Work a press starts that goes on
// after it (a test-account run) is followed to its end: "devtool: <line>" for each new line of its
// progress, then its last text. Internal to the host (Host.cpp
// drives it per frame).
#include <memory>
#include <string>
#include <vector>

namespace tanglory {

struct DevToolAction {
    enum class Kind { Type, Press, Page } kind = Kind::Press;
    std::string name;  // the control, or the page a later --page turns to
    std::string text;  // what Type types
};

struct DevToolRequest {
    std::string page;  // empty: the page the overlay shows first
    bool inLevel = false;  // enter the next level before the overlay is shown
    std::vector<DevToolAction> actions;
};

// The developer tools are in this build.
bool DevToolsBuilt();

// The leaderboard address a devtool run points the game at: the test accounts' own (staging by
// default), so the player's client and the accounts a page creates meet on the one service the
// host answers in process. Empty in a release build.
std::string DevToolLeaderboardBaseUrl();

// The --page, --type and --press values after "devtool", in the order given (CLI11 keeps each
// option's values apart): a --page before every press and type is the page shown first (*page), a
// later one turns to its page between them. A --type value without "=" is an error (*error says which).
bool ReadDevToolActions(int argc, char** argv, std::string* page, std::vector<DevToolAction>& out,
                        std::string* error);

class DevToolSession {
  public:
    explicit DevToolSession(DevToolRequest request);
    ~DevToolSession();
    DevToolSession(const DevToolSession&) = delete;
    DevToolSession& operator=(const DevToolSession&) = delete;

    // The least game time between two taps: a tap lands a frame or two after it is injected.
    static constexpr double kTapGapSeconds = 0.5;
    // How long the page is left to refresh its texts before they are read.
    static constexpr double kSettleSeconds = 1.5;
    // How long --in-level waits for the level to take input (its intro, a tutorial's hold).
    static constexpr double kLevelInputBoundSeconds = 20.0;

    void Poll();
    void SceneLoaded(const std::string& name);
    bool Done() const { return done_; }
    bool Failed() const { return failed_; }

  private:
    struct Impl;
    void Fail(const std::string& line);
    std::unique_ptr<Impl> impl_;
    bool done_ = false;
    bool failed_ = false;
};

}  // namespace tanglory
