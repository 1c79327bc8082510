#include "gameplay/play_area/CameraZAdjuster.h"

#include <algorithm>

#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"

void CameraZAdjuster::Adjust() {
    const int width = platform::Screen::width();
    const int height = platform::Screen::height();
    // A screen without size has no aspect: the camera stays where the scene put it.
    if (width <= 0 || height <= 0) return;
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float factor = std::max(1.f, defaultAspect / aspect);
    platform::Vector3 position = transform().position();
    position.z = defaultZ * factor;
    transform().SetPosition(position);
}
