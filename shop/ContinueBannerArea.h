#pragma once
// The swipeable carousel of offer banners that the continue, buy-booster and add-box popups show
// above their panel: one banner at a time, an automatic move every 3.5 s, horizontal swipes and
// page dots underneath. Init rebuilds it from the offers that apply now, in a fixed order; after
// that it only shrinks, as banners' offers are bought or run out. Nothing here sells or grants:
// each banner's own button does that through the purchase manager.
//
// Each banner is built under the container from the template registered under its key and
// carries a ContinueBanner (its kind). An empty key, or one no template is registered under,
// leaves that banner out, as an unset template does: the fail offer and the decorated pouch are
// the carousel's own and register theirs; every other kind is a feature's entry
// (shop/ContinueBannerEntries.h), which decides whether it is offered, registers its template and
// sets the built banner up (the special deal and the Nightmare pick-your-poison pack register their
// templates; the level-kit banners' come with their feature). A kind no feature registered is never
// offered. The Nightmare entry hooks the pack's banner: its pick pauses the automatic moves until
// the popup it opened hides, and the banner leaves once the pack is over or sold out. The pass
// pack's banner is the pass manager's shop item, which the pass's entry has the manager make and
// hands to the carousel (AdoptBanner); it leaves when the manager removes it.
// Main thread only.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bus/Event.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/EventSystem.h"

namespace platform {
class GameObject;
class RectTransform;
}  // namespace platform

class IAPItemView;
class IndicatorHolder;
class MasterPassShopPackManager;

// The banners in build order.
enum class ContinueBannerKind : int32_t {
    Nightmare = 0,
    FailOffer = 1,
    HardLevelKit = 2,
    SuperHardLevelKit = 3,
    SpecialDeal = 4,
    PassPack = 5,
    DecoratedPouch = 6,
};
inline constexpr int kContinueBannerKindCount = 7;

// "nightmare", "fail_offer", "hard_level_kit", "super_hard_level_kit", "special_deal",
// "pass_pack", "decorated_pouch" (the host prints these).
const char* ContinueBannerKindName(ContinueBannerKind kind);

// What decides which banners Init builds; Read gathers the current values, tests set them.
struct ContinueBannerConditions {
    bool nightmareLevel = false;        // TempData.IsNightmareLevel
    bool nightmareIapAvailable = false; // NightmareIapService.IsAvailableNow
    int32_t playerLevel = 0;
    bool hardLevelKitActive = false;       // GameData.CheckHardLevelKitActive
    bool superHardLevelKitActive = false;  // GameData.CheckSuperHardLevelKitActive
    bool specialDealBought = false;        // RuzIRE.IsBuySpecialDeal
    bool specialDealLastChance = false;    // the player record's last-chance flag
    bool passPackEnabled = false;          // the pass pack's entry: MasterPassShopPackManager.IsEnableItem

    static ContinueBannerConditions Read();
};

// Marks a carousel banner with its kind.
class ContinueBanner : public platform::Behaviour {
  public:
    ContinueBannerKind kind = ContinueBannerKind::FailOffer;
};

class ContinueBannerArea : public platform::Behaviour {
  public:
    static constexpr float AutoMoveDelay = 3.5f;
    static constexpr float SlideOutDuration = 0.2f;
    static constexpr int32_t FailOfferMinLevel = 8;
    static constexpr int32_t DecoratedPouchMinLevel = 10;

    // Raised when the Nightmare offer's banner goes away (its pack over or sold out).
    static inline platform::Event<> OnNightmareIapBannerRemoved;

    // ---- set on the template ----
    platform::Ref<platform::RectTransform> container;  // own rect when unset
    float animDuration = 0.75f;
    float animEaseOvershoot = 1.0f;
    float swipeThreshold = 200.f;
    // Template keys per banner, in build order; empty = template not set.
    // A key no template is registered under counts as unset: the banner's own feature registers
    // it (the pass pack has none: its banner is the pass manager's item).
    std::array<std::string, kContinueBannerKindCount> bannerTemplates{
        "NightmareIapBanner", "FailOffer", "HardLevelKitOffer", "SuperHardLevelKitOffer",
        "SpecialDeal",        "",          "DecoratedPouchOffer"};
    platform::Ref<MasterPassShopPackManager> masterPassShopPackManager;
    platform::Ref<IndicatorHolder> indicatorHolder;

