#include "platform/window/SceneRenderer.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/window/GlProgram.h"
#include "platform/window/Png.h"

namespace platform::window {

namespace {

// Queues above this are blended and sorted back to front; the rest write depth.
constexpr int kLastOpaqueQueue = 2500;
// A mesh no renderer drew for this many frames gives its buffers back.
constexpr int kMeshIdleFrames = 120;

constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uUvRect;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    vColor = iColor * aColor;
    gl_Position = uViewProjection * model * vec4(aPosition, 1.0);
}
)";

constexpr const char* kMeshFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform int uLit;
uniform int uTextured;
uniform int uOpaque;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    if (uTextured != 0) c *= texture(uTexture, vUv);
    if (uLit != 0) {
        float len = length(vNormal);
        float d = len > 0.0 ? max(dot(vNormal / len, uToLight), 0.0) : 0.0;
        c.rgb *= uAmbient + uLightColor * d;
    }
    if (uOpaque != 0) c.a = 1.0;
    fragColor = c;
}
)";

constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
uniform int uOpaque;
out vec4 fragColor;
void main() {
    fragColor = vColor;
    if (uOpaque != 0) fragColor.a = 1.0;
}
)";

// A camera's backdrop: the parts of one see-through sprite alone in a camera that has just cleared
// its colour, so what lies under them is that colour. The blend with it is done here: the pass
// reads no framebuffer back and runs neither lighting nor the mesh program's per-instance work.
constexpr const char* kBackdropVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uTransform;
uniform vec4 uUvRect;
out vec2 vUv;
void main() {
    vUv = uUvRect.xy + aUv * uUvRect.zw;
    gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

constexpr const char* kBackdropFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uClear;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = uColor * texture(uTexture, vUv);
    fragColor = vec4(mix(uClear, c.rgb, c.a), 1.0);
}
)";

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    size_t vertexCount = 0, normalCount = 0, uvCount = 0;
    // The colours uploaded: setting a mesh's colours leaves its version as it was.
    std::vector<Color> colors;
    int lastFrame = 0;
};

struct GpuTexture {
    GLuint id = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> pending;  // uploaded at the next draw, when a context is current
    bool dirty = false;
    // Per row, bottom row first: whether any texel of it shows (alpha above zero).
    std::vector<bool> shownRows;
    // A picture of the game's own is one whole image: its edges do not blend with the opposite
    // ones (a backdrop's top row would take on its bottom's colour).
    bool clampToEdge = false;
};

// A see-through sprite is drawn only over the runs of its rows where its picture shows: rows that
// are wholly clear would blend nothing, and a software rasterizer pays for every pixel of a quad
// (a full-screen backdrop whose middle is clear costs a whole frame otherwise). Each run keeps one
// clear row on either side, so what linear filtering blends at its edges is drawn as before. More
// runs than this and the sprite is drawn whole.
constexpr size_t kMostRowRuns = 8;

// The runs [first, last) of shown rows of [begin, end), widened by one row each side.
std::vector<std::pair<int, int>> ShownRowRuns(const std::vector<bool>& shown, int begin, int end) {
    std::vector<std::pair<int, int>> runs;
    for (int y = begin; y < end;) {
        if (!shown[static_cast<size_t>(y)]) {
            ++y;
            continue;
        }
        int last = y;
        while (last < end && shown[static_cast<size_t>(last)]) ++last;
        const int from = std::max(begin, y - 1), to = std::min(end, last + 1);
        if (!runs.empty() && from <= runs.back().second)
            runs.back().second = to;
        else
            runs.emplace_back(from, to);
        y = last;
    }
    return runs;
}

enum class Cull { None, Back, BackMirrored };

// One thing to draw: a mesh instance (mesh renderers and sprites) or a line strip.
struct Item {
    int queue = 2000;
    bool transparent = false;
    float depth = 0;  // along the camera's forward, for back-to-front order
    int pass = 0;     // the material slot: a renderer's later slots draw over its earlier ones
    bool line = false;
    // Meshes and sprites.
    GpuMesh* mesh = nullptr;
    GLuint texture = 0;
    Vector4 uvRect{0, 0, 1, 1};
    bool lit = false;
    Cull cull = Cull::Back;
    Matrix4x4 model{1.f};
    Color color = Color::white();
    int32_t spriteId = 0;  // the sprite renderer's instance id, for a sprite's parts
    // Lines: a range of the frame's line vertices, a triangle strip.
    GLint firstVertex = 0;
    GLsizei vertexCount = 0;

    // Items drawable in one instanced call.
    bool Batches(const Item& o) const {
        return !line && !o.line && mesh == o.mesh && texture == o.texture && uvRect == o.uvRect &&
               lit == o.lit && cull == o.cull && transparent == o.transparent && queue == o.queue;
    }
};

