#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Primitives.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/window/SceneRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTestSupport.h"

using namespace platform;
using platform::window::SceneRenderer;

namespace {

constexpr int kSize = 160;

using window_test::Pixel;

bool Near(Pixel a, Pixel b, int tolerance = 12) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// A hidden window with the scene renderer, over an engine whose screen matches it.
class SceneRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string error;
        win_ = window_test::OpenHiddenWindow(kSize, &error);
        if (!win_) GTEST_SKIP() << "no window can be opened: " << error;
        engine_ = std::make_unique<Engine>();
        Screen::SetSize(win_->width(), win_->height());
        renderer_ = std::make_unique<SceneRenderer>();
        ASSERT_TRUE(renderer_->Init(&error)) << error;
    }
    void TearDown() override {
        renderer_.reset();  // its GL objects go while the context is current
        engine_.reset();
        win_.reset();
    }

    Camera* MakeCamera(Vector3 position, Vector3 euler = {0, 0, 0}) {
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform().SetPosition(position);
        go->transform().SetEulerAngles(euler);
        auto* camera = go->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor({0, 0, 0, 1});
        return camera;
    }

    static Material* Flat(Color color, int queue = -1) {
        Material* m = Material::Create(Shader::Find("Unlit/Color"));
        m->SetColor(color);
        m->SetRenderQueue(queue);
        return m;
    }

    GameObject* Shape(PrimitiveType type, Vector3 position, Material* material, float scale = 1) {
        GameObject* go = CreatePrimitive(type);
        go->transform().SetPosition(position);
        go->transform().SetLocalScale(Vector3(scale));
        go->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
        return go;
    }

    void Render() {
        win_->BindFramebuffer();
        renderer_->Draw(win_->width(), win_->height());
        pixels_ = win_->ReadPixels();
    }

    // x from the left, y from the bottom, as screen points are.
    Pixel At(int x, int y) const { return window_test::PixelAt(pixels_, kSize, kSize, x, y); }
    Pixel At(Vector3 screen) const { return At(static_cast<int>(screen.x), static_cast<int>(screen.y)); }

    std::unique_ptr<window::Window> win_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<SceneRenderer> renderer_;
    std::vector<uint8_t> pixels_;
};

TEST_F(SceneRendererTest, RedCubeInTheMiddleIsLitRedOnTheCamerasBackground) {
    Camera* camera = MakeCamera({0, 0, -5});
    camera->SetBackgroundColor({0, 0, 1, 1});
    Material* red = Material::Create(Shader::Find("Standard"));
    red->SetColor({1, 0, 0, 1});
    Shape(PrimitiveType::Cube, {0, 0, 0}, red);

    Render();
    const Pixel centre = At(kSize / 2, kSize / 2);
    EXPECT_GT(centre.r, 120) << centre;
    EXPECT_LT(centre.r, 250) << "lit, not flat: " << centre;
    EXPECT_LT(centre.g, 10) << centre;
    EXPECT_LT(centre.b, 10) << centre;
    EXPECT_TRUE(Near(At(2, 2), {0, 0, 255}, 2)) << At(2, 2);
    EXPECT_EQ(renderer_->drawCalls(), 1);
}

