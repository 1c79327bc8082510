#pragma once
// Casts rays from a descending spiral around a model towards its vertical axis every frame and
// keeps the points they hit as a path over the model's surface. The editor's drawing of the path
// (blue spheres joined by lines when drawGizmos is on) is not part of the headless build.
#include <cstdint>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/physics/Physics.h"

class SpiralPathGenerator : public platform::Behaviour {
  public:
    platform::Ref<platform::Transform> targetModel;
    float spiralRadiusStart = 10.f;
    float spiralRadiusEnd = 1.f;
    float spiralHeightStart = 10.f;
    float spiralHeightEnd = 0.1f;
    float spiralTurns = 5.f;
    int32_t pointsPerTurn = 50;
    float raycastOffsetDistance = 100.f;
    int32_t hitLayer = platform::Physics::DefaultRaycastLayers;
    bool drawGizmos = true;
    std::vector<platform::Vector3> spiralPathPoints;

    // Clears the points; with a target model, round(turns * pointsPerTurn) rays (halves to even)
    // from the spiral, each keeping its hit within raycastOffsetDistance on hitLayer.
    void GenerateSpiralPath();
    const std::vector<platform::Vector3>& GetSpiralPathPoints() const { return spiralPathPoints; }

    void Update() override { GenerateSpiralPath(); }
};
