/*
 * Runs a carousel of offer banners with one of them in view between slides. Init reads the
 * conditions once, builds the banners that apply and lays them out; Update then slides between
 * them, by a drag or by a timer. banners_ and kinds_ are parallel lists and must change together,
 * and a slide moves currentIndex_ only when it has finished. isAnimating_ locks out touches, the
 * timer and further moves during a slide. The removal methods stop running tweens first, then
 * shorten the lists and refresh the dots.
 */
#include "shop/ContinueBannerArea.h"

#include <cmath>
#include <string>

#include "ads/RuzIRE.h"
#include "analytics/Metricove.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/tween/Tween.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "shop/ContinueBannerEntries.h"
#include "shop/ContinueBanners.h"

using platform::RectTransform;
using platform::Vector2;

// The switch has no default case, so a compiler's switch warning can point at a new kind left
// without a name; the last return serves values outside the enum.
const char* ContinueBannerKindName(ContinueBannerKind kind) {
    switch (kind) {
        case ContinueBannerKind::Nightmare: return "nightmare";
        case ContinueBannerKind::FailOffer: return "fail_offer";
        case ContinueBannerKind::HardLevelKit: return "hard_level_kit";
        case ContinueBannerKind::SuperHardLevelKit: return "super_hard_level_kit";
        case ContinueBannerKind::SpecialDeal: return "special_deal";
        case ContinueBannerKind::PassPack: return "pass_pack";
        case ContinueBannerKind::DecoratedPouch: return "decorated_pouch";
    }
    return "unknown";
}

// One snapshot for a whole Init, so that all kinds are judged on the same values. The game data is
// read after the features' hooks and so wins for the fields set here; without game data those
// fields keep what they had.
ContinueBannerConditions ContinueBannerConditions::Read() {
    ContinueBannerConditions c;
    // The features' own values (the Nightmare level and pack).
    ContinueBannerEntries().ForEach([&c](ContinueBannerKind, const ContinueBannerEntry& entry) {
        if (entry.read) entry.read(c);
    });
    if (GameData* data = GameData::Instance()) {
        c.playerLevel = data->Level();
        c.hardLevelKitActive = data->CheckHardLevelKitActive();
        c.superHardLevelKitActive = data->CheckSuperHardLevelKitActive();
        c.specialDealLastChance = data->IsSpecialLastChance();
    }
    c.specialDealBought = RuzIRE::IsBuySpecialDeal();
    return c;
}

namespace {
RectTransform* RectOfObject(platform::GameObject& object) {
    return dynamic_cast<RectTransform*>(&object.transform());
}
}  // namespace

void ContinueBannerArea::Awake() {
    // The carousel's own banners register their templates here, the registered features' banners
    // through their entries; the others come with their own features.
    FailOffer::RegisterTemplate();
    DecoratedPouchOffer::RegisterTemplate();
    ContinueBannerEntries().ForEach([](ContinueBannerKind, const ContinueBannerEntry& entry) {
        if (entry.registerTemplate) entry.registerTemplate();
    });
    if (!container) {
        // The object's own rectangle stands in for a missing container. Without either,
        // UpdatePositions falls back to the screen width and every touch point counts as inside.
        if (RectTransform* own = RectOfObject(gameObject())) {
            container = own;
        } else {
            platform::Debug::LogWarning(
                "ContinueBannerArea: chưa gán container và object không có RectTransform. Vị trí ngoài "
                "màn hình có thể sai.");
        }
    }
}

void ContinueBannerArea::Start() {
    UpdatePositions();
    ArrangeInitial();
}

void ContinueBannerArea::OnDestroy() {
    KillAllBannerTweens();
    ReleaseAllBanners();
}

// ------------------------------------------------------------------ build

platform::GameObject* ContinueBannerArea::BuildBanner(ContinueBannerKind kind) {
    // The template keys are indexed by the enum's value. An empty or unregistered key means this
    // kind has no banner here, which Init takes as a skip and not as an error.
    const std::string& key = bannerTemplates[static_cast<size_t>(kind)];
    if (key.empty() || !platform::Templates::Has(key)) return nullptr;
    platform::Transform* parent = container ? static_cast<platform::Transform*>(container.Get()) : &transform();
    platform::GameObject* object = platform::Templates::Build(key, parent);
    if (!object) return nullptr;
    auto* tag = object->GetComponent<ContinueBanner>();
    if (!tag) tag = object->AddComponent<ContinueBanner>();
    tag->kind = kind;
    object->transform().SetAsLastSibling();
    return object;
}