// Whatever the camera, a piece drawn where WorldToScreenPoint puts it is the one its ray hits.
TEST_F(SceneRendererTest, DrawingLinesUpWithTheCamerasProjectionAndRayCasts) {
    struct Case {
        const char* name;
        Vector3 position, euler;
        bool orthographic;
        float fieldOfView;
    };
    const Case cases[] = {
        {"ahead", {0, 0, -6}, {0, 0, 0}, false, 60},
        {"wide", {0, 0, -4}, {0, 0, 0}, false, 90},
        {"from above", {0, 6, -4}, {50, 0, 0}, false, 60},
        {"turned and rolled", {-5, 1, -3}, {10, 55, 20}, false, 50},
        {"orthographic", {0, 0, -6}, {0, 0, 0}, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine_.reset();  // one engine at a time
        engine_ = std::make_unique<Engine>();
        Screen::SetSize(kSize, kSize);
        Camera* camera = MakeCamera(c.position, c.euler);
        camera->SetOrthographic(c.orthographic);
        camera->SetOrthographicSize(3);
        camera->SetFieldOfView(c.fieldOfView);
        GameObject* green = Shape(PrimitiveType::Cube, {1.2f, 0.8f, 0.5f}, Flat({0, 1, 0, 1}), 0.5f);
        Shape(PrimitiveType::Cube, {-1.f, -0.7f, 0.5f}, Flat({1, 0, 0, 1}), 0.5f);

        Render();
        const Vector3 screen = camera->WorldToScreenPoint(green->transform().position());
        ASSERT_GT(screen.z, 0);
        EXPECT_TRUE(Near(At(screen), {0, 255, 0}, 2)) << At(screen) << " at " << screen.x << ", " << screen.y;
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay(Vector3(screen.x, screen.y, 0)), hit));
        EXPECT_EQ(&hit.collider->gameObject(), green);
    }
}

// Back to front: the far blue quad is blended first, the near green one over it, whatever
// order they were made in; the opaque red cube behind shows through both.
TEST_F(SceneRendererTest, TransparentPiecesBlendBackToFrontOverOpaqueOnes) {
    MakeCamera({0, 0, -5});
    Shape(PrimitiveType::Cube, {0, 0, 1}, Flat({1, 0, 0, 1}));
    Shape(PrimitiveType::Quad, {0, 0, -2}, Flat({0, 1, 0, 0.5f}, 3000));  // near, made first
    Shape(PrimitiveType::Quad, {0, 0, -1}, Flat({0, 0, 1, 0.5f}, 3000));

    Render();
    // red, then half blue, then half green: (64, 128, 64).
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), {64, 128, 64}, 6)) << At(kSize / 2, kSize / 2);
    // The cube, then both quads in one instanced call, whose instances keep that order.
    EXPECT_EQ(renderer_->drawCalls(), 2);
}

// Pieces sharing a mesh and material are one call; hidden ones are not drawn at all.
TEST_F(SceneRendererTest, SharedMeshesAreInstancedAndHiddenRenderersSkipped) {
    Camera* camera = MakeCamera({0, 0, -10});
    camera->SetCullingMask(~(1 << 5));
    Material* green = Flat({0, 1, 0, 1});
    for (int i = 0; i < 10; ++i)
        Shape(PrimitiveType::Cube, {-4.5f + static_cast<float>(i), -2, 0}, green, 0.8f);
    GameObject* inactive = Shape(PrimitiveType::Cube, {-2, 2, 0}, green);
    inactive->SetActive(false);
    GameObject* disabled = Shape(PrimitiveType::Cube, {0, 2, 0}, green);
    disabled->GetComponent<MeshRenderer>()->SetEnabled(false);
    GameObject* culled = Shape(PrimitiveType::Cube, {2, 2, 0}, green);
    culled->SetLayer(5);

    Render();
    EXPECT_EQ(renderer_->drawCalls(), 1);
    for (float x : {-4.5f, 0.5f, 4.5f})
        EXPECT_TRUE(Near(At(camera->WorldToScreenPoint({x, -2, 0})), {0, 255, 0}, 2)) << x;
    for (GameObject* hidden : {inactive, disabled, culled})
        EXPECT_TRUE(Near(At(camera->WorldToScreenPoint(hidden->transform().position())), {0, 0, 0}, 2))
            << hidden->name();
}

