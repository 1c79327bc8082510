#pragma once
// The two simple banners of the continue-screen carousel, and the page dots under it.
// FailOffer: the fail offer's pack (catalogue FailOffer0), its discount look until bought once.
// DecoratedPouchOffer: the beginner bundle (catalogue BeginnerBundle).
// Their buy buttons are the item views' store buttons: the purchase manager grants and presents.
// Main thread only.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

#include "platform/bus/Event.h"
#include "platform/engine/Routine.h"

namespace platform {
class GameObject;
class Image;
class RectTransform;
class ScrollSnap;
}  // namespace platform
class IAPItemView;

class FailOffer : public platform::Behaviour {
  public:
    static constexpr const char* TemplateName = "FailOffer";
    static constexpr const char* PackNotBought = "failoffer0";
    static constexpr const char* PackBought = "failoffer1";
    static void RegisterTemplate();

    platform::Ref<IAPItemView> failOfferIAPItemView;
    platform::Ref<platform::GameObject> objDiscountGroup;
    platform::Ref<platform::GameObject> objNoDiscountGroup;
    platform::Ref<platform::GameObject> objTagYellow;

    void Awake() override;
    void Init();
    void RefreshUI();
    void ResetData() { _isBought = false; }
    bool IsBought() const { return _isBought; }

  private:
    bool _isBought = false;
};

class DecoratedPouchOffer : public platform::Behaviour {
  public:
    static constexpr const char* TemplateName = "DecoratedPouchOffer";
    static constexpr const char* PackName = "bundle1";
    static void RegisterTemplate();

    platform::Ref<IAPItemView> failOfferIAPItemView;

    void Awake() override;
    void Init();
    void ResetData() {}
    void RefreshUI() {}
};

// Page dots: one per page, the current one highlighted; hidden with fewer than two.
class IndicatorHolder : public platform::Behaviour {
  public:
    static constexpr float NormalAlpha = 0.7058824f;  // 180/255
    static constexpr float HighlightAlpha = 1.0f;

    platform::Color normalColor = platform::Color::white();
    platform::Color highlightColor = platform::Color::white();

    void Init(int32_t count);
    // As Init, keeping the highlighted index.
    void Init2(int32_t count);
    void ResetData();
    void RefreshUI();
    void ChooseHighlightEllipse(int32_t index);
    // An index past the dots highlights the first.
    void ChooseHighlightEllipse2(int32_t index);

    int32_t EllipseNumber() const { return _ellipseNumber; }
    int32_t HighlightIndex() const { return _currentHighlightIndex; }
    const std::vector<platform::Ref<platform::Image>>& Ellipses() const { return _listEllipse; }
    void OnDestroy() override;

  private:
    platform::Image* TakeDot();

    std::vector<platform::Ref<platform::Image>> _listEllipse;
    // Dots handed back, kept inactive for the next Init.
    std::vector<platform::Ref<platform::Image>> pool_;
    int32_t _ellipseNumber = 0;
    int32_t _currentHighlightIndex = 0;
};

// The page dots of a paged scroll-snap list: follows the selected panel, and on a refresh
// rebuilds the dots for the pages shown, sizing the row for a scrolling list or a single page.
class IndicatorChanged : public platform::Behaviour {
  public:
    float heightOfRowDisableScroll = 750.f;
    float heightOfRowEnableScroll = 850.f;
    platform::Ref<platform::RectTransform> rectRow;
    platform::Ref<platform::ScrollSnap> scrollSnap;
    platform::Ref<IndicatorHolder> holder;
    platform::Ref<platform::GameObject> itemContainer;
    platform::Event<> OnChangeIndicator;
    platform::Event<> OnEnableIndicator;
    platform::Event<> OnDisnableIndicator;

    void Awake() override;
    void OnDestroy() override;
    // At once while this object is inactive, else one frame later (the pages settle first).
    void RefreshUI();
    void DoRefresh();
    int32_t PrevCount() const { return prevCount; }

  private:
    platform::Routine RefreshNextFrame();

    int32_t prevCount = 0;
    platform::Ref<platform::ScrollSnap> subscribed_;
    platform::Delegate<int> panelSelected_{[this](int index) {
        if (IndicatorHolder* dots = holder.Get()) dots->ChooseHighlightEllipse2(index);
    }};
};
