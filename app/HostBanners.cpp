#include "HostBanners.h"

#include <optional>

#include <fmt/format.h>

#include "HostMix.h"
#include "HostSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "shop/ContinueBannerArea.h"

namespace tanglory {

namespace {

// One showing in this many takes the look (while the session has not had it).
constexpr uint64_t kShowingsPerLook = 5;

// Whether a press at the point reaches the carousel and nothing there answers it as a tap (a
// banner's buy button would take the press for a purchase).
bool SwipesCarousel(const ContinueBannerArea& area, platform::Vector2 point) {
    if (!area.IsScreenPointInsideContainer(point)) return false;
    platform::GameObject* hit = platform::UIPointer::TopmostAt(point);
    if (!hit) return true;
    const platform::RectTransform* container = area.container.Get();
    if (!container) return false;
    if (hit != &container->gameObject() && !hit->transform().IsChildOf(container)) return false;
    return !platform::ExecuteEvents::GetEventHandler<platform::IPointerClickHandler>(hit) &&
           !platform::ExecuteEvents::GetEventHandler<platform::IPointerDownHandler>(hit);
}

// Where a finger starts a swipe on the banner in view: its centre, else the centre of one of its
// parts that answers no tap.
std::optional<platform::Vector2> SwipeStart(const ContinueBannerArea& area) {
    const int index = area.CurrentIndex();
    if (index < 0 || index >= area.BannerCount()) return std::nullopt;
    const platform::RectTransform* banner = area.Banners()[size_t(index)].Get();
    if (!banner) return std::nullopt;
    std::vector<platform::GameObject*> parts{&banner->gameObject()};
    for (int i = 0; i < banner->childCount(); ++i) parts.push_back(&banner->GetChild(i)->gameObject());
    for (platform::GameObject* part : parts)
        if (const auto at = platform::UIPointer::ScreenCenterOf(*part); at && SwipesCarousel(area, *at)) return at;
    return std::nullopt;
}

}  // namespace

void BannerSwipe::Showing(const ContinueBannerArea* area, double now) {
    active_ = false;
    const int showing = showings_++;
    if (taken_ || !area || area->BannerCount() < 2) return;
    const uint64_t draw = Mix(draw_ ^ (uint64_t(showing) << 8));
    if (draw % kShowingsPerLook != 0) return;
    taken_ = active_ = true;
    // One swipe or two; each to the left, or one in three to the right.
    const int swipes = 1 + int((draw >> 8) % 2);
    lefts_.clear();
    for (int i = 0; i < swipes; ++i) lefts_.push_back((draw >> (16 + 4 * i)) % 3 != 0);
    made_ = 0;
    awaiting_ = false;
    since_ = now;
}

BannerSwipe::Step BannerSwipe::Update(ContinueBannerArea* area, double now) {
    if (!active_) return Step::Done;
    if (!area) {
        active_ = false;
        return Step::Done;
    }
    if (awaiting_) {
        const bool settled = !area->IsAnimating() && !area->IsPointerDown() && area->CurrentIndex() != startIndex_;
        if (!settled) {
            if (now - since_ <= kSwipeBoundSeconds) return Step::Busy;
            failure_ = fmt::format("tanglory: the continue popup's banners did not move on a swipe within {} seconds",
                                   kSwipeBoundSeconds);
            active_ = false;
            return Step::Failed;
        }
        awaiting_ = false;
        ++made_;
    }
    if (made_ < lefts_.size() && area->BannerCount() >= 2 && !area->IsAnimating()) {
        const auto from = SwipeStart(*area);
        if (from) {
            const float dx = lefts_[made_] ? -kSwipeLength : kSwipeLength;
            platform::UIPointer::Drag(*from, {from->x + dx, from->y});
            startIndex_ = area->CurrentIndex();
            awaiting_ = true;
            since_ = now;
            return Step::Busy;
        }
    }
    if (made_ < lefts_.size() && area->IsAnimating() && now - since_ <= kSwipeBoundSeconds) return Step::Busy;
    active_ = false;
    if (made_ == 0) return Step::Done;  // no spot of the banner takes a finger: nothing was swiped
    std::string ways;
    for (size_t i = 0; i < made_; ++i) ways += std::string(i ? ", " : "") + (lefts_[i] ? "left" : "right");
    const int index = area->CurrentIndex();
    const char* kind = "none";
    if (index >= 0 && index < area->BannerCount())
        if (const platform::RectTransform* banner = area->Banners()[size_t(index)].Get())
            if (const auto* tag = banner->gameObject().GetComponent<ContinueBanner>())
                kind = ContinueBannerKindName(tag->kind);
    Print(fmt::format("continue: banner {} ({} of {}) after {}", kind, index + 1, area->BannerCount(), ways));
    return Step::Done;
}

}  // namespace tanglory