void ContinueBannerArea::ReleaseBanner(int i) {
    const ContinueBannerEntry* entry = ContinueBannerEntries().Find(kinds_[static_cast<size_t>(i)]);
    if (!entry || !entry->release) return;
    // A banner whose object is already gone gets no release call, as there is no object to hand to
    // the hook.
    if (RectTransform* rect = banners_[static_cast<size_t>(i)].Get()) entry->release(*this, rect->gameObject());
}

void ContinueBannerArea::ReleaseAllBanners() {
    for (int i = 0; i < BannerCount(); ++i) ReleaseBanner(i);
}

void ContinueBannerArea::DestroyAllBanners() {
    ReleaseAllBanners();
    for (auto& banner : banners_)
        if (RectTransform* rect = banner.Get()) platform::Object::Destroy(&rect->gameObject());
    banners_.clear();
    kinds_.clear();
}

bool ContinueBannerArea::Init() {
    // Done before the lists are cleared, because the running tweens are found through them. A
    // slide that survived would write an index of the old list into currentIndex_.
    KillAllBannerTweens();
    pointerDown_ = false;
    autoMovePaused_ = false;
    isDragging_ = false;
    autoMoveTimer_ = 0.f;
    DestroyAllBanners();

    const ContinueBannerConditions c = hasOverride_ ? override_ : ContinueBannerConditions::Read();
    // Answers whether the object is now listed. After false the caller must not use it: it was
    // null or has just been destroyed for want of a rectangle.
    auto add = [this](platform::GameObject* object, ContinueBannerKind kind) {
        if (!object) return false;
        RectTransform* rect = RectOfObject(*object);
        if (!rect) {
            platform::Object::Destroy(object);
            return false;
        }
        banners_.emplace_back(rect);
        kinds_.push_back(kind);
        return true;
    };

    // In carousel order: the registered features' banners and the carousel's own two.
    for (int k = 0; k < kContinueBannerKindCount; ++k) {
        // The enum's order is the carousel's order, so moving a kind in the enum moves its banner
        // too. The values must run from 0 without gaps.
        const auto kind = static_cast<ContinueBannerKind>(k);
        if (kind == ContinueBannerKind::FailOffer) {
            if (c.playerLevel < FailOfferMinLevel) continue;
            platform::GameObject* object = BuildBanner(kind);
            if (add(object, kind))
                if (auto* offer = object->GetComponent<FailOffer>()) offer->Init();
            continue;
        }
        if (kind == ContinueBannerKind::DecoratedPouch) {
            if (c.playerLevel < DecoratedPouchMinLevel) continue;
            platform::GameObject* object = BuildBanner(kind);
            if (add(object, kind))
                if (auto* pouch = object->GetComponent<DecoratedPouchOffer>()) pouch->Init();
            continue;
        }
        const ContinueBannerEntry* entry = ContinueBannerEntries().Find(kind);
        if (!entry || !entry->offered || !entry->offered(c)) continue;
        // The feature gets the area instead of a built object, and can put a banner of its own
        // into the list through AdoptBanner. Done during this call, that banner takes its kind's
        // place in the order.
        if (entry->offerWithoutBanner) {
            entry->offerWithoutBanner(*this);
            continue;
        }
        platform::GameObject* object = BuildBanner(kind);
        if (add(object, kind) && entry->setUp) entry->setUp(*this, *object);
    }

    currentIndex_ = 0;
    if (!banners_.empty()) {
        UpdatePositions();
        ArrangeInitial();
        if (IndicatorHolder* dots = indicatorHolder.Get()) dots->Init(BannerCount());
    } else {
        if (IndicatorHolder* dots = indicatorHolder.Get()) dots->Init(0);
        platform::Debug::LogError("ContinueBannerArea: Không tạo được banner nào.");
    }
    return !banners_.empty();
}

// Unlike the add step in Init, an object without a rectangle is refused but not destroyed, so it
// stays with the caller. Neither the layout nor the dots are refreshed here; within Init both
// follow after the loop.
bool ContinueBannerArea::AdoptBanner(platform::GameObject& object, ContinueBannerKind kind) {
    RectTransform* rect = RectOfObject(object);
    if (!rect) return false;
    auto* tag = object.GetComponent<ContinueBanner>();
    if (!tag) tag = object.AddComponent<ContinueBanner>();
    tag->kind = kind;
    object.transform().SetAsLastSibling();
    banners_.emplace_back(rect);
    kinds_.push_back(kind);
    return true;
}