    // The conditions Init reads; unset → ContinueBannerConditions::Read(). For tests and the host.
    void SetConditionsOverride(const ContinueBannerConditions& c) {
        override_ = c;
        hasOverride_ = true;
    }
    void ClearConditionsOverride() { hasOverride_ = false; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Rebuilds the carousel; answers whether at least one banner shows.
    bool Init();
    bool HasBanner() const { return !banners_.empty(); }

    // The banners offered now, in carousel order (what the host prints after a loss).
    std::vector<ContinueBannerKind> OfferedBanners() const;
    int32_t BannerCount() const { return static_cast<int32_t>(banners_.size()); }
    const std::vector<platform::Ref<platform::RectTransform>>& Banners() const { return banners_; }
    int32_t CurrentIndex() const { return currentIndex_; }
    bool IsAnimating() const { return isAnimating_; }
    bool IsDragging() const { return isDragging_; }
    bool IsPointerDown() const { return pointerDown_; }
    bool IsAutoMovePaused() const { return autoMovePaused_; }
    float AutoMoveTimer() const { return autoMoveTimer_; }
    platform::Vector2 OffLeft() const { return offLeft_; }
    platform::Vector2 OffRight() const { return offRight_; }
    platform::Vector2 Center() const { return center_; }

    // A banner's own purchase stops automatic moves until its close or failure.
    void PauseAutoMove() { autoMovePaused_ = true; }
    void ResumeAutoMove() { autoMovePaused_ = false; }

    // The banners of bought or ended offers leave the carousel.
    void RemoveSpecialDeal();
    void RemoveHardLevelKitOffer();
    void RemoveSuperHardLevelKitOffer();
    void RemoveNightmareIapBanner();
    // The pass manager removes its item (it destroys it itself).
    void CheckRemoveMasterPass();
    // A banner another owner made (under the container) joins the carousel as its last banner,
    // during Init's offers (an offer without a template of its own). False for a non-interface object.
    bool AdoptBanner(platform::GameObject& object, ContinueBannerKind kind);

    void MoveNext();
    void MovePrev();
    int32_t GetNextIndex() const;
    int32_t GetPrevIndex() const;
    void HandleDragRelease(platform::Vector2 dragDelta);
    bool IsScreenPointInsideContainer(platform::Vector2 screenPoint) const;
    bool IsPointerBlockedByOtherUI(platform::Vector2 screenPoint);
    void UpdatePositions();
    void ArrangeInitial();
    void KillAllBannerTweens();

  private:
    platform::GameObject* BuildBanner(ContinueBannerKind kind);
    void DestroyAllBanners();
    int FindBanner(ContinueBannerKind kind) const;
    // Takes entry i out; destroys it unless the caller says another owner did.
    void RemoveAt(int i, bool destroy);
    void AfterRemoval();
    void HandleTouches();
    // Banner i's entry undoes its hooks (the carousel lets it go).
    void ReleaseBanner(int i);
    void ReleaseAllBanners();

    std::vector<platform::Ref<platform::RectTransform>> banners_;
    std::vector<ContinueBannerKind> kinds_;
    int32_t currentIndex_ = 0;
    platform::Vector2 offLeft_{0.f, 0.f};
    platform::Vector2 offRight_{0.f, 0.f};
    platform::Vector2 center_{0.f, 0.f};
    bool isAnimating_ = false;
    bool pointerDown_ = false;
    bool isDragging_ = false;
    platform::Vector2 pointerStartPos_{0.f, 0.f};
    platform::Vector2 dragDelta_{0.f, 0.f};
    float autoMoveTimer_ = 0.f;
    bool autoMovePaused_ = false;
    std::vector<platform::RaycastResult> raycastResultsCache_;
    ContinueBannerConditions override_;
    bool hasOverride_ = false;
};
