/*
 * Fits an orthographic camera to the screen, on Awake when calculateFromAwake is set or whenever
 * CalculateCameraSize is called.
 */
#include "gameplay/level_data/CameraScale.h"

#include <algorithm>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/SystemInfo.h"
#include "platform/render/Camera.h"

void CameraScale::Awake() {
    currentCam = GetComponent<platform::Camera>();
    if (calculateFromAwake) CalculateCameraSize();
}

void CameraScale::CalculateCameraSize() {
    const float screenWidth = static_cast<float>(platform::Screen::width());
    const float screenHeight = static_cast<float>(platform::Screen::height());
    // Written as negated comparisons so that a height that is not a number is refused too.
    if (!(ratioDefaultVector2.y > 0.f) || !(screenHeight > 0.f) || !(screenWidth > 0.f)) {
        // A ratio of nothing would make the size infinite or not a number.
        platform::Debug::LogError("CameraScale: no ratio of design " + std::to_string(ratioDefaultVector2.x) +
                                  " x " + std::to_string(ratioDefaultVector2.y) + " to screen " +
                                  std::to_string(screenWidth) + " x " + std::to_string(screenHeight) +
                                  "; the default size stays");
        sizeCameraCurrent = sizeCameraDefault;
    } else {
        ratioDefault = ratioDefaultVector2.x / ratioDefaultVector2.y;
        ratioReal = screenWidth / screenHeight;
        // The design's 1080 / 1920 is 0.5625. A 1080 x 2400 screen has 0.45, so the size becomes
        // 10.8 * 1.25 = 13.5; a wider 0.75 screen keeps 10.8.
        sizeCameraCurrent = sizeCameraDefault * std::max(ratioDefault / ratioReal, 1.f);
        platform::Debug::Log("ratio default = " + std::to_string(ratioDefault));
        platform::Debug::Log("ratio real = " + std::to_string(ratioReal));
        platform::Debug::Log("ratio diff " + std::to_string(ratioDefault / ratioReal));
    }
    // Before Awake has found the camera, only the result fields are updated.
    if (platform::Camera* cam = currentCam.Get()) cam->SetOrthographicSize(sizeCameraCurrent);
}
