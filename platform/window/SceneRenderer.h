#pragma once
// Draws the engine's 3D scene through OpenGL 3.3 core, seen by every enabled camera in depth order
// (lowest first, ties in creation order), each clearing as its clear flags say and drawing only
// the layers of its culling mask, into its own rectangle. For each camera: every active
// MeshRenderer with a MeshFilter (its mesh in its resolved main colour and alpha), LineRenderer
// polylines and SpriteRenderer quads. Opaque queues (up to 2500) go first in queue order, with
// the pieces that share a mesh, texture and lighting drawn as one instanced call; transparent
// queues follow, blended back to front by distance from the camera. Lit shaders get one
// directional light with diffuse and ambient; "Unlit/", "Sprites/" and "UI/" shaders are flat.
//
// The projection, view and viewport come from the camera itself (field of view or orthographic
// size, aspect, clip planes, rectangle), so a pixel drawn at a world point is where the camera's
// ray casts and WorldToScreenPoint put it.
//
// Textures are names without pixels in the engine: a texture draws when its image was handed over
// with SetTextureImage, or, for a sprite, when the resource folder ships Textures/<name>.png (read
// once, the first time the name is drawn; its edges clamp). A see-through sprite is drawn only over
// the runs of its picture's rows that show, so a full-screen backdrop clear in its middle costs the
// frame only its bands.
//
// What it lacks: a texture with neither draws flat in its colour;
// the engine's meshes have one submesh, so each material slot past the first is one more pass
// over the whole mesh (what a shader would do in its own passes is not known here: each pass is
// its material's colour, lit or flat). Vertex colours tint the material's colour. Lines are
// strips facing the camera, as wide in the world as the renderer's widths (at least a pixel),
// with no mitred corners or end caps. Needs a current GL 3.3 core context on the calling thread
// for Init, Draw and destruction.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace platform {
class Camera;
}

namespace platform::window {

class SceneRenderer {
  public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the programs and makes the buffers; false with the reason when the context
    // cannot (then Draw does nothing).
    bool Init(std::string* error);
    // One frame of the scene into the current framebuffer of width x height pixels: camera after
    // camera, each one's rectangle cleared as its clear flags say, then what its culling mask
    // lets through drawn. With no enabled camera nothing is drawn.
    void Draw(int width, int height);
    // GL draw calls made by the last Draw.
    int drawCalls() const { return drawCalls_; }

    // Where a renderer's geometry landed in the last Draw, for checks of what a player sees:
    // the framebuffer pixels (origin bottom left, as the engine's screen) of its points that lie
    // between the camera's clip planes, through the projection the frame used. Not clipped to
    // the viewport, so a shape running off the screen shows it. Kept only while recording is on
    // (off by default: the frame loop does not pay for it).
    struct Drawn {
        int32_t rendererId = 0;  // Renderer::GetInstanceID
        int cameraIndex = 0;     // the camera's turn in the frame, 0 first
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        // Its first point drawn: where a line starts, a mesh's first vertex (a rope's tube
        // starts at the rope's upper end).
        float firstX = 0, firstY = 0;
    };
    void SetRecording(bool on) { recording_ = on; }
    const std::vector<Drawn>& drawn() const { return drawn_; }

    // Pixels (RGBA, top row first) for a texture name used by materials and sprites. A size
    // that does not match the data is logged and ignored.
    void SetTextureImage(const std::string& name, int width, int height, std::vector<uint8_t> rgba);

    // The directional light: the direction its rays travel, its colour and the ambient term.
    void SetLight(Vector3 direction, Color color, Color ambient);

  private:
    void DrawCamera(const Camera* camera, int width, int height);

    struct State;
    std::unique_ptr<State> state_;
    int drawCalls_ = 0;
    bool recording_ = false;
    std::vector<Drawn> drawn_;
    int cameraIndex_ = 0;
};

}  // namespace platform::window
