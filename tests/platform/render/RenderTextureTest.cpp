/*
 * Checks reading pixels back from a render target and how a camera clears its target. ReadPixels
 * reads from the target made active through a static call, and GetPixel shows the result only
 * after Apply.
 */
#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"

using namespace platform;

namespace {

TEST(RenderTexture, ReadBackCopiesTheActiveTargetOnlyWhereBothHavePixels) {
    Engine engine;
    ScopedLogCapture log;
    RenderTexture* target = RenderTexture::Create(4, 4);
    target->Fill({1, 0, 0, 0.5f});
    Texture2D* rgb = Texture2D::Create(4, 4, TextureFormat::RGB24);

    // Nothing active: nothing is read.
    rgb->ReadPixels(Rect{0, 0, 4, 4}, 0, 0);
    rgb->Apply();
    EXPECT_EQ(rgb->GetPixel(0, 0), Color::black());
    EXPECT_EQ(log->Count(LogType::Error), 1);

    RenderTexture::SetActive(target);
    // The source covers columns 2 to 5 of a target 4 wide. Columns 2 and 3 land in the texture's
    // columns 0 and 1; the other two have no source, stay black and cause one more logged error.
    rgb->ReadPixels(Rect{2, 0, 4, 4}, 0, 0);  // half of it lies beyond the target's right edge
    EXPECT_EQ(rgb->GetPixel(0, 0), Color::black()) << "unseen until applied";
    rgb->Apply();
    EXPECT_EQ(rgb->GetPixel(1, 3), (Color{1, 0, 0, 1})) << "RGB keeps no alpha";
    EXPECT_EQ(rgb->GetPixel(2, 0), Color::black()) << "the part outside the source is skipped";
    EXPECT_EQ(log->Count(LogType::Error), 2);

    // A destroyed target is no longer active.
    Object::DestroyImmediate(target);
    EXPECT_EQ(RenderTexture::active(), nullptr);
}

TEST(RenderTexture, ACameraClearsItsTargetToItsBackground) {
    Engine engine;
    auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->SetBackgroundColor({0, 1, 0, 1});
    RenderTexture* target = RenderTexture::Create(2, 2);
    camera->SetTargetTexture(target);
    camera->SetClearFlags(CameraClearFlags::Depth);
    camera->Render();
    // The background is green, so a wrongly painted pixel would show; the target still has the
    // clear colour it started with.
    EXPECT_EQ(target->GetPixel(1, 1), Color::clear()) << "a depth-only clear keeps the colours";
    camera->SetClearFlags(CameraClearFlags::SolidColor);
    camera->Render();
    EXPECT_EQ(target->GetPixel(1, 1), (Color{0, 1, 0, 1}));
    // The depth-only pass counts as a render too.
    EXPECT_EQ(camera->renderCount(), 2);
}

}  // namespace