struct LineVertex {
    float x, y, z, r, g, b, a;
};

bool IsLit(const Material* material) {
    if (!material || !material->shader()) return false;
    const std::string& name = material->shader()->name();
    for (std::string_view flat : {"Unlit/", "Sprites/", "UI/", "Hidden/"})
        if (std::string_view(name).starts_with(flat)) return false;
    return true;
}

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The slot's resolved main colour; a shader without one (an unlit texture) tints white.
Color MainColor(const Renderer& r, const Material* material, int slot = 0) {
    const int id = Material::ColorId();
    Color c = r.ResolveColor(id, slot);
    if (material && material->shader() && material->shader()->name() == "Hidden/InternalErrorShader")
        return {1, 0, 1, 1};
    if (material && !material->HasProperty(id) && c.r == 0 && c.g == 0 && c.b == 0 && c.a == 0)
        return Color::white();
    return c;
}

// Area-weighted vertex normals, for meshes that come without theirs.
std::vector<Vector3> ComputeNormals(const std::vector<Vector3>& v, const std::vector<int32_t>& tri) {
    std::vector<Vector3> n(v.size(), Vector3(0));
    for (size_t i = 0; i + 2 < tri.size(); i += 3) {
        const auto a = static_cast<size_t>(tri[i]), b = static_cast<size_t>(tri[i + 1]),
                   c = static_cast<size_t>(tri[i + 2]);
        Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        n[a] += face;
        n[b] += face;
        n[c] += face;
    }
    for (auto& x : n) {
        float len = glm::length(x);
        x = len > 0 ? x / len : Vector3(0, 1, 0);
    }
    return n;
}

}  // namespace

struct SceneRenderer::State {
    bool ready = false;
    GLuint meshProgram = 0, lineProgram = 0;
    GLint uMeshViewProjection = -1, uUvRect = -1, uLit = -1, uTextured = -1, uMeshOpaque = -1, uTexture = -1,
          uToLight = -1, uLightColor = -1, uAmbient = -1;
    GLint uLineViewProjection = -1, uLineOpaque = -1;
    GLuint backdropProgram = 0;
    GLint uBackdropTransform = -1, uBackdropUvRect = -1, uBackdropColor = -1, uBackdropClear = -1,
          uBackdropTexture = -1;
    GLuint instanceBuffer = 0;
    GLuint lineVao = 0, lineBuffer = 0;
    std::unordered_map<int32_t, GpuMesh> meshes;  // by the engine mesh's instance id
    GpuMesh quad;                                 // the sprite quad
    std::unordered_map<std::string, GpuTexture> textures;
    std::unordered_set<std::string> noPicture;  // names looked for in the resource folder, not there
    int frame = 0;

    Vector3 lightDirection = glm::normalize(Vector3(0.3f, -1.f, 0.5f));
    Color lightColor{0.6f, 0.6f, 0.6f, 1.f};
    Color ambient{0.45f, 0.45f, 0.45f, 1.f};

    std::vector<Item> items;
    // The rectangle whose depth was last cleared, while nothing has drawn into the depth buffer
    // since; all zeros once something may have.
    std::array<GLint, 4> clearDepth{};
    std::vector<float> instanceData;
    std::vector<LineVertex> lineVertices;
    std::vector<Vector3> linePoints;  // one line's points in the world, reused

    ~State() {
        for (auto& [id, m] : meshes) Release(m);
        Release(quad);
        for (auto& [name, t] : textures)
            if (t.id) glDeleteTextures(1, &t.id);
        if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
        if (lineBuffer) glDeleteBuffers(1, &lineBuffer);
        if (lineVao) glDeleteVertexArrays(1, &lineVao);
        if (meshProgram) glDeleteProgram(meshProgram);
        if (backdropProgram) glDeleteProgram(backdropProgram);
        if (lineProgram) glDeleteProgram(lineProgram);
    }