std::vector<ContinueBannerKind> ContinueBannerArea::OfferedBanners() const {
    std::vector<ContinueBannerKind> offered;
    for (size_t i = 0; i < banners_.size(); ++i)
        if (banners_[i]) offered.push_back(kinds_[i]);
    return offered;
}

// ------------------------------------------------------------------ placement

void ContinueBannerArea::UpdatePositions() {
    const RectTransform* area = container.Get();
    // The parking places lie a tenth beyond one full width. An area 1000 wide gives x = -1100 and
    // 1100, so a centred banner as wide as the area is fully outside it with 100 to spare.
    const float width = (area ? area->rect().width : static_cast<float>(platform::Screen::width())) * 1.1f;
    offLeft_ = {-width, 0.f};
    offRight_ = {width, 0.f};
}

void ContinueBannerArea::ArrangeInitial() {
    for (size_t i = 0; i < banners_.size(); ++i) {
        RectTransform* rect = banners_[i].Get();
        if (!rect) continue;
        const bool current = static_cast<int32_t>(i) == currentIndex_;
        rect->gameObject().SetActive(current);
        rect->SetAnchoredPosition(current ? center_ : offRight_);
    }
}

void ContinueBannerArea::KillAllBannerTweens() {
    for (auto& banner : banners_)
        if (RectTransform* rect = banner.Get()) platform::DOKill(rect);
    // A killed slide does not reach its completion callback, which normally clears this flag; left
    // true, it would block Update and every later move.
    isAnimating_ = false;
}

int32_t ContinueBannerArea::GetNextIndex() const {
    const int32_t n = BannerCount();
    // Wraps round: with 3 banners, index 2 is followed by 0.
    return n == 0 ? 0 : (currentIndex_ + 1) % n;
}

int32_t ContinueBannerArea::GetPrevIndex() const {
    const int32_t n = BannerCount();
    // Adding n keeps the value from going negative, where % would give a negative result: 3
    // banners at index 0 give (3 + 0 - 1) % 3 = 2.
    return n == 0 ? 0 : (n + currentIndex_ - 1) % n;
}

// ------------------------------------------------------------------ moves

void ContinueBannerArea::MoveNext() {
    if (isAnimating_ || banners_.empty()) return;
    const int32_t next = GetNextIndex();
    RectTransform* current = currentIndex_ < BannerCount() ? banners_[static_cast<size_t>(currentIndex_)].Get() : nullptr;
    RectTransform* incoming = banners_[static_cast<size_t>(next)].Get();
    // A banner destroyed from outside reads null; the move is then dropped before any state has
    // changed.
    if (!current || !incoming) return;
    isAnimating_ = true;
    incoming->gameObject().SetActive(true);
    incoming->SetAnchoredPosition(offRight_);
    // The spring-back in HandleDragRelease does not set isAnimating_, so one may still be running
    // on these rectangles and would pull against the new slide.
    platform::DOKill(current);
    platform::DOKill(incoming);
    if (IndicatorHolder* dots = indicatorHolder.Get()) dots->ChooseHighlightEllipse(next);
    platform::Ref<RectTransform> leaving(current);
    // Hidden only once it is out of view; the reference guards against the banner being destroyed
    // during the slide.
    platform::DOAnchorPos(current, offLeft_, SlideOutDuration).SetEase(platform::Ease::Linear).OnComplete([leaving] {
        if (RectTransform* rect = leaving.Get()) rect->gameObject().SetActive(false);
    });
    platform::Ref<ContinueBannerArea> self(this);
    platform::DOAnchorPos(incoming, center_, animDuration)
        .SetEase(platform::Ease::OutQuart, animEaseOvershoot)
        .OnComplete([self, next] {
            if (ContinueBannerArea* area = self.Get()) {
                // The incoming banner's arrival ends the move. Until then currentIndex_ names the
                // leaving banner, so a slide killed half-way leaves the old index in force.
                area->isAnimating_ = false;
                area->currentIndex_ = next;
            }
        });
}

