/*
 * Measures a world-space area in pixels, renders the camera into a picture of that size and builds
 * the path for saving it. Start looks up the camera that both measuring and capturing use, so a
 * capture before Start finds none unless mainCamera was assigned by hand. ScreenshotName is
 * independent of the rest and only composes text: it neither creates the folder nor writes a file.
 */
#include "ui_kit/kit/KitScreenshot.h"

#include <filesystem>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/time/DateTime.h"

namespace {

// Both separators are refused whatever the platform, and ".." even inside a longer text such as
// "a..b". A zero character is refused as well, since it would cut the path short where it is read
// as a C string.
bool SafeNamePart(const std::string& text) {
    return text.find('/') == std::string::npos && text.find('\\') == std::string::npos &&
           text.find("..") == std::string::npos && text.find('\0') == std::string::npos;
}

}  // namespace

void KitScreenshot::Start() {
    mainCamera = platform::Camera::main();
}

platform::Vector2 KitScreenshot::ConvertWorldToPixelSize(platform::Vector2 worldSize) const {
    const platform::Camera* camera = mainCamera.Get();
    if (!camera) {
        platform::Debug::LogError("KitScreenshot: no camera to measure with");
        return {0, 0};
    }
    const platform::Vector3 a = camera->WorldToScreenPoint({0, 0, 0});
    // The second point lies right of and below the origin, and screen y grows upwards, hence a.y -
    // b.y below. With the origin at (400, 300) and this point at (500, 250) the size is (100, 50).
    const platform::Vector3 b = camera->WorldToScreenPoint({worldSize.x, -worldSize.y, 0});
    return {b.x - a.x, a.y - b.y};
}

platform::Texture2D* KitScreenshot::Capture() {
    const platform::Vector2 pixels = ConvertWorldToPixelSize(size);
    return Capture(platform::Rect{0, 0, pixels.x, pixels.y});
}

platform::Texture2D* KitScreenshot::Capture(platform::Rect rect) {
    platform::Camera* camera = mainCamera.Get();
    // The cast drops the fraction: 100.9 becomes 100, and 0.9 becomes 0 and is refused below.
    const int width = static_cast<int>(rect.width);
    const int height = static_cast<int>(rect.height);
    if (!camera || width < 1 || height < 1) {
        platform::Debug::LogError("KitScreenshot: nothing to capture (" +
                                  std::string(camera ? "size below one pixel" : "no camera") + ")");
        return nullptr;
    }
    platform::RenderTexture* target = platform::RenderTexture::Create(width, height, 24);
    camera->SetTargetTexture(target);
    platform::Texture2D* picture = platform::Texture2D::Create(width, height, platform::TextureFormat::RGB24, false);
    screenShot = picture;
    camera->Render();
    // ReadPixels is given no source: it reads the active render texture, so the target has to be
    // active by then and already rendered.
    platform::RenderTexture::SetActive(target);
    // Uses the whole-number size, not the rectangle's own, so the area read matches the picture
    // exactly.
    picture->ReadPixels(platform::Rect{rect.x, rect.y, static_cast<float>(width), static_cast<float>(height)}, 0, 0);
    picture->Apply();
    camera->SetTargetTexture(nullptr);
    platform::RenderTexture::SetActive(nullptr);
    platform::Object::Destroy(target);
    return picture;
}

std::string KitScreenshot::ScreenshotName(const std::string& platformName, const std::string& width,
                                          const std::string& height) {
    if (!SafeNamePart(platformName) || !SafeNamePart(width) || !SafeNamePart(height)) {
        platform::Debug::LogError("KitScreenshot: refused a screenshot name with a path separator or \"..\"");
        return "";
    }
    const std::string file = "_" + platformName + "screen_" + width + "x" + height + "_" +
                             platform::DateTime::Now().ToString("yyyy-MM-dd_HH-mm-ss") + ".png";
    // The ".." is resolved in the text alone, without touching the disk: "/data/app/files" leads
    // to "/data/app/screenshots".
    const std::filesystem::path folder =
        (platform::Application::persistentDataPath() / "..").lexically_normal() / "screenshots";
    return (folder / file).string();
}