    static void Release(GpuMesh& m) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ebo) glDeleteBuffers(1, &m.ebo);
        m = {};
    }

    void Upload(GpuMesh& gpu, const std::vector<Vector3>& vertices, const std::vector<Vector3>& normals,
                const std::vector<Vector2>& uv, const std::vector<Color>& colors,
                const std::vector<int32_t>& triangles) {
        if (!gpu.vao) {
            glGenVertexArrays(1, &gpu.vao);
            glGenBuffers(1, &gpu.vbo);
            glGenBuffers(1, &gpu.ebo);
            glBindVertexArray(gpu.vao);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
            constexpr GLsizei stride = 12 * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(8);
            glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(8 * sizeof(float)));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
            // The per-instance model matrix and colour, from the shared instance buffer.
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            for (GLuint a = 3; a <= 7; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
        }
        const std::vector<Vector3> computed =
            normals.size() == vertices.size() ? std::vector<Vector3>{} : ComputeNormals(vertices, triangles);
        const std::vector<Vector3>& n = computed.empty() ? normals : computed;
        std::vector<float> data;
        data.reserve(vertices.size() * 12);
        // Vertex colours tint the material's colour; a mesh without one for every vertex is white.
        const bool colored = colors.size() == vertices.size();
        for (size_t i = 0; i < vertices.size(); ++i) {
            Vector2 t = i < uv.size() && uv.size() == vertices.size() ? uv[i] : Vector2(0);
            const Color c = colored ? colors[i] : Color::white();
            data.insert(data.end(), {vertices[i].x, vertices[i].y, vertices[i].z, n[i].x, n[i].y, n[i].z, t.x,
                                     t.y, c.r, c.g, c.b, c.a});
        }
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(triangles.size() * sizeof(int32_t)),
                     triangles.data(), GL_STATIC_DRAW);
        gpu.indexCount = static_cast<GLsizei>(triangles.size());
        gpu.vertexCount = vertices.size();
        gpu.normalCount = normals.size();
        gpu.uvCount = uv.size();
        gpu.colors = colors;
    }

    // The buffers of an engine mesh, brought up to date with it.
    GpuMesh* MeshFor(const Mesh& mesh) {
        GpuMesh& gpu = meshes[mesh.GetInstanceID()];
        gpu.lastFrame = frame;
        // Normals, texture coordinates and colours do not move the mesh's version; the counts
        // tell a rebuilt mesh apart, and colours (rare) are compared whole.
        if (!gpu.vao || gpu.version != mesh.version() || gpu.vertexCount != mesh.vertices().size() ||
            gpu.normalCount != mesh.normals().size() || gpu.uvCount != mesh.uv().size() ||
            gpu.colors != mesh.colors()) {
            Upload(gpu, mesh.vertices(), mesh.normals(), mesh.uv(), mesh.colors(), mesh.triangles());
            gpu.version = mesh.version();
        }
        return gpu.indexCount > 0 ? &gpu : nullptr;
    }

    GLuint TextureFor(const std::string& name) {
        if (name.empty()) return 0;
        auto it = textures.find(name);
        if (it == textures.end()) return 0;
        GpuTexture& t = it->second;
        if (t.dirty) {
            if (!t.id) glGenTextures(1, &t.id);
            glBindTexture(GL_TEXTURE_2D, t.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.pending.data());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            const GLint wrap = t.clampToEdge ? GL_CLAMP_TO_EDGE : GL_REPEAT;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            t.pending.clear();
            t.pending.shrink_to_fit();
            t.dirty = false;
        }
        return t.id;
    }

    static void Store(GpuTexture& t, int width, int height, const std::vector<uint8_t>& rgba) {
        t.width = width;
        t.height = height;
        // GL's first row is the bottom one, so texture coordinate v = 0 is the image's last row.
        t.pending.resize(rgba.size());
        t.shownRows.assign(static_cast<size_t>(height), false);
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y) {
            const auto from = rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height - 1 - y) * row);
            std::copy_n(from, row, t.pending.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
            for (size_t x = 3; x < row; x += 4)
                if (from[static_cast<std::ptrdiff_t>(x)] != 0) {
                    t.shownRows[static_cast<size_t>(y)] = true;
                    break;
                }
        }
        t.dirty = true;
    }

    // The pixels of a texture name: those handed over, else the game's own picture of that name
    // (Textures/<name>.png in the resource folder), read the first time the name is drawn. A name
    // without a picture is looked for once and then draws flat, as before; a name that could
    // climb out of the folder is never looked for.
    GpuTexture* Find(const std::string& name) {
        if (name.empty()) return nullptr;
        if (auto it = textures.find(name); it != textures.end()) return &it->second;
        if (noPicture.contains(name)) return nullptr;
        noPicture.insert(name);
        const std::filesystem::path root = Resources::Root();
        if (root.empty() || std::filesystem::path(name).is_absolute() || name.find("..") != std::string::npos ||
            name.find('\\') != std::string::npos)
            return nullptr;
        const std::filesystem::path file = root / "Textures" / (name + ".png");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
        std::string error;
        if (!ReadPng(file, &width, &height, &rgba, &error)) {
            Debug::LogError("scene renderer: texture \"" + name + "\" draws flat: " + error);
            return nullptr;
        }
        noPicture.erase(name);
        GpuTexture& t = textures[name];
        Store(t, width, height, rgba);
        t.clampToEdge = true;
        return &t;
    }

    void EvictIdleMeshes() {
        for (auto it = meshes.begin(); it != meshes.end();) {
            if (frame - it->second.lastFrame > kMeshIdleFrames) {
                Release(it->second);
                it = meshes.erase(it);
            } else {
                ++it;
            }
        }
    }
};