// Mirrors MoveNext: the incoming banner starts on the left and the current one leaves to the
// right, under the same lock.
void ContinueBannerArea::MovePrev() {
    if (isAnimating_ || banners_.empty()) return;
    const int32_t prev = GetPrevIndex();
    RectTransform* current = currentIndex_ < BannerCount() ? banners_[static_cast<size_t>(currentIndex_)].Get() : nullptr;
    RectTransform* incoming = banners_[static_cast<size_t>(prev)].Get();
    if (!current || !incoming) return;
    isAnimating_ = true;
    incoming->gameObject().SetActive(true);
    incoming->SetAnchoredPosition(offLeft_);
    platform::DOKill(current);
    platform::DOKill(incoming);
    if (IndicatorHolder* dots = indicatorHolder.Get()) dots->ChooseHighlightEllipse(prev);
    platform::Ref<RectTransform> leaving(current);
    platform::DOAnchorPos(current, offRight_, SlideOutDuration).SetEase(platform::Ease::Linear).OnComplete([leaving] {
        if (RectTransform* rect = leaving.Get()) rect->gameObject().SetActive(false);
    });
    platform::Ref<ContinueBannerArea> self(this);
    platform::DOAnchorPos(incoming, center_, animDuration)
        .SetEase(platform::Ease::OutQuart, animEaseOvershoot)
        .OnComplete([self, prev] {
            if (ContinueBannerArea* area = self.Get()) {
                area->isAnimating_ = false;
                area->currentIndex_ = prev;
            }
        });
}

void ContinueBannerArea::HandleDragRelease(Vector2 dragDelta) {
    if (BannerCount() < 2) return;
    // A drag of exactly the threshold counts as a swipe. Were it 50, a drag of -60 would go on to
    // the next banner, 60 back to the previous one, and 30 would let the banner spring back.
    if (std::fabs(dragDelta.x) >= swipeThreshold) {
        if (dragDelta.x < 0) MoveNext();
        else MovePrev();
        return;
    }
    RectTransform* current = banners_[static_cast<size_t>(currentIndex_)].Get();
    if (!current) return;
    platform::DOKill(current);
    platform::DOAnchorPos(current, center_, animDuration).SetEase(platform::Ease::OutQuart, animEaseOvershoot);
}

// ------------------------------------------------------------------ touches

bool ContinueBannerArea::IsScreenPointInsideContainer(Vector2 screenPoint) const {
    const RectTransform* area = container.Get();
    if (!area) return true;
    const platform::ScreenProjector* camera = nullptr;
    if (auto* canvas = area->gameObject().GetComponentInParent<platform::Canvas>()) {
        if (canvas->renderMode() != platform::RenderMode::ScreenSpaceOverlay) camera = canvas->worldCamera();
    }
    Vector2 local{0.f, 0.f};
    if (!platform::RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screenPoint, camera, local))
        return false;
    return area->rect().Contains(local);
}

bool ContinueBannerArea::IsPointerBlockedByOtherUI(Vector2 screenPoint) {
    platform::EventSystem* events = platform::EventSystem::current();
    RectTransform* area = container.Get();
    if (!events || !area) return false;
    platform::PointerEventData data(events);
    data.position = screenPoint;
    raycastResultsCache_.clear();
    events->RaycastAll(data, raycastResultsCache_);
    if (raycastResultsCache_.empty()) return false;
    // Only the front hit decides. A hit on the container or on something below it in the hierarchy
    // leaves the touch to the carousel.
    platform::GameObject* top = raycastResultsCache_.front().gameObject.Get();
    if (!top) return false;
    if (top == &area->gameObject() || top->transform().IsChildOf(area)) return false;
    return true;
}

void ContinueBannerArea::Update() {
    // The auto-move timer stands still during a slide too, so the pause between moves is counted
    // from the slide's end.
    if (isAnimating_ || BannerCount() < 2) return;
    HandleTouches();
}

void ContinueBannerArea::HandleTouches() {
    if (platform::Input::touchCount() > 0) {
        const platform::Touch touch = platform::Input::GetTouch(0);
        // A finger anywhere on the screen restarts the auto-move delay, also outside the area.
        autoMoveTimer_ = 0.f;
        if (touch.phase == platform::TouchPhase::Began) {
            if (IsScreenPointInsideContainer(touch.position) && !IsPointerBlockedByOtherUI(touch.position)) {
                pointerDown_ = isDragging_ = true;
                pointerStartPos_ = touch.position;
                dragDelta_ = {0.f, 0.f};
            } else {
                pointerDown_ = isDragging_ = false;
            }
            return;
        }
        // A touch that began outside the area or under other UI stays ignored until it is lifted,
        // even if it moves over the banners.
        if (!pointerDown_) return;
        switch (touch.phase) {
            case platform::TouchPhase::Moved:
            case platform::TouchPhase::Stationary:
                dragDelta_ = touch.position - pointerStartPos_;
                if (isDragging_) {
                    if (RectTransform* current = banners_[static_cast<size_t>(currentIndex_)].Get())
                        current->SetAnchoredPosition({center_.x + dragDelta_.x, center_.y});
                }
                break;
            case platform::TouchPhase::Ended:
            // A cancelled touch is treated like a lifted one. The distance used is the one stored
            // at the last move or rest.
            case platform::TouchPhase::Canceled:
                pointerDown_ = false;
                if (isDragging_) {
                    HandleDragRelease(dragDelta_);
                    isDragging_ = false;
                }
                break;
            default: break;
        }
        return;
    }
    if (!pointerDown_ && !autoMovePaused_) {
        autoMoveTimer_ += platform::Time::deltaTime();
        if (autoMoveTimer_ >= AutoMoveDelay) {
            MoveNext();
            // Reset even when MoveNext refused, so the next try comes a full delay later.
            autoMoveTimer_ = 0.f;
        }
    } else {
        autoMoveTimer_ = 0.f;
    }
}