TEST_F(SceneRendererTest, LinesAndSpritesDrawWhereTheyStand) {
    Camera* camera = MakeCamera({0, 0, -10});
    Material* sprites = Material::Create(Shader::Find("Sprites/Default"));

    auto* lineObject = GameObject::Create("line");
    auto* line = lineObject->AddComponent<LineRenderer>();
    line->SetSharedMaterial(sprites);
    const Vector3 ends[] = {{-3, -2, 0}, {3, -2, 0}};
    line->SetPositions(ends);
    line->SetStartColor({1, 1, 0, 1});
    line->SetEndColor({1, 1, 0, 1});

    // A flat sprite in its colour, and one cut from a two-pixel image (red left, blue right).
    auto* flatObject = GameObject::Create("flat");
    flatObject->transform().SetPosition({-2, 2, 0});
    auto* flat = flatObject->AddComponent<SpriteRenderer>();
    flat->SetSharedMaterial(sprites);
    flat->SetSprite(Sprite::Create("none", {0, 0, 100, 100}));
    flat->SetColor({0, 1, 1, 1});

    renderer_->SetTextureImage("pair", 2, 1, {255, 0, 0, 255, 0, 0, 255, 255});
    auto* texturedObject = GameObject::Create("textured");
    texturedObject->transform().SetPosition({2, 2, 0});
    auto* textured = texturedObject->AddComponent<SpriteRenderer>();
    textured->SetSharedMaterial(sprites);
    textured->SetSprite(Sprite::Create("pair", {0, 0, 2, 1}, {0.5f, 0.5f}, 1.f));  // 2 x 1 units

    Render();
    EXPECT_TRUE(Near(At(camera->WorldToScreenPoint({0, -2, 0})), {255, 255, 0}, 2));
    EXPECT_TRUE(Near(At(camera->WorldToScreenPoint({-2, 2, 0})), {0, 255, 255}, 2));
    EXPECT_TRUE(Near(At(camera->WorldToScreenPoint({1.6f, 2, 0})), {255, 0, 0}, 40));
    EXPECT_TRUE(Near(At(camera->WorldToScreenPoint({2.4f, 2, 0})), {0, 0, 255}, 40));

    textured->SetFlipX(true);
    Render();
    EXPECT_TRUE(Near(At(camera->WorldToScreenPoint({1.6f, 2, 0})), {0, 0, 255}, 40));
}

// A see-through sprite whose picture is clear in its middle draws only its two bands (one call
// each), where they belong, and the camera's clear colour shows between them; the same sprite made
// opaque is drawn whole, its clear rows included.
TEST_F(SceneRendererTest, ASeeThroughSpriteDrawsOnlyTheRowsThatShow) {
    Camera* camera = MakeCamera({0, 0, -10});
    camera->SetBackgroundColor({0, 1, 0, 1});
    // Eight rows, top first: two red, four clear, two blue.
    std::vector<uint8_t> rows;
    for (int y = 0; y < 8; ++y) {
        const std::vector<uint8_t> texel = y < 2 ? std::vector<uint8_t>{255, 0, 0, 255}
                                          : y >= 6 ? std::vector<uint8_t>{0, 0, 255, 255}
                                                   : std::vector<uint8_t>{0, 0, 0, 0};
        rows.insert(rows.end(), texel.begin(), texel.end());
    }
    renderer_->SetTextureImage("bands", 1, 8, rows);
    auto* sprite = GameObject::Create("bands")->AddComponent<SpriteRenderer>();
    sprite->SetSprite(Sprite::Create("bands", {0, 0, 1, 8}, {0.5f, 0.5f}, 1.f));  // 1 x 8 units
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 2);
    EXPECT_TRUE(Near(At(camera->WorldToScreenPoint({0, 3.5f, 0})), {255, 0, 0}, 2)) << At(camera->WorldToScreenPoint({0, 3.5f, 0}));
    EXPECT_TRUE(Near(At(camera->WorldToScreenPoint({0, 0, 0})), {0, 255, 0}, 2)) << At(camera->WorldToScreenPoint({0, 0, 0}));
    EXPECT_TRUE(Near(At(camera->WorldToScreenPoint({0, -3.5f, 0})), {0, 0, 255}, 2));

    sprite->SetSharedMaterial(Material::Create(Shader::Find("Sprites/Default")));
    sprite->sharedMaterial()->SetRenderQueue(2000);
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 1);
    EXPECT_TRUE(Near(At(camera->WorldToScreenPoint({0, 0, 0})), {0, 0, 0}, 2)) << "an opaque sprite's clear texel";
}