SceneRenderer::SceneRenderer() : state_(std::make_unique<State>()) {}
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::Init(std::string* error) {
    State& s = *state_;
    if (s.ready) return true;
    if (!glGetString(GL_VERSION)) {
        if (error) *error = "scene renderer: no current OpenGL context";
        return false;
    }
    s.meshProgram = LinkProgram(kMeshVertex, kMeshFragment, "scene renderer", error);
    if (!s.meshProgram) return false;
    s.lineProgram = LinkProgram(kLineVertex, kLineFragment, "scene renderer", error);
    if (!s.lineProgram) return false;
    s.uMeshViewProjection = glGetUniformLocation(s.meshProgram, "uViewProjection");
    s.uUvRect = glGetUniformLocation(s.meshProgram, "uUvRect");
    s.uLit = glGetUniformLocation(s.meshProgram, "uLit");
    s.uTextured = glGetUniformLocation(s.meshProgram, "uTextured");
    s.uMeshOpaque = glGetUniformLocation(s.meshProgram, "uOpaque");
    s.uTexture = glGetUniformLocation(s.meshProgram, "uTexture");
    s.uToLight = glGetUniformLocation(s.meshProgram, "uToLight");
    s.uLightColor = glGetUniformLocation(s.meshProgram, "uLightColor");
    s.uAmbient = glGetUniformLocation(s.meshProgram, "uAmbient");
    s.uLineViewProjection = glGetUniformLocation(s.lineProgram, "uViewProjection");
    s.uLineOpaque = glGetUniformLocation(s.lineProgram, "uOpaque");
    s.backdropProgram = LinkProgram(kBackdropVertex, kBackdropFragment, "scene renderer", error);
    if (!s.backdropProgram) return false;
    s.uBackdropTransform = glGetUniformLocation(s.backdropProgram, "uTransform");
    s.uBackdropUvRect = glGetUniformLocation(s.backdropProgram, "uUvRect");
    s.uBackdropColor = glGetUniformLocation(s.backdropProgram, "uColor");
    s.uBackdropClear = glGetUniformLocation(s.backdropProgram, "uClear");
    s.uBackdropTexture = glGetUniformLocation(s.backdropProgram, "uTexture");

    glGenBuffers(1, &s.instanceBuffer);
    glGenVertexArrays(1, &s.lineVao);
    glGenBuffers(1, &s.lineBuffer);
    glBindVertexArray(s.lineVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.lineBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<void*>(offsetof(LineVertex, r)));

    // The sprite quad: unit size around the origin, facing -z like the engine's quad.
    s.Upload(s.quad, {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}},
             {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}}, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}, {},
             {0, 2, 1, 2, 3, 1});
    glBindVertexArray(0);
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        if (error) *error = "scene renderer: OpenGL error " + std::to_string(e) + " while setting up";
        return false;
    }
    s.ready = true;
    return true;
}

void SceneRenderer::SetTextureImage(const std::string& name, int width, int height,
                                    std::vector<uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4u != rgba.size()) {
        Debug::LogError("scene renderer: texture \"" + name + "\" has " + std::to_string(rgba.size()) +
                        " bytes for " + std::to_string(width) + "x" + std::to_string(height) + "; ignored");
        return;
    }
    state_->noPicture.erase(name);
    GpuTexture& t = state_->textures[name];
    State::Store(t, width, height, rgba);
    t.clampToEdge = false;
}

void SceneRenderer::SetLight(Vector3 direction, Color color, Color ambient) {
    float len = glm::length(direction);
    if (len > 0) state_->lightDirection = direction / len;
    state_->lightColor = color;
    state_->ambient = ambient;
}

void SceneRenderer::Draw(int width, int height) {
    drawCalls_ = 0;
    State& s = *state_;
    if (!s.ready || width <= 0 || height <= 0) return;
    ++s.frame;
    // Every enabled camera, lowest depth first (ties in creation order), each seeing only the
    // layers of its culling mask: a scene that shows one part of its world through a camera of
    // its own (the play area's orthographic one) draws over the main camera's picture.
    std::vector<Camera*> cameras = Camera::allCameras();
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
    drawn_.clear();
    cameraIndex_ = 0;
    s.clearDepth = {};  // the frame's own clear is not this renderer's to know
    for (const Camera* camera : cameras) {
        DrawCamera(camera, width, height);
        ++cameraIndex_;
    }

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(0);
    s.EvictIdleMeshes();
}