// ------------------------------------------------------------------ removals

int ContinueBannerArea::FindBanner(ContinueBannerKind kind) const {
    for (size_t i = 0; i < banners_.size(); ++i)
        if (banners_[i] && kinds_[i] == kind) return static_cast<int>(i);
    return -1;
}

// Needs a valid index and stopped tweens, as the layout at the end snaps the banners into place.
// Without destroy only the list entry goes and the object is left alone.
void ContinueBannerArea::RemoveAt(int i, bool destroy) {
    const auto at = static_cast<size_t>(i);
    if (destroy)
        if (RectTransform* rect = banners_[at].Get()) platform::Object::Destroy(&rect->gameObject());
    banners_.erase(banners_.begin() + i);
    kinds_.erase(kinds_.begin() + i);
    // With 3 banners at index 2, removing the last leaves 2 and the index falls to 1; an empty
    // list gives 0.
    if (currentIndex_ >= BannerCount()) currentIndex_ = banners_.empty() ? 0 : BannerCount() - 1;
    ArrangeInitial();
}

void ContinueBannerArea::AfterRemoval() {
    if (IndicatorHolder* dots = indicatorHolder.Get()) dots->Init2(BannerCount());
}

void ContinueBannerArea::RemoveSpecialDeal() {
    if (banners_.empty()) return;
    KillAllBannerTweens();
    const int i = FindBanner(ContinueBannerKind::SpecialDeal);
    if (i < 0) return;
    RemoveAt(i, true);
    AfterRemoval();
}

void ContinueBannerArea::RemoveHardLevelKitOffer() {
    if (banners_.empty()) return;
    KillAllBannerTweens();
    // A finger still resting on the removed banner must not go on dragging the one that takes its
    // place.
    autoMovePaused_ = pointerDown_ = isDragging_ = false;
    const int i = FindBanner(ContinueBannerKind::HardLevelKit);
    if (i < 0) return;
    RemoveAt(i, true);
    AfterRemoval();
}

void ContinueBannerArea::RemoveSuperHardLevelKitOffer() {
    if (banners_.empty()) return;
    KillAllBannerTweens();
    autoMovePaused_ = pointerDown_ = isDragging_ = false;
    const int i = FindBanner(ContinueBannerKind::SuperHardLevelKit);
    if (i < 0) return;
    RemoveAt(i, true);
    AfterRemoval();
}

void ContinueBannerArea::RemoveNightmareIapBanner() {
    if (banners_.empty()) return;
    KillAllBannerTweens();
    autoMovePaused_ = pointerDown_ = isDragging_ = false;
    const int i = FindBanner(ContinueBannerKind::Nightmare);
    if (i < 0) return;
    // RemoveAt calls no release hook, so this has to happen here while the object still lives.
    ReleaseBanner(i);
    RemoveAt(i, true);
    AfterRemoval();
    // Raised last, when the lists and dots are settled, and not at all when there was no such
    // banner.
    OnNightmareIapBannerRemoved.Invoke();
}

void ContinueBannerArea::CheckRemoveMasterPass() {
    if (banners_.empty()) return;
    KillAllBannerTweens();
    int i = FindBanner(ContinueBannerKind::PassPack);
    if (i < 0) {
        // The manager destroyed its item already: the entry it left reads empty.
        for (size_t k = 0; k < banners_.size() && i < 0; ++k)
            if (!banners_[k]) i = static_cast<int>(k);
    }
    if (i < 0) return;
    // The pass banner's object is left to its manager, which may have destroyed it already.
    RemoveAt(i, false);
    // With a single banner left the next index is the current one, so there would be nothing to
    // slide to.
    if (BannerCount() > 1) MoveNext();
    AfterRemoval();
}
