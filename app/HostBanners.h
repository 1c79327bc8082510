#pragma once
// A player's look through the continue popup's offer banners before answering it: on a share of
// the popup's showings, drawn from the session's seed (one in five, at most once a session, and
// only while two banners or more show), the carousel is swiped once or twice (left, sometimes
// right) and the banner that then shows is read ("continue: banner fail_offer after left, right").
// The popup is answered as before once the look is over. Internal to the host.
#include <cstdint>
#include <string>
#include <vector>

class ContinueBannerArea;

namespace tanglory {

class BannerSwipe {
  public:
    // The longest a swipe and the carousel's move after it may take, in game seconds.
    static constexpr double kSwipeBoundSeconds = 5.0;
    // How far a finger travels in one swipe, in screen pixels: past the carousel's threshold.
    static constexpr float kSwipeLength = 320.f;

    explicit BannerSwipe(uint64_t draw) : draw_(draw) {}

    // A new showing of the popup: whether the look is taken on it (the draw, once a session).
    void Showing(const ContinueBannerArea* area, double now);
    enum class Step { Done, Busy, Failed };
    // While the look goes on: Busy (the popup waits), Done once the banner was read or no look is
    // due, Failed (with Failure()) when the carousel did not follow a swipe within the bound.
    Step Update(ContinueBannerArea* area, double now);
    const std::string& Failure() const { return failure_; }

  private:
    uint64_t draw_;
    int showings_ = 0;
    bool taken_ = false;
    bool active_ = false;
    std::vector<bool> lefts_;  // the swipes to make, in order (true: to the left)
    size_t made_ = 0;
    bool awaiting_ = false;  // a swipe injected, its move not over yet
    int startIndex_ = 0;
    double since_ = 0;
    std::string failure_;
};

}  // namespace tanglory