void SceneRenderer::DrawCamera(const Camera* camera, int width, int height) {
    State& s = *state_;

    // The camera's own view: it looks along its +z with +y up; GL's view space looks along -z.
    const Transform& ct = camera->transform();
    const Vector3 cameraPosition = ct.position();
    const Quaternion cameraRotation = ct.rotation();
    const Vector3 forward = cameraRotation * Vector3(0, 0, 1);
    const Matrix4x4 view = glm::scale(Matrix4x4(1.f), Vector3(1, 1, -1)) *
                           glm::mat4_cast(glm::inverse(cameraRotation)) *
                           glm::translate(Matrix4x4(1.f), -cameraPosition);
    const float aspect = camera->aspect();
    const float nearPlane = camera->nearClipPlane(), farPlane = camera->farClipPlane();
    Matrix4x4 projection;
    if (camera->orthographic()) {
        const float h = camera->orthographicSize(), w = h * aspect;
        projection = glm::ortho(-w, w, -h, h, nearPlane, farPlane);
    } else {
        projection = glm::perspective(glm::radians(camera->fieldOfView()), aspect, nearPlane, farPlane);
    }
    const Matrix4x4 viewProjection = projection * view;

    // The camera's rectangle of this framebuffer, as its pixelRect is of the screen.
    const Rect r = camera->rect();
    const float x0 = std::clamp(r.x, 0.f, 1.f), y0 = std::clamp(r.y, 0.f, 1.f);
    const float x1 = std::clamp(r.xMax(), 0.f, 1.f), y1 = std::clamp(r.yMax(), 0.f, 1.f);
    const GLint vx = static_cast<GLint>(std::lround(x0 * static_cast<float>(width)));
    const GLint vy = static_cast<GLint>(std::lround(y0 * static_cast<float>(height)));
    const GLsizei vw = static_cast<GLsizei>(std::lround(x1 * static_cast<float>(width))) - vx;
    const GLsizei vh = static_cast<GLsizei>(std::lround(y1 * static_cast<float>(height))) - vy;
    if (vw <= 0 || vh <= 0) return;
    glViewport(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    glDepthMask(GL_TRUE);
    const CameraClearFlags clear = camera->clearFlags();
    const bool clearsColor = clear == CameraClearFlags::Skybox || clear == CameraClearFlags::SolidColor;
    if (clearsColor) {
        const Color bg = camera->backgroundColor();
        // Opaque, so a screenshot of the frame is not see-through where nothing was drawn.
        glClearColor(bg.r, bg.g, bg.b, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (clear == CameraClearFlags::Depth && s.clearDepth != std::array<GLint, 4>{vx, vy, vw, vh}) {
        // A depth buffer nothing has drawn into since it was cleared over this same rectangle is
        // left as it is: a second clear after drawing is a whole pass of its own for a software
        // rasterizer.
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (clear != CameraClearFlags::Nothing) s.clearDepth = {vx, vy, vw, vh};
    glDisable(GL_SCISSOR_TEST);

    // The world size of one framebuffer pixel at a point, for the thinnest line drawn.
    const Vector3 cameraRight = cameraRotation * Vector3(1, 0, 0);
    const float pixelsHigh = static_cast<float>(std::max<GLsizei>(vh, 1));
    const float perDistance = 2.f * std::tan(glm::radians(camera->fieldOfView()) * 0.5f) / pixelsHigh;
    auto PixelSizeAt = [&](const Vector3& p) {
        if (camera->orthographic()) return 2.f * camera->orthographicSize() / pixelsHigh;
        return std::max(glm::dot(p - cameraPosition, forward), 0.f) * perDistance;
    };

    const int32_t cullingMask = camera->cullingMask();
    auto visible = [&](const Renderer& renderer) {
        if (!renderer.isActiveAndEnabled() || renderer.forceRenderingOff()) return false;
        const int32_t layer = renderer.gameObject().layer();
        return layer >= 0 && layer < 32 && (cullingMask & (int32_t{1} << layer)) != 0;
    };
    auto depthOf = [&](const Renderer& renderer) {
        return glm::dot(renderer.bounds().center - cameraPosition, forward);
    };
    auto placeIn = [&](Item& item, const Material* material) {
        item.queue = material ? material->renderQueue() : 2000;
        item.transparent = item.queue > kLastOpaqueQueue;
    };

    // The report of what was drawn where (only while recording).
    auto record = [&](const Renderer& renderer, const auto& points, const Matrix4x4& toWorld) {
        Drawn d;
        d.rendererId = renderer.GetInstanceID();
        d.cameraIndex = cameraIndex_;
        bool any = false;
        for (const Vector3& point : points) {
            const Vector4 clip = viewProjection * (toWorld * Vector4(point, 1.f));
            if (!(clip.w > 0.f) && !camera->orthographic()) continue;
            const Vector3 ndc = Vector3(clip) / clip.w;
            if (ndc.z < -1.f || ndc.z > 1.f) continue;
            const float px = static_cast<float>(vx) + (ndc.x * 0.5f + 0.5f) * static_cast<float>(vw);
            const float py = static_cast<float>(vy) + (ndc.y * 0.5f + 0.5f) * static_cast<float>(vh);
            if (!any) {
                d.x0 = d.x1 = d.firstX = px;
                d.y0 = d.y1 = d.firstY = py;
                any = true;
                continue;
            }
            d.x0 = std::min(d.x0, px), d.x1 = std::max(d.x1, px);
            d.y0 = std::min(d.y0, py), d.y1 = std::max(d.y1, py);
        }
        if (any) drawn_.push_back(d);
    };

    s.items.clear();
    s.lineVertices.clear();
    for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
        if (!visible(*renderer)) continue;
        const int slots = renderer->materialCount();
        if (slots == 0 || !renderer->sharedMaterial()) continue;  // nothing says how to draw it
        auto* filter = renderer->gameObject().GetComponent<MeshFilter>();
        const Mesh* mesh = filter ? filter->sharedMesh() : nullptr;
        if (!mesh) continue;
        GpuMesh* gpu = s.MeshFor(*mesh);
        if (!gpu) continue;
        const Matrix4x4 model = renderer->transform().localToWorldMatrix();
        if (recording_) record(*renderer, mesh->vertices(), model);
        const Cull cull = glm::determinant(glm::mat3(model)) < 0 ? Cull::BackMirrored : Cull::Back;
        std::optional<float> depth;  // only transparent passes are sorted by it
        // The engine's meshes have one submesh, so each further slot is one more pass over the
        // whole mesh with its own material.
        const std::vector<Material*> materials =
            slots > 1 ? renderer->sharedMaterials() : std::vector<Material*>{};
        for (int slot = 0; slot < slots; ++slot) {
            const Material* material = slot == 0 ? renderer->sharedMaterial() : materials[size_t(slot)];
            if (!material) continue;
            Item item;
            item.mesh = gpu;
            placeIn(item, material);
            item.lit = IsLit(material);
            item.texture = s.TextureFor(renderer->ResolveTexture(Material::MainTexId(), slot));
            item.model = model;
            item.cull = cull;
            item.color = MainColor(*renderer, material, slot);
            item.pass = slot;
            if (item.transparent) {
                if (!depth) depth = depthOf(*renderer);
                item.depth = *depth;
            }
            s.items.push_back(item);
        }
    }
    for (SpriteRenderer* renderer : FindObjectsOfType<SpriteRenderer>()) {
        if (!visible(*renderer)) continue;
        const Sprite* sprite = renderer->sprite();
        if (!sprite || sprite->pixelsPerUnit() <= 0) continue;
        const Material* material = renderer->sharedMaterial();
        Item item;
        item.mesh = &s.quad;
        placeIn(item, material);
        if (!material) {
            item.queue = 3000;
            item.transparent = true;
        }
        item.lit = IsLit(material);
        item.cull = Cull::None;
        item.spriteId = renderer->GetInstanceID();
        const Bounds local = sprite->bounds();
        const Vector3 size(local.size().x, local.size().y, 1.f);
        const Vector3 flip(renderer->flipX() ? -1.f : 1.f, renderer->flipY() ? -1.f : 1.f, 1.f);
        // Flipping mirrors about the pivot, which is the object's origin.
        item.model = renderer->transform().localToWorldMatrix() * glm::scale(Matrix4x4(1.f), flip) *
                     glm::translate(Matrix4x4(1.f), local.center) * glm::scale(Matrix4x4(1.f), size);
        if (recording_) {
            static const Vector3 corners[4] = {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}};
            record(*renderer, corners, item.model);
        }
        item.color = Multiply(renderer->color(), material ? MainColor(*renderer, material) : Color::white());
        const GpuTexture* picture = s.Find(sprite->texture());
        if (picture) {
            item.texture = s.TextureFor(sprite->texture());
            const Rect sr = sprite->rect();
            const auto tw = static_cast<float>(picture->width), th = static_cast<float>(picture->height);
            item.uvRect = {sr.x / tw, sr.y / th, sr.width / tw, sr.height / th};
        }
        if (item.transparent) item.depth = depthOf(*renderer);
        // A see-through sprite on whole rows of its picture: only the runs of rows that show.
        const Rect sr = sprite->rect();
        const int rowBegin = static_cast<int>(sr.y), rowEnd = static_cast<int>(sr.y + sr.height);
        if (picture && item.transparent && rowBegin >= 0 && rowEnd <= picture->height && rowBegin < rowEnd &&
            static_cast<float>(rowBegin) == sr.y && static_cast<float>(rowEnd) == sr.y + sr.height) {
            const auto runs = ShownRowRuns(picture->shownRows, rowBegin, rowEnd);
            const bool whole = runs.size() == 1 && runs[0] == std::make_pair(rowBegin, rowEnd);
            if (!whole && runs.size() <= kMostRowRuns) {
                const auto th = static_cast<float>(picture->height);
                for (const auto& [from, to] : runs) {
                    Item part = item;
                    // The run's share of the unit quad, bottom row first as the quad's v is.
                    const float f0 = (static_cast<float>(from) - sr.y) / sr.height;
                    const float f1 = (static_cast<float>(to) - sr.y) / sr.height;
                    part.model = item.model * glm::translate(Matrix4x4(1.f), Vector3(0, (f0 + f1) * 0.5f - 0.5f, 0)) *
                                 glm::scale(Matrix4x4(1.f), Vector3(1, f1 - f0, 1));
                    part.uvRect.y = static_cast<float>(from) / th;
                    part.uvRect.w = static_cast<float>(to - from) / th;
                    s.items.push_back(part);
                }
                continue;
            }
        }
        s.items.push_back(item);
    }
    for (LineRenderer* renderer : FindObjectsOfType<LineRenderer>()) {
        if (!visible(*renderer) || renderer->positionCount() < 2) continue;
        const Material* material = renderer->sharedMaterial();
        Item item;
        item.line = true;
        placeIn(item, material);
        const Color tint = material ? MainColor(*renderer, material) : Color::white();
        const Matrix4x4 toWorld =
            renderer->useWorldSpace() ? Matrix4x4(1.f) : renderer->transform().localToWorldMatrix();
        const auto& points = renderer->positions();
        const size_t n = points.size();
        const bool loop = renderer->loop() && n > 2;
        std::vector<Vector3>& world = s.linePoints;
        world.clear();
        for (const Vector3& point : points) world.push_back(Vector3(toWorld * Vector4(point, 1.f)));
        if (recording_) record(*renderer, world, Matrix4x4(1.f));
        // A strip of two vertices a point, facing the camera across the line: the core profile
        // draws no line wider than a pixel, and ropes are as wide as their renderer says.
        item.firstVertex = static_cast<GLint>(s.lineVertices.size());
        item.vertexCount = static_cast<GLsizei>(2 * (n + (loop ? 1 : 0)));
        Vector3 lastSide = cameraRight;
        for (size_t k = 0; k < n + (loop ? 1 : 0); ++k) {
            const size_t i = k % n;
            const float t = static_cast<float>(k) / static_cast<float>(loop ? n : n - 1);
            const Color along{glm::mix(renderer->startColor().r, renderer->endColor().r, t),
                              glm::mix(renderer->startColor().g, renderer->endColor().g, t),
                              glm::mix(renderer->startColor().b, renderer->endColor().b, t),
                              glm::mix(renderer->startColor().a, renderer->endColor().a, t)};
            const Color c = Multiply(Multiply(along, renderer->colorGradient().Evaluate(t)), tint);
            // The direction along the line here: between the neighbours (around, for a loop).
            const Vector3& before = (i > 0) ? world[i - 1] : (loop ? world[n - 1] : world[i]);
            const Vector3& after = (i + 1 < n) ? world[i + 1] : (loop ? world[0] : world[i]);
            const Vector3 p = world[i];
            const Vector3 toCamera = camera->orthographic() ? -forward : cameraPosition - p;
            Vector3 side = glm::cross(after - before, toCamera);
            const float sideLength = glm::length(side);
            // Seen end on (or at a repeated point) the line keeps the last direction it had.
            side = sideLength > 1e-6f ? side / sideLength : lastSide;
            lastSide = side;
            float width =
                glm::mix(renderer->startWidth(), renderer->endWidth(), t) * renderer->widthMultiplier();
            // Never thinner than a pixel, so a thin rope still shows as the one-pixel line it was.
            width = std::max(width, PixelSizeAt(p));
            const Vector3 a = p + side * (width * 0.5f), b = p - side * (width * 0.5f);
            s.lineVertices.push_back({a.x, a.y, a.z, c.r, c.g, c.b, c.a});
            s.lineVertices.push_back({b.x, b.y, b.z, c.r, c.g, c.b, c.a});
        }
        if (item.transparent) item.depth = depthOf(*renderer);
        s.items.push_back(item);
    }

    // The camera's backdrop: nothing but the parts of one textured see-through sprite, over the
    // colour just cleared (so blending over it is known) and under nothing (so depth is unused).
    const bool backdrop = clearsColor && !s.items.empty() && std::all_of(s.items.begin(), s.items.end(), [&](const Item& i) {
        return i.mesh == &s.quad && i.transparent && !i.lit && i.texture && i.texture == s.items[0].texture &&
               i.spriteId == s.items[0].spriteId;
    });
    if (backdrop) {
        const Color bg = camera->backgroundColor();
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glUseProgram(s.backdropProgram);
        glUniform3f(s.uBackdropClear, bg.r, bg.g, bg.b);
        glUniform1i(s.uBackdropTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, s.items[0].texture);
        glBindVertexArray(s.quad.vao);
        for (const Item& item : s.items) {
            glUniformMatrix4fv(s.uBackdropTransform, 1, GL_FALSE, glm::value_ptr(viewProjection * item.model));
            glUniform4f(s.uBackdropUvRect, item.uvRect.x, item.uvRect.y, item.uvRect.z, item.uvRect.w);
            glUniform4f(s.uBackdropColor, item.color.r, item.color.g, item.color.b, item.color.a);
            glDrawElements(GL_TRIANGLES, s.quad.indexCount, GL_UNSIGNED_INT, nullptr);
            ++drawCalls_;
        }
        glEnable(GL_DEPTH_TEST);
        return;
    }

    if (!s.items.empty()) s.clearDepth = {};

    // Opaque first, by queue and then grouped so pieces sharing a mesh become one call;
    // transparent after, by queue and then farthest first. Stable, so ties keep creation order.
    std::stable_sort(s.items.begin(), s.items.end(), [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.transparent) return a.depth > b.depth;
        if (a.pass != b.pass) return a.pass < b.pass;
        if (a.line != b.line) return b.line;
        if (a.mesh != b.mesh) return std::less<const GpuMesh*>()(a.mesh, b.mesh);
        if (a.texture != b.texture) return a.texture < b.texture;
        if (a.lit != b.lit) return a.lit;
        return static_cast<int>(a.cull) < static_cast<int>(b.cull);
    });

    // Every instance of the frame in one buffer; each batch points its attributes at its run.
    s.instanceData.clear();
    for (const Item& item : s.items) {
        if (item.line) continue;
        const float* m = glm::value_ptr(item.model);
        s.instanceData.insert(s.instanceData.end(), m, m + 16);
        s.instanceData.insert(s.instanceData.end(), {item.color.r, item.color.g, item.color.b, item.color.a});
    }
    glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.instanceData.size() * sizeof(float)),
                 s.instanceData.empty() ? nullptr : s.instanceData.data(), GL_STREAM_DRAW);
    if (!s.lineVertices.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, s.lineBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(s.lineVertices.size() * sizeof(LineVertex)),
                     s.lineVertices.data(), GL_STREAM_DRAW);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const Vector3 toLight = -s.lightDirection;
    glUseProgram(s.lineProgram);
    glUniformMatrix4fv(s.uLineViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUseProgram(s.meshProgram);
    glUniformMatrix4fv(s.uMeshViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3f(s.uToLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(s.uLightColor, s.lightColor.r, s.lightColor.g, s.lightColor.b);
    glUniform3f(s.uAmbient, s.ambient.r, s.ambient.g, s.ambient.b);
    glUniform1i(s.uTexture, 0);
    glActiveTexture(GL_TEXTURE0);

    constexpr GLsizei kInstanceStride = 20 * sizeof(float);
    size_t instance = 0;
    GLuint program = s.meshProgram;
    for (size_t i = 0; i < s.items.size();) {
        const Item& item = s.items[i];
        size_t end = i + 1;
        if (!item.line)
            while (end < s.items.size() && item.Batches(s.items[end])) ++end;

        if (item.transparent) {
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
        } else {
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
        }
        if (item.line) {
            if (program != s.lineProgram) glUseProgram(program = s.lineProgram);
            glUniform1i(s.uLineOpaque, item.transparent ? 0 : 1);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(s.lineVao);
            glDrawArrays(GL_TRIANGLE_STRIP, item.firstVertex, item.vertexCount);
            ++drawCalls_;
            i = end;
            continue;
        }
        if (program != s.meshProgram) glUseProgram(program = s.meshProgram);
        glUniform1i(s.uMeshOpaque, item.transparent ? 0 : 1);
        glUniform1i(s.uLit, item.lit ? 1 : 0);
        glUniform1i(s.uTextured, item.texture ? 1 : 0);
        glUniform4f(s.uUvRect, item.uvRect.x, item.uvRect.y, item.uvRect.z, item.uvRect.w);
        glBindTexture(GL_TEXTURE_2D, item.texture);
        if (item.cull == Cull::None) {
            glDisable(GL_CULL_FACE);
        } else {
            // The engine's front faces turn clockwise once its view is mirrored into GL's; a
            // mirrored placement turns them back.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(item.cull == Cull::Back ? GL_CW : GL_CCW);
        }
        glBindVertexArray(item.mesh->vao);
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceBuffer);
        const size_t base = instance * kInstanceStride;
        for (GLuint a = 0; a < 5; ++a)
            glVertexAttribPointer(3 + a, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                  reinterpret_cast<void*>(base + a * 4 * sizeof(float)));
        const auto count = static_cast<GLsizei>(end - i);
        glDrawElementsInstanced(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr, count);
        ++drawCalls_;
        instance += end - i;
        i = end;
    }
}

}  // namespace platform::window
