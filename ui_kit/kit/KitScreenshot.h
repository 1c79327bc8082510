#pragma once
// Renders the main camera into a texture: a render texture of the capture's size becomes the
// camera's target for one render, its pixels are read into a new RGB texture (`screenShot`), and
// the camera and the active render texture are put back to none before the render texture is
// destroyed.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
class Texture2D;
}  // namespace platform

class KitScreenshot : public platform::Behaviour {
  public:
    // The captured area in world units, from the world origin to the right and down.
    platform::Vector2 size{0, 0};
    platform::Ref<platform::Texture2D> screenShot;
    platform::Ref<platform::Camera> mainCamera;

    void Start() override;

    // The screen size in pixels of a world-space width and height seen through mainCamera.
    platform::Vector2 ConvertWorldToPixelSize(platform::Vector2 worldSize) const;
    // The rectangle at (0, 0) of ConvertWorldToPixelSize(size).
    platform::Texture2D* Capture();
    // A capture without a camera or with a size below one pixel is a caller error: it is logged
    // and gives none.
    platform::Texture2D* Capture(platform::Rect rect);

    // The file a capture is saved to: "screenshots" beside the persistent data folder, named
    // "_<platform>screen_<width>x<height>_<local time yyyy-MM-dd_HH-mm-ss>.png". A text that
    // carries a path separator or ".." would place the file elsewhere: it is logged and refused
    // with "".
    static std::string ScreenshotName(const std::string& platform, const std::string& width,
                                      const std::string& height);
};
