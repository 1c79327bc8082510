#pragma once
// The small widgets of the Swamp Quest screens: a tap relay for objects that are not buttons, an
// invisible tap area (the main screen lays one over each leaf) and the ticking of a counting number
// with its closing "ting". Main thread only.
#include <climits>
#include <functional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"

// Hands a pointer click on its object to whoever set the actions: OnClick first, then OnClickData
// with the pointer event (each when set).
class SwampQuestClickRelay : public platform::Behaviour, public platform::IPointerClickHandler {
  public:
    std::function<void()> OnClick;
    std::function<void(platform::PointerEventData&)> OnClickData;

    void OnPointerClick(platform::PointerEventData& eventData) override;
};

// A graphic that catches taps over its rectangle and draws nothing. The window backend paints a
// plain graphic as its colour's rectangle, so the area keeps its colour's alpha at 0 whatever
// colour it is given: there is nothing of it to draw.
class SwampQuestHitArea : public platform::Graphic {
  public:
    SwampQuestHitArea();
    void SetColor(platform::Color color) override;
};

// The tick of a number counting up or down and the "ting" when it stops. Only one tick sound plays
// at a time across every counter (they share one busy-until on unscaled time), a value ticks once,
// and a counter that was not begun (or was ended or stopped) is silent. The ting may come after a
// delay of unscaled time; beginning or ending again first cancels a pending one.
class SwampQuestCountSound {
  public:
    static constexpr int NoValue = INT_MIN;

    SwampQuestCountSound() = default;
    SwampQuestCountSound(const SwampQuestCountSound&) = delete;
    SwampQuestCountSound& operator=(const SwampQuestCountSound&) = delete;
    // A ting still pending when its counter goes would ring after the screen closed.
    ~SwampQuestCountSound() { KillTing(); }

    void Begin(int start);
    void Tick(int value);
    void End(float tingDelay);
    void Stop();
    void KillTing();
    static void PlayTing();

    bool HasPendingTing() const { return _ting.IsActive(); }
    // Forgets the shared busy-until: each engine's unscaled clock starts again at 0 (tests).
    static void ResetForTests() { _countBusyUntil = 0.f; }

  private:
    static inline float _countBusyUntil = 0.f;
    int _last = NoValue;
    platform::Tween _ting;
};
