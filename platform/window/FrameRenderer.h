#pragma once
// One frame of the window: clear, the scene (meshes, lines, sprites from Camera::main()), then
// the screen-space canvases over it.
#include <filesystem>
#include <memory>
#include <string>

namespace platform::window {

class SceneRenderer;
class UiRenderer;

class FrameRenderer {
  public:
    FrameRenderer();
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Makes both renderers' GL objects (a GL context must be current) and opens the font; false
    // (and *error says why in one line) when either cannot start.
    bool Init(const std::filesystem::path& fontFile, std::string* error);
    // Draws one frame of that size into the bound framebuffer.
    void Draw(int width, int height);
    // Draw calls of the last frame, scene and interface together, and each apart.
    int drawCalls() const;
    int sceneDrawCalls() const;
    int uiDrawCalls() const;
    // The two renderers, for what each reports of the last frame (null before Init).
    SceneRenderer* scene() const { return scene_.get(); }
    UiRenderer* ui() const { return ui_.get(); }

  private:
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<UiRenderer> ui_;
};

}  // namespace platform::window