// Lines are as wide as their renderer says in the world (from start to end width), facing the
// camera; one thinner than a pixel still shows as a pixel.
TEST_F(SceneRendererTest, LinesAreAsWideAsTheirWidthsAndNeverThinnerThanAPixel) {
    Camera* camera = MakeCamera({0, 0, -10});
    Material* sprites = Material::Create(Shader::Find("Sprites/Default"));
    auto makeLine = [&](const char* name, Vector3 from, Vector3 to, float startWidth, float endWidth,
                        Color c) {
        auto* line = GameObject::Create(name)->AddComponent<LineRenderer>();
        line->SetSharedMaterial(sprites);
        const Vector3 ends[] = {from, to};
        line->SetPositions(ends);
        line->SetStartWidth(startWidth);
        line->SetEndWidth(endWidth);
        line->SetStartColor(c);
        line->SetEndColor(c);
        return line;
    };
    // A rope widening from 0.2 to 1.4 units left to right, a hair-thin one, and one drawn end on to
    // the camera (its width still faces the camera).
    makeLine("rope", {-3, 1, 0}, {3, 1, 0}, 0.2f, 1.4f, {1, 1, 0, 1});
    makeLine("hair", {-3, -2, 0}, {3, -2, 0}, 0.0001f, 0.0001f, {0, 1, 1, 1});
    makeLine("end on", {-2, -1, -1}, {-2, -1, 1}, 0.6f, 0.6f, {1, 0, 1, 1});

    Render();
    const Pixel yellow{255, 255, 0}, black{0, 0, 0};
    auto at = [&](Vector3 world) { return At(camera->WorldToScreenPoint(world)); };
    EXPECT_TRUE(Near(at({2.5f, 1.5f, 0}), yellow, 2)) << "wide at its end: " << at({2.5f, 1.5f, 0});
    EXPECT_TRUE(Near(at({-2.5f, 1.f, 0}), yellow, 2));
    EXPECT_TRUE(Near(at({-2.5f, 1.3f, 0}), black, 2)) << "narrow at its start: " << at({-2.5f, 1.3f, 0});
    EXPECT_TRUE(Near(at({2.5f, 2.f, 0}), black, 2));
    // The hair: a pixel high wherever it is, so some row around its centre shows it.
    const Vector3 hair = camera->WorldToScreenPoint({0, -2, 0});
    bool hairShows = false;
    for (int dy = -1; dy <= 1; ++dy)
        hairShows |= Near(At(static_cast<int>(hair.x), static_cast<int>(hair.y) + dy), {0, 255, 255}, 2);
    EXPECT_TRUE(hairShows);
    EXPECT_TRUE(Near(at({0, -1.8f, 0}), black, 2));
    EXPECT_TRUE(Near(at({-2.f, -1.f, 0}), {255, 0, 255}, 2)) << at({-2.f, -1.f, 0});
    EXPECT_EQ(renderer_->drawCalls(), 3);
}

// A mesh's vertex colours tint its material's colour; changing them shows in the next frame.
TEST_F(SceneRendererTest, VertexColoursTintTheMaterialColour) {
    MakeCamera({0, 0, -5});
    Mesh* mesh = Mesh::Create(Mesh::Builtin(PrimitiveType::Quad));
    mesh->SetColors(std::vector<Color>(mesh->vertices().size(), Color{1, 0, 0, 1}));
    GameObject* quad = Shape(PrimitiveType::Quad, {0, 0, 0}, Flat({1, 1, 0, 1}));
    quad->GetComponent<MeshFilter>()->SetSharedMesh(mesh);
    // A plain quad beside it keeps the material's own colour.
    Shape(PrimitiveType::Quad, {1.5f, 0, 0}, Flat({1, 1, 0, 1}));

    Render();
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), {255, 0, 0}, 2))
        << "yellow times red: " << At(kSize / 2, kSize / 2);
    mesh->SetColors(std::vector<Color>(mesh->vertices().size(), Color{0, 1, 0, 1}));
    Render();
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), {0, 255, 0}, 2)) << At(kSize / 2, kSize / 2);
    const Pixel plain = At(kSize / 2 + 38, kSize / 2);
    EXPECT_TRUE(Near(plain, {255, 255, 0}, 2)) << plain;
}

