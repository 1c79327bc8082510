#pragma once
// The double-token badge of the pick-your-poison pack on the home Play button: shown with the time
// left while the pack's double-token boost runs, on the Nightmare event's clock. The boost is not
// tied to the sale window or the Nightmare event, so the badge shows whenever a boost runs, and
// hides within a second of its end. The Play button refreshes it when it sets its face; the badge
// also follows every granted purchase. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Text;
}  // namespace platform

class NightmareIapDoubleTokenBadge : public platform::Behaviour {
  public:
    static constexpr float TickInterval = 1.f;

    // Builds a badge under the parent (its art a child, so the component keeps ticking while the
    // art hides); the Play button's template places it.
    static NightmareIapDoubleTokenBadge* BuildUnder(platform::GameObject& parent);

    // The badge art, shown exactly while the boost runs. A child of the badge's object: hiding the
    // component's own object would stop its ticks, and with them the next showing.
    platform::Ref<platform::GameObject> root;
    platform::Ref<platform::Text> txtTimer;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Refresh();

  private:
    float _nextTick = 0.f;
    bool stateHooked_ = false;
};
