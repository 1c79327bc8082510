#pragma once
// What the "Gameplay" scene needs so that fingers reach the level: the camera the model is seen
// through, the gesture hub that turns touches (and a real pointer, or a touch script, alike) into
// finger events, the tap router of the pieces, the world-button taps, and the user interface's
// hit test that keeps taps on the HUD off the model.
#include <cstdint>

namespace platform {
class Camera;
class TouchGestures;
}  // namespace platform
class RuviInputRouter;
class WorldTapInput;

class GameplayInput {
  public:
    // The physics layer of the play area's world buttons (the box unlock button, the plus of the
    // waiting row): the world taps hit colliders on objects of this layer only.
    static constexpr int32_t WorldButtonLayer = 9;
    // Where the model camera stands (looking along +z at the model at the origin).
    static constexpr float CameraDistance = 10.f;

    struct Rig {
        platform::Camera* camera = nullptr;
        platform::TouchGestures* gestures = nullptr;
        RuviInputRouter* router = nullptr;
        WorldTapInput* worldTaps = nullptr;
    };

    // Builds the scene's input objects. An existing main camera and an enabled gesture hub are
    // kept (and answered); the others are made. The layer names and the UI hit test are installed.
    static Rig Build();
    // A screen point is over the user interface when the current event system's raycast finds an
    // object on the layer "UI" there (the kit's test).
    static void InstallGuiHitTest();
    // The scene's tap router, or none.
    static RuviInputRouter* Router();
};