// Every material slot is a pass over the mesh, in its own resolved colour (its slot's property
// block included): a half-see-through second slot tints the first.
TEST_F(SceneRendererTest, EachMaterialSlotDrawsAPassOverTheMesh) {
    MakeCamera({0, 0, -5});
    GameObject* cube = Shape(PrimitiveType::Cube, {0, 0, 0}, Flat({1, 0, 0, 1}));
    auto* renderer = cube->GetComponent<MeshRenderer>();
    renderer->SetSharedMaterials({Flat({1, 0, 0, 1}), Flat({0, 1, 0, 0.5f}, 3000)});

    Render();
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), {128, 128, 0}, 4)) << At(kSize / 2, kSize / 2);
    EXPECT_EQ(renderer_->drawCalls(), 2);

    MaterialPropertyBlock block;
    block.SetColor(Material::ColorId(), {0, 0, 1, 0.5f});
    renderer->SetPropertyBlock(block, 1);
    Render();
    EXPECT_TRUE(Near(At(kSize / 2, kSize / 2), {128, 0, 128}, 4)) << At(kSize / 2, kSize / 2);
}

// A second, higher camera draws its own layer over the main camera's picture, each seeing only
// its culling mask: a cube on the second camera's layer shows where that camera projects it, not
// where the main camera would, and the main camera's cube stays drawn beside it.
TEST_F(SceneRendererTest, CamerasDrawInDepthOrderEachWithItsCullingMask) {
    constexpr int32_t kOverlayLayer = 10;
    Camera* main = MakeCamera({0, 0, -5});
    main->SetCullingMask(~(1 << kOverlayLayer));
    auto* overlayObject = GameObject::Create("Overlay Camera");
    overlayObject->transform().SetPosition({0, 0, -5});
    auto* overlay = overlayObject->AddComponent<Camera>();
    overlay->SetOrthographic(true);
    overlay->SetOrthographicSize(4);
    overlay->SetDepth(main->depth() + 1);
    overlay->SetClearFlags(CameraClearFlags::Depth);  // keeps the main camera's picture
    overlay->SetCullingMask(1 << kOverlayLayer);

    GameObject* red = Shape(PrimitiveType::Cube, {-1.2f, 0, 0}, Flat({1, 0, 0, 1}), 0.6f);
    GameObject* green = Shape(PrimitiveType::Cube, {2.5f, 2.5f, 0}, Flat({0, 1, 0, 1}), 0.6f);
    green->SetLayer(kOverlayLayer);

    Render();
    EXPECT_TRUE(Near(At(main->WorldToScreenPoint(red->transform().position())), {255, 0, 0}, 2));
    const Vector3 seen = overlay->WorldToScreenPoint(green->transform().position());
    const Vector3 notSeen = main->WorldToScreenPoint(green->transform().position());
    ASSERT_GT(std::abs(seen.x - notSeen.x) + std::abs(seen.y - notSeen.y), 10.f) << "the two views differ";
    EXPECT_TRUE(Near(At(seen), {0, 255, 0}, 2)) << At(seen);
    if (notSeen.x >= 0 && notSeen.x < kSize && notSeen.y >= 0 && notSeen.y < kSize) {
        EXPECT_TRUE(Near(At(notSeen), {0, 0, 0}, 2)) << "the main camera leaves the overlay's layer out";
    }
    EXPECT_EQ(renderer_->drawCalls(), 2);

    // Disabled, the overlay draws nothing more.
    overlay->SetEnabled(false);
    Render();
    EXPECT_TRUE(Near(At(seen), {0, 0, 0}, 2)) << At(seen);
    EXPECT_EQ(renderer_->drawCalls(), 1);
}

TEST_F(SceneRendererTest, NoMainCameraDrawsNothing) {
    Shape(PrimitiveType::Cube, {0, 0, 0}, Flat({1, 0, 0, 1}));
    Render();
    EXPECT_EQ(renderer_->drawCalls(), 0);
}

}  // namespace
