/*
 * Puts a pattern graphic and a text outline modifier through a running engine and reads back what
 * each writes into its runtime material. The pattern cases build a graphic under a canvas, then
 * compare shader values straight after a setter or after a tick. The outline cases build labels
 * that draw with copies of a font material; equal settings lead to one cached copy, whose user
 * count is followed through enabling, changing, disabling and destroying. Shader registrations and
 * the copy cache outlive a single case, so case order matters for the first half, and the outline
 * fixture demands an empty cache at the end of each case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/widgets/BetterUIPattern.h"
#include "ui_kit/widgets/OutlineModifier.h"

namespace {

using platform::Color;
using platform::GameObject;
using platform::Material;
using platform::Vector2;
using platform::Vector4;

// ---------------------------------------------------------------- pattern
// The missing-shader case comes first in this file: the shader, once registered by a later case,
// stays registered for the rest of a whole run.

class BetterUIPatternTest : public ::testing::Test {
  protected:
    // The rectangle is sized before the component is added. Its 300 by 200 is what later checks
    // read back as _RectSize and as the width of the quad.
    BetterUIPattern* MakePattern(const std::string& name = "Stripes") {
        auto* go = GameObject::CreateWith<platform::RectTransform>(name, &canvas->transform());
        static_cast<platform::RectTransform&>(go->transform()).SetSizeDelta({300, 200});
        return go->AddComponent<BetterUIPattern>();
    }
    // Counts by message text over the whole capture, so each expected figure is a running total
    // for the case and not the number since the last check.
    int Missing() { return log->CountContaining("the shader 'UI/BetterPattern' cannot be found"); }

    // Members are built in this order and torn down in reverse: the capture is in place before the
    // engine and outlasts it, and the canvas is made last because its initializer already creates
    // objects.
    platform::ScopedLogCapture log;
    platform::Engine engine;
    GameObject* canvas = [] {
        auto* go = GameObject::CreateWith<platform::RectTransform>("Canvas");
        go->AddComponent<platform::Canvas>();
        return go;
    }();
};

TEST_F(BetterUIPatternTest, AMissingShaderIsLoggedAtEveryAttemptAndTheDefaultMaterialStays) {
    // A shuffled or repeated run can reach this case after the shader is known. Nothing here takes
    // a registration back, so the case skips instead of failing.
    if (platform::Shader::Find(BetterUIPattern::ShaderName)) GTEST_SKIP() << "registered by an earlier case";
    BetterUIPattern* pattern = MakePattern();
    EXPECT_EQ(Missing(), 2) << "creation and enabling each tried";
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "BetterUIPattern"));
    // Each tick adds one failed lookup to the two from setup: 2 + 1 + 1 = 4. A setter adds one
    // more below, which makes 5.
    engine.Tick();
    engine.Tick();
    EXPECT_EQ(Missing(), 4) << "every frame tries again";
    EXPECT_EQ(pattern->runtimeMaterial(), nullptr);
    EXPECT_EQ(pattern->material(), "") << "the toolkit's default material";
    // The setter also tries to push its value, hence the extra message, but the field is stored
    // even though no material exists to receive it.
    pattern->SetTileSize({10, 10});
    EXPECT_EQ(Missing(), 5);
    EXPECT_EQ(pattern->tileSize, Vector2(10, 10)) << "the setting is kept for when the shader comes";
}

TEST_F(BetterUIPatternTest, TheMaterialCarriesTheEightValuesAfterEachFrameAndTheSettersClamp) {
    // Registration has to come before the graphic is made, since creation and enabling both look
    // the shader up; done in this order, the count of missing messages stays 0.
    BetterUIPattern::RegisterShader();
    BetterUIPattern* pattern = MakePattern();
    // The pointer is taken once and read through the rest of the case, so the checks depend on
    // setters and ticks writing into this same material and not swapping it for another.
    Material* m = pattern->runtimeMaterial();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Missing(), 0);
    EXPECT_EQ(m->name(), "Stripes_BetterPattern_Material");
    EXPECT_EQ(m->shader(), platform::Shader::Find("UI/BetterPattern"));
    EXPECT_EQ(static_cast<int>(m->hideFlags()), 61);
    EXPECT_EQ(pattern->material(), m->name()) << "the graphic draws with it";

    engine.Tick();
    // Two-component settings travel as four-component vectors whose last two parts are 0.
    EXPECT_EQ(m->GetVector("_RectSize"), Vector4(300, 200, 0, 0));
    EXPECT_EQ(m->GetVector("_TileSize"), Vector4(128, 128, 0, 0));
    // The anchor choices reach the shader as plain floats. The untouched defaults give 0 and 2
    // here; Right and Center give 2 and 1 further down, so reordering either enum would change
    // what is drawn.
    EXPECT_EQ(m->GetFloat("_HorizontalAnchor"), 0.f);
    EXPECT_EQ(m->GetFloat("_VerticalAnchor"), 2.f) << "Top";
    EXPECT_EQ(m->GetFloat("_StaggerRatio"), 0.5f);

    // Each axis is clamped by itself: 0 is raised to 0.01 while 50 passes through. Both the field
    // and the material hold the clamped value.
    pattern->SetTileSize({0, 50});
    EXPECT_EQ(pattern->tileSize, Vector2(0.01f, 50));
    EXPECT_EQ(m->GetVector("_TileSize"), Vector4(0.01f, 50, 0, 0)) << "pushed at once";
    // Row is sent as 1, and the ratio 1.7 is cut to the upper limit of 1.
    pattern->SetStagger(BetterUIPattern::StaggerMode::Row, 1.7f);
    EXPECT_EQ(m->GetFloat("_StaggerMode"), 1.f);
    EXPECT_EQ(m->GetFloat("_StaggerRatio"), 1.f);
    pattern->SetAnchor(BetterUIPattern::HorizontalAnchor::Right, BetterUIPattern::VerticalAnchor::Center);
    pattern->SetSpacing({4, 6});
    pattern->SetOffset({-3, 2});
    EXPECT_EQ(m->GetFloat("_HorizontalAnchor"), 2.f);
    EXPECT_EQ(m->GetFloat("_VerticalAnchor"), 1.f);
    EXPECT_EQ(m->GetVector("_Spacing"), Vector4(4, 6, 0, 0));
    EXPECT_EQ(m->GetVector("_PatternOffset"), Vector4(-3, 2, 0, 0));

    // A value written behind the component's back is put right after the next update.
    pattern->tileSize = {64, 32};
    // No setter of the component is called for this resize or for the field write before it; the
    // next tick has to pick up both by reading the current state.
    static_cast<platform::RectTransform&>(pattern->transform()).SetSizeDelta({120, 40});
    engine.Tick();
    EXPECT_EQ(m->GetVector("_TileSize"), Vector4(64, 32, 0, 0));
    EXPECT_EQ(m->GetVector("_RectSize"), Vector4(120, 40, 0, 0));

    // The raw pointer cannot tell whether its object still exists, so a weak reference is taken
    // while the material is alive and tested after the destruction.
    const platform::Ref<Material> held(m);
    // Only the object that carries the graphic is destroyed. The component has to release the
    // material it made, or the copy would stay behind after each graphic.
    GameObject::Destroy(&pattern->gameObject());
    engine.Tick();
    EXPECT_FALSE(held) << "the runtime material goes with the graphic";
}

TEST_F(BetterUIPatternTest, OneQuadOverTheRectangleInTheGraphicsColour) {
    BetterUIPattern::RegisterShader();
    BetterUIPattern* pattern = MakePattern();
    pattern->SetColor({1, 0.5f, 0, 0.25f});
    EXPECT_EQ(pattern->mainTexture(), BetterUIPattern::DefaultWhiteTexture) << "no texture: the white one";
    pattern->SetTexture("dots");
    EXPECT_EQ(pattern->mainTexture(), "dots");

    BetterUIPattern::Mesh mesh;
    mesh.indices = {9, 9, 9};  // what was there before is cleared
    pattern->OnPopulateMesh(mesh);
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The corners are taken from the transform's own rectangle, so the expectation follows the
    // pivot and does not assume that the quad starts at the origin.
    const platform::Rect r = static_cast<platform::RectTransform&>(pattern->transform()).rect();
    // Corners run from minimum x and y up the left side, across, and down the right side. The
    // texture coordinates below use the same order, so index i must mean the same corner in both
    // arrays.
    const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const Vector2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Vector2(mesh.vertices[i].position), corners[i]);
        EXPECT_EQ(mesh.vertices[i].position.z, 0.f);
        EXPECT_EQ(mesh.vertices[i].uv, uvs[i]);
        EXPECT_EQ(mesh.vertices[i].color[0], 255);
        // Colour channels are rounded to bytes, not cut off: 0.5 x 255 = 127.5 gives 128, and 0.25
        // x 255 = 63.75 gives 64.
        EXPECT_EQ(mesh.vertices[i].color[1], 128);
        EXPECT_EQ(mesh.vertices[i].color[2], 0);
        EXPECT_EQ(mesh.vertices[i].color[3], 64);
    }
    // Two triangles share the diagonal between corners 0 and 2. The exact sequence also proves
    // that the three old indices are gone, as they would otherwise stand in front.
    EXPECT_EQ(mesh.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
    EXPECT_EQ(r.width, 300.f);
}

// ---------------------------------------------------------------- outline

class OutlineModifierTest : public ::testing::Test {
  protected:
    OutlineModifierTest() {
        // These properties are the ones the cases read back from the copies. The fixture is
        // constructed anew for each case, so the same name is registered again each time.
        shader = platform::Shader::Register(
            "Tests/DistanceFieldText",
            {platform::ShaderProperty::OfTexture("_MainTex"), platform::ShaderProperty::OfColor("_OutlineColor"),
             platform::ShaderProperty::OfFloat("_OutlineWidth"), platform::ShaderProperty::OfFloat("_OutlineSoftness"),
             platform::ShaderProperty::OfFloat("_FaceDilate")});
        // The outline width of this material starts at 0 and no case writes to it, which lets a 0
        // read from a copy mean that the modifier left the value alone.
        font = Material::Create(shader, "Title SDF");
        canvas = GameObject::CreateWith<platform::RectTransform>("Canvas");
        canvas->AddComponent<platform::Canvas>();
    }
    // The cache is shared by the whole run: every case must leave it as it found it.
    void TearDown() override {
        // Labels are children of the canvas, so destroying it takes them along and their modifiers
        // must give up their copies. A label made outside the canvas has to be destroyed by its
        // own case.
        GameObject::Destroy(canvas);
        engine.Tick();
        EXPECT_TRUE(OutlineModifier::MaterialCache().empty()) << "a copy leaked";
    }

    // Plain pointers without ownership: the object belongs to the scene, and both become invalid
    // once the label is destroyed.
    struct Label {
        platform::Text* text;
        OutlineModifier* outline;
    };
    // A label on the font material whose modifier is enabled with the given width.
    Label MakeLabel(float width, bool modifyWidth = true, Material* material = nullptr) {
        auto* go = GameObject::CreateWith<platform::RectTransform>("Label", &canvas->transform());
        // The fields below are written directly, not through setters. Keeping the object inactive
        // until they are all in place makes activation the moment the modifier first picks its
        // copy, with the final values.
        go->SetActive(false);
        auto* text = go->AddComponent<platform::Text>();
        text->SetFontSharedMaterial(material ? material : font);
        auto* outline = go->AddComponent<OutlineModifier>();
        outline->outlineColor = {1, 0, 0, 1};
        outline->outlineWidth = width;
        outline->modifyOutlineWidth = modifyWidth;
        go->SetActive(true);
        return {text, outline};
    }
    // Looks the entry up by the material in use and not by its key, so it works without knowing
    // how keys are built. A result of 0 means that the cache holds no entry for that material.
    static int Count(const OutlineModifier& m) {
        for (auto& [key, entry] : OutlineModifier::MaterialCache())
            if (entry.Material.Get() == m.CurrentMaterial()) return entry.ReferenceCount;
        return 0;
    }

    platform::ScopedLogCapture log;
    platform::Engine engine;
    const platform::Shader* shader = nullptr;
    Material* font = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(OutlineModifierTest, EqualSettingsShareOneCountedCopyThatTheLastUserDestroys) {
    // Both labels have the same source, colour, width and flags, so the second one finds the entry
    // of the first. The count then runs 2, 1, and the entry disappears with the last user.
    Label a = MakeLabel(0.3f);
    Label b = MakeLabel(0.3f);
    Material* copy = a.outline->CurrentMaterial();
    ASSERT_NE(copy, nullptr);
    // This reference observes without owning. It does not raise the user count or keep the copy
    // alive, so it can turn false below.
    const platform::Ref<Material> held(copy);
    EXPECT_EQ(b.outline->CurrentMaterial(), copy);
    EXPECT_EQ(OutlineModifier::MaterialCache().size(), 1u);
    EXPECT_EQ(Count(*a.outline), 2);
    EXPECT_EQ(a.text->fontSharedMaterial(), copy);
    EXPECT_EQ(copy->name(), "Title SDF (OutlineModifier Runtime)");
    EXPECT_EQ(static_cast<int>(copy->hideFlags()), 61);
    EXPECT_EQ(copy->GetColor("_OutlineColor"), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(copy->GetFloat("_OutlineWidth"), 0.3f);
    EXPECT_EQ(font->GetFloat("_OutlineWidth"), 0.f) << "the shared font material is untouched";

    a.outline->SetEnabled(false);
    EXPECT_EQ(a.text->fontSharedMaterial(), font) << "the original is given back";
    EXPECT_EQ(b.text->fontSharedMaterial(), copy);
    EXPECT_EQ(Count(*b.outline), 1);
    EXPECT_TRUE(held);

    b.outline->SetEnabled(false);
    EXPECT_EQ(b.text->fontSharedMaterial(), font);
    EXPECT_TRUE(OutlineModifier::MaterialCache().empty());
    EXPECT_FALSE(held) << "destroyed with its last user";

    a.outline->SetEnabled(true);
    const platform::Ref<Material> fresh(a.outline->CurrentMaterial());
    EXPECT_TRUE(fresh) << "enabling again makes a fresh copy";
    EXPECT_EQ(Count(*a.outline), 1);
    // The modifier is still enabled here, so destruction alone has to take the route that
    // disabling took above.
    GameObject::Destroy(&a.text->gameObject());
    engine.Tick();
    EXPECT_TRUE(OutlineModifier::MaterialCache().empty()) << "destroying the label lets go too";
    EXPECT_FALSE(fresh);
}

TEST_F(OutlineModifierTest, ValuesWhoseFlagIsOffDoNotSplitTheCopies) {
    // With the flag off, the width plays no part in the key: 0.2 and 0.7 lead to the same copy,
    // and neither number is written to it.
    Label a = MakeLabel(0.2f, false);
    Label b = MakeLabel(0.7f, false);
    EXPECT_EQ(a.outline->CurrentMaterial(), b.outline->CurrentMaterial());
    EXPECT_EQ(a.outline->CurrentMaterial()->GetFloat("_OutlineWidth"), 0.f) << "not written while off";
    // The same 0.7 as in b, but with the flag on, makes a different key and therefore a second
    // entry.
    Label c = MakeLabel(0.7f);
    EXPECT_NE(c.outline->CurrentMaterial(), a.outline->CurrentMaterial());
    EXPECT_EQ(OutlineModifier::MaterialCache().size(), 2u);

    // Turning the flag on moves the label to its own copy and lets go of the shared one.
    a.outline->SetModifyOutlineWidth(true);
    EXPECT_NE(a.outline->CurrentMaterial(), b.outline->CurrentMaterial());
    EXPECT_EQ(Count(*b.outline), 1);
    // While the flag is off this only stores the number. Turning it on next gives b the key that a
    // already has, so b joins that copy; the flag-off copy loses its last user, and the entries
    // left are the shared one and that of c.
    b.outline->SetOutlineWidth(0.2f);
    b.outline->SetModifyOutlineWidth(true);
    EXPECT_EQ(b.outline->CurrentMaterial(), a.outline->CurrentMaterial());
    EXPECT_EQ(Count(*a.outline), 2);
    EXPECT_EQ(OutlineModifier::MaterialCache().size(), 2u) << "the emptied copy was removed";
}

TEST_F(OutlineModifierTest, SettersClampAndUnchangedValuesDoNoWork) {
    Label a = MakeLabel(0.5f);
    // Setter and getter are held as member pointers so that one loop can check the clamping and
    // the no-work rule for different settings.
    struct Case {
        const char* what;
        void (OutlineModifier::*set)(float);
        float (OutlineModifier::*get)() const;
        float given, stored;
    };
    const Case cases[] = {
        {"width above 1", &OutlineModifier::SetOutlineWidth, &OutlineModifier::OutlineWidth, 1.5f, 1.f},
        {"width below 0", &OutlineModifier::SetOutlineWidth, &OutlineModifier::OutlineWidth, -0.4f, 0.f},
        {"softness above 1", &OutlineModifier::SetOutlineSoftness, &OutlineModifier::OutlineSoftness, 3.f, 1.f},
        {"dilate below -1", &OutlineModifier::SetDilate, &OutlineModifier::Dilate, -3.f, -1.f},
        {"dilate inside", &OutlineModifier::SetDilate, &OutlineModifier::Dilate, 0.25f, 0.25f},
    };
    // The rows run on one label and their effects carry over: the last row leaves the dilate at
    // 0.25, which is read from the material after the loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        (a.outline->*c.set)(c.given);
        EXPECT_EQ((a.outline->*c.get)(), c.stored);
        // The text's padding counter serves as the measure of a re-apply. In the rows stored as 1,
        // 0 and -1 the tiny factor ends on the stored value again, through the clamp or because
        // zero stays zero; 0.25 is the row where a slightly different number reaches the
        // comparison.
        const int work = a.text->paddingUpdates();
        Material* before = a.outline->CurrentMaterial();
        (a.outline->*c.set)(c.given);                 // clamps to the same value
        (a.outline->*c.set)(c.stored * (1 + 1e-7f));  // within the approximate comparison
        EXPECT_EQ(a.text->paddingUpdates(), work) << "no re-apply";
        EXPECT_EQ(a.outline->CurrentMaterial(), before);
    }
    EXPECT_EQ(a.outline->CurrentMaterial()->GetFloat("_FaceDilate"), 0.25f);
    const int work = a.text->paddingUpdates();
    // Neither call changes anything: the red comes from MakeLabel, and the dilate flag is on by
    // default, as the 0.25 in the material shows.
    a.outline->SetOutlineColor({1, 0, 0, 1});
    a.outline->SetModifyDilate(true);
    EXPECT_EQ(a.text->paddingUpdates(), work);
    // The combined setter clamps like the single ones: width 2 becomes 1 and softness -1 becomes
    // 0.
    a.outline->SetOutline({0, 0, 1, 1}, 2.f, -1.f);
    EXPECT_EQ(a.outline->OutlineWidth(), 1.f);
    EXPECT_EQ(a.outline->OutlineSoftness(), 0.f);
    EXPECT_EQ(a.outline->CurrentMaterial()->GetColor("_OutlineColor"), Color(0, 0, 1, 1));
    EXPECT_EQ(OutlineModifier::MaterialCache().size(), 1u) << "each change let go of the copy before";
}

TEST_F(OutlineModifierTest, AnotherModifiersCopyIsNeverRememberedAsTheOriginal) {
    Label a = MakeLabel(0.3f);
    Material* copyOfA = a.outline->CurrentMaterial();
    // A label drawn with a's copy (a screen built by cloning an outlined label).
    Label b = MakeLabel(0.6f, true, copyOfA);
    EXPECT_FALSE(b.outline->originalFontMaterial) << "a runtime copy is no original";
    // The width of 0.6 gives b a key of its own. Its text started out with a's copy, but starting
    // from a copy takes no count on it.
    EXPECT_NE(b.outline->CurrentMaterial(), copyOfA);
    EXPECT_EQ(Count(*a.outline), 1) << "a's copy keeps its one user";
    b.outline->SetEnabled(false);
    // With its own material set as the source, it has an original to give back.
    b.outline->SetSourceMaterial(font);
    // The source set while disabled is picked up by this enable. It becomes the remembered
    // original, which the next disable puts back on the text.
    b.outline->SetEnabled(true);
    EXPECT_EQ(b.outline->originalFontMaterial.Get(), font);
    b.outline->SetEnabled(false);
    EXPECT_EQ(b.text->fontSharedMaterial(), font);
}

TEST_F(OutlineModifierTest, ANaNValueStillFindsItsCopy) {
    // NaN is unequal to itself, so a key compared with plain == would never be found again: each
    // lookup would add a copy, and no release could reach it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Label a = MakeLabel(nan);
    Label b = MakeLabel(nan);
    EXPECT_EQ(a.outline->CurrentMaterial(), b.outline->CurrentMaterial());
    EXPECT_EQ(OutlineModifier::MaterialCache().size(), 1u);
    // The key is unchanged, so the count stays at the two labels. Counting this call as a third
    // use would leave an entry that no disable could empty.
    a.outline->Apply();
    EXPECT_EQ(Count(*a.outline), 2) << "re-applying an equal key acquires nothing";
    // 0 and -0 are one key too.
    Label c = MakeLabel(0.f);
    // Zero and minus zero compare equal but differ in their bits, so hashing or comparing the raw
    // bits would split them. The two entries expected below are one for NaN and one for zero.
    Label d = MakeLabel(-0.f);
    EXPECT_EQ(c.outline->CurrentMaterial(), d.outline->CurrentMaterial());
    EXPECT_EQ(OutlineModifier::MaterialCache().size(), 2u);
}

TEST_F(OutlineModifierTest, ATextWithoutAMaterialOrADisabledModifierGetsNoCopy) {
    // This object is active from the start, so the modifier is enabled as soon as it is added,
    // while the text has no font material yet. That is an ordinary state: no copy is made and
    // nothing is logged.
    auto* go = GameObject::CreateWith<platform::RectTransform>("Bare", &canvas->transform());
    auto* text = go->AddComponent<platform::Text>();
    auto* outline = go->AddComponent<OutlineModifier>();
    EXPECT_EQ(outline->TargetText(), text);
    EXPECT_EQ(outline->CurrentMaterial(), nullptr);
    EXPECT_TRUE(OutlineModifier::MaterialCache().empty());
    EXPECT_EQ(log->Count(platform::LogType::Error) + log->Count(platform::LogType::Warning), 0);

    // A change while disabled waits for the next enable rather than dressing the text.
    text->SetFontSharedMaterial(font);
    outline->SetEnabled(false);
    outline->SetOutlineWidth(0.4f);
    EXPECT_EQ(text->fontSharedMaterial(), font);
    EXPECT_TRUE(OutlineModifier::MaterialCache().empty());
    outline->SetEnabled(true);
    ASSERT_NE(outline->CurrentMaterial(), nullptr);
    EXPECT_FLOAT_EQ(outline->CurrentMaterial()->GetFloat("_OutlineWidth"), 0.4f);
}

TEST_F(OutlineModifierTest, AWorldSpaceTextIsTheTargetWhenNoCanvasDrawsTheObject) {
    // Made without a parent or a RectTransform, so there is no canvas above it and the text is
    // held in worldText while uiText stays empty.
    auto* go = GameObject::Create("WorldLabel");
    auto* text = go->AddComponent<platform::Text>();
    text->SetFontSharedMaterial(font);
    auto* outline = go->AddComponent<OutlineModifier>();
    EXPECT_FALSE(outline->uiText);
    EXPECT_EQ(outline->worldText.Get(), text);
    EXPECT_EQ(text->fontSharedMaterial(), outline->CurrentMaterial());
    // TearDown destroys only the canvas and its children. Without this line the label would keep
    // its copy and the check for an empty cache would fail.
    GameObject::Destroy(go);
}

}  // namespace
