#pragma once
// Gameplay tuning read by the puzzle core and the model-drag developer panel. The values stored in
// the asset ("Configs/GameConfig") override these defaults; keys it lacks keep them.
#include <cstdint>

#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

class GameConfig : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Configs/GameConfig";

    // Waiting-area slots.
    int32_t maxWaitingSlots = 7;
    int32_t initialSlotCount = 5;
    // Model layer n is scaled by growScale^(n-1) (times initialInnerScale inside); growth animation time.
    float growScale = 0.96f;
    float initialInnerScale = 0.8f;
    float growDuration = 0.3f;
    float autoZoomScale = 1.075f;
    // Drag rotation of the model.
    float rotationSpeed = 0.36f;
    float smoothing = 15.f;
    float dragAcceleration = 140.f;
    float dragDamping = 22.f;
    float dragSlowGain = 1.f;
    float dragFastGain = 0.35f;
    float dragFastSpeed = 1800.f;
    // After idleDelay seconds without a drag the model turns by itself (degrees per second).
    float idleDelay = 3.f;
    float autoRotateSpeed = 10.f;
    // A tapped piece dissolves over this time; a touch held longer than holdThreshold is a hold.
    float dissolveDuration = 1.f;
    float holdThreshold = 0.3f;
    // The level's intro spin: numRotate full turns over timeRotate seconds.
    int32_t numRotate = 2;
    float timeRotate = 2.25f;

    // Registers the asset type with its JSON reader (idempotent).
    static void EnsureRegistered();

    PLATFORM_RECORD_FRIEND(GameConfig, maxWaitingSlots, initialSlotCount, growScale, initialInnerScale,
                           growDuration, autoZoomScale, rotationSpeed, smoothing, dragAcceleration,
                           dragDamping, dragSlowGain, dragFastGain, dragFastSpeed, idleDelay, autoRotateSpeed,
                           dissolveDuration, holdThreshold, numRotate, timeRotate)
};
