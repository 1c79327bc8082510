#pragma once
// The box row of the play scene. Only what the piece index asks of it exists so far: the boxes
// themselves (spawning, filling, closing, the colour choice of each new box) come with the box row's
// own work, so today no box is ever open.
#include <cstdint>

#include "gameplay/model/RuviColor.h"
#include "platform/engine/GameObject.h"

class BoxManager : public platform::Behaviour {
  public:
    // The box row of the running level; none outside the "Gameplay" scene.
    static BoxManager* Instance() { return instance_.Get(); }

    // The empty slots of the open boxes of the colour. No box is open before the boxes come, so 0.
    int32_t CountMissingSlots(RuviColor color) const;

    void Awake() override;
    void OnDestroy() override;

  private:
    static inline platform::Ref<BoxManager> instance_;
};
