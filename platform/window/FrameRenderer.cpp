/*
 * Runs the scene and interface renderers as one frame. Init must succeed for both before a frame
 * is complete; Draw resets the state that clearing depends on, then lets each renderer draw in
 * turn. Call counts are read from the renderers.
 */
#include "platform/window/FrameRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/glcorearb.h>

#include "platform/window/SceneRenderer.h"
#include "platform/window/UiRenderer.h"

namespace platform::window {

// Defined here because unique_ptr needs the complete renderer types to destroy them.
FrameRenderer::FrameRenderer() = default;
FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::Init(const std::filesystem::path& fontFile, std::string* error) {
    std::error_code ec;
    // The error_code overload does not throw; a failed query counts as a missing font.
    if (!std::filesystem::is_regular_file(fontFile, ec)) {
        // The packaged default comes with a package; a font given by name was simply not found.
        if (error)
            *error = "the font " + fontFile.string() + " is missing" +
                     (fontFile == TANGLORY_DEFAULT_FONT ? " (install fonts-dejavu-core)" : "");
        return false;
    }
    scene_ = std::make_unique<SceneRenderer>();
    if (!scene_->Init(error)) return false;
    ui_ = std::make_unique<UiRenderer>();
    if (!ui_->Init(fontFile, error)) return false;
    return true;
}

void FrameRenderer::Draw(int width, int height) {
    glViewport(0, 0, width, height);
    // glClear obeys the scissor box and the depth mask, so values left by earlier drawing could
    // leave part of the old frame or its depth in place.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (scene_) scene_->Draw(width, height);
    if (ui_) ui_->Draw(width, height);
}

int FrameRenderer::drawCalls() const {
    return sceneDrawCalls() + uiDrawCalls();
}

int FrameRenderer::sceneDrawCalls() const {
    return scene_ ? scene_->drawCalls() : 0;
}

int FrameRenderer::uiDrawCalls() const {
    return ui_ ? ui_->drawCalls() : 0;
}

}  // namespace platform::window
