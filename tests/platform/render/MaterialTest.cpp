/*
 * Checks shaders, materials and how a renderer picks the value of a property. The lookup goes from
 * the slot's property block to the renderer's general block, then the material, the shader's
 * default and finally zero. The tests cover that chain from its lower end upwards, along with
 * independent copies, the moment a destroyed material reads as gone, and loading from JSON with
 * bad input.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "support/TempDir.h"

using namespace platform;

namespace {

TEST(Shader, FindRegisterAndPropertyIds) {
    // Registered shaders live for the whole process (materials keep pointers to them),
    // so each run of this case registers a name no earlier run has used.
    static int run = 0;
    const std::string name = "UI/BetterPattern" + std::to_string(++run);
    EXPECT_NE(Shader::Find("Standard"), nullptr);
    EXPECT_EQ(Shader::Find(name), nullptr);

    const Shader* pattern = Shader::Register(name, {ShaderProperty::OfVector("_TileSize", {128, 128, 0, 0})});
    EXPECT_EQ(Shader::Find(name), pattern);
    EXPECT_TRUE(pattern->HasProperty(Shader::PropertyToID("_TileSize")));
    // Registering again updates the same shader, so materials holding it stay valid.
    EXPECT_EQ(Shader::Register(name, {ShaderProperty::OfFloat("_StaggerRatio", 0.5f)}), pattern);
    // The new property list replaces the old one rather than extending it, so _StaggerRatio sits
    // at index 0, not 1.
    EXPECT_FALSE(pattern->HasProperty(Shader::PropertyToID("_TileSize")));
    EXPECT_EQ(pattern->FindPropertyIndex("_StaggerRatio"), 0);

    // Ids belong to names, not to shaders: _Dissolve is in neither list registered above and still
    // gets one. The same name gives the same id again, so callers can look it up once and keep it.
    int dissolve = Shader::PropertyToID("_Dissolve");
    EXPECT_EQ(Shader::PropertyToID("_Dissolve"), dissolve);
    EXPECT_NE(Shader::PropertyToID("_Opacity"), dissolve);
    EXPECT_EQ(Shader::PropertyName(dissolve), "_Dissolve");
}

TEST(Material, ValuesFallBackToTheShaderDefaultsThenZero) {
    Engine engine;
    Material* m = Material::Create(Shader::Find("Standard"), "wool");
    EXPECT_EQ(m->color(), Color::white()) << "the shader's default";
    EXPECT_FLOAT_EQ(m->GetFloat("_Glossiness"), 0.5f);
    // Neither the material nor the shader has this name, so the lookup ends at zero without
    // failing.
    EXPECT_FLOAT_EQ(m->GetFloat("_Unknown"), 0.f);
    EXPECT_FALSE(m->HasProperty("_Dissolve"));

    m->SetColor("_BaseColor", Color(1, 0, 0, 0.5f));
    // A material accepts values its shader does not list. HasProperty was false for _Dissolve
    // above and turns true through this call.
    m->SetFloat("_Dissolve", 0.25f);
    m->SetInt("_StaggerMode", 2);
    m->SetTexture("_MainTex", "wool_tex");
    EXPECT_EQ(m->GetColor("_BaseColor"), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(m->GetVector("_BaseColor"), Vector4(1, 0, 0, 0.5f)) << "colours and vectors share storage";
    EXPECT_FLOAT_EQ(m->GetFloat(Shader::PropertyToID("_Dissolve")), 0.25f);
    EXPECT_EQ(m->GetInt("_StaggerMode"), 2);
    EXPECT_EQ(m->mainTexture(), "wool_tex");
    EXPECT_TRUE(m->HasProperty("_Dissolve"));
    EXPECT_EQ(m->renderQueue(), 2000);
}

TEST(Material, RuntimeCopiesAreIndependentAndDestroyable) {
    Engine engine;
    Material* source = Material::Create(Shader::Find("Standard"), "font");
    source->SetColor("_OutlineColor", Color::black());
    source->EnableKeyword("OUTLINE_ON");
    // Creating from a material copies its values and keywords as they are now. Later changes stay
    // on their own side: the outline turns red on the copy and remains black on the source.
    Material* copy = Material::Create(source);
    copy->SetName("font (OutlineModifier Runtime)");
    copy->SetHideFlags(HideFlags::HideAndDontSave);
    EXPECT_EQ(static_cast<int>(copy->hideFlags()), 61);
    EXPECT_TRUE(copy->IsKeywordEnabled("OUTLINE_ON"));
    copy->SetColor("_OutlineColor", Color::red());
    EXPECT_EQ(source->GetColor("_OutlineColor"), Color::black());
    EXPECT_NE(copy->GetInstanceID(), source->GetInstanceID());

    Ref<Material> held(copy);
    // Destroy marks the material now, and the tick below carries it out. The Ref reads as false
    // from this point, while the raw pointer must no longer be used after the tick.
    Object::Destroy(copy);
    EXPECT_FALSE(held) << "destroyed materials read as gone at once";
    engine.Tick();
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_TRUE(IsAlive(source));
}

TEST(Material, LoadsFromResourcesAndReportsBadValues) {
    // Declared before the engine, so the folder outlives it: locals are destroyed in reverse
    // order.
    test::TempDir dir;
    auto folder = dir.path() / "Materials";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before anything loads it.
    std::ofstream(folder / "Red.json")
        << R"({"shader": "Unlit/Color", "renderQueue": 3000, "keywords": ["GLOW"],
        "properties": {"_Color": [1, 0, 0, 1], "_Dissolve": 1, "_MainTex": "wool", "_Bad": {"x": 1}}})";
    std::ofstream(folder / "Lost.json") << R"({"shader": "No/Such"})";
    EngineOptions options;
    options.resourceDir = dir.path();
    Engine engine(options);
    // Must be in place before the loads below, since the errors they log are part of what is
    // checked.
    ScopedLogCapture log;

    Material* red = Resources::Load<Material>("Materials/Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->name(), "Red");
    EXPECT_EQ(red->shader(), Shader::Find("Unlit/Color"));
    EXPECT_EQ(red->color(), Color::red());
    EXPECT_FLOAT_EQ(red->GetFloat("_Dissolve"), 1.f);
    EXPECT_EQ(red->mainTexture(), "wool");
    EXPECT_EQ(red->renderQueue(), 3000);
    EXPECT_TRUE(red->IsKeywordEnabled("GLOW"));
    // _Bad holds an object, which is no property value. That entry is skipped with an error, and
    // the rest of the file still loads.
    EXPECT_FALSE(red->HasProperty("_Bad"));
    EXPECT_TRUE(log->Contains(LogType::Error, "_Bad"));

    Material* lost = Resources::Load<Material>("Materials/Lost");
    ASSERT_NE(lost, nullptr) << "an unknown shader still gives a usable material";
    // The material gets the error shader in place of the unknown one, so callers still have a
    // shader to read from.
    EXPECT_EQ(lost->shader(), Shader::Find("Hidden/InternalErrorShader"));
    EXPECT_TRUE(log->Contains(LogType::Error, "No/Such"));
}

// gtest builds a new fixture for each test. Members are initialised in the order they are
// declared, so the engine has to stay first: the material and the renderer's object are created
// while it is running.
class RendererMaterials : public ::testing::Test {
  protected:
    Engine engine;
    Material* shared = Material::Create(Shader::Find("Standard"), "ruvi_blue");
    MeshRenderer* renderer = GameObject::Create("ruvi")->AddComponent<MeshRenderer>();
    int dissolve = Shader::PropertyToID("_Dissolve");
};

TEST_F(RendererMaterials, InstanceMaterialIsAPrivateCopyMadeOnce) {
    renderer->SetSharedMaterial(shared);
    // The first call copies the shared material and puts the copy in the renderer's slot, which is
    // why sharedMaterial() returns the copy afterwards. Later calls return that same copy.
    Material* own = renderer->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "ruvi_blue (Instance)");
    EXPECT_EQ(renderer->material(), own);
    EXPECT_EQ(renderer->sharedMaterial(), own);
    own->SetColor(Color::red());
    EXPECT_EQ(shared->color(), Color::white());

    Ref<Material> held(own);
    // The renderer owns the copy it made, so the copy goes when the object is destroyed at the
    // tick. The material it was copied from is not the renderer's and stays alive.
    Object::Destroy(&renderer->gameObject());
    engine.Tick();
    EXPECT_FALSE(held) << "the renderer's copies go with it";
    EXPECT_TRUE(IsAlive(shared));
}

TEST_F(RendererMaterials, PropertyBlocksOverrideWithoutTouchingTheMaterial) {
    Material* second = Material::Create(Shader::Find("Standard"), "head");
    renderer->SetSharedMaterials({shared, second});
    shared->SetFloat(dissolve, 0.9f);

    MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetFloat(dissolve, 0.5f);
    block.SetColor("_Color", Color::green());
    // Without a slot the block applies to the whole renderer. It is copied here, so the 0.1 set
    // afterwards does not reach the renderer.
    renderer->SetPropertyBlock(block);
    block.SetFloat(dissolve, 0.1f);  // the renderer kept a copy
    EXPECT_TRUE(renderer->HasPropertyBlock());

    MaterialPropertyBlock head;
    head.SetColor("_Color", Color::blue());
    // This block belongs to slot 1 alone and holds only a colour; it says nothing about _Dissolve.
    renderer->SetPropertyBlock(head, 1);

    struct Case {
        int slot;
        float dissolve;
        Color color;
    };
    // The lookup falls through property by property, not block by block: slot 1 takes blue from
    // its own block but 0.5 from the general one. Slot 2 has no material, since only two were set,
    // and still gets the general block's values.
    const Case cases[] = {{0, 0.5f, Color::green()}, {1, 0.5f, Color::blue()}, {2, 0.5f, Color::green()}};
    for (auto& c : cases) {
        EXPECT_FLOAT_EQ(renderer->ResolveFloat(dissolve, c.slot), c.dissolve) << "slot " << c.slot;
        EXPECT_EQ(renderer->ResolveColor(Material::ColorId(), c.slot), c.color) << "slot " << c.slot;
    }
    EXPECT_FLOAT_EQ(shared->GetFloat(dissolve), 0.9f);

    MaterialPropertyBlock readBack;
    readBack.SetFloat("_Stale", 1);
    renderer->GetPropertyBlock(readBack);
    EXPECT_FLOAT_EQ(readBack.GetFloat(dissolve), 0.5f);
    EXPECT_FALSE(readBack.HasProperty("_Stale")) << "reading a block replaces what it held";

    // The general block and the slot's block are removed separately; one call does not clear the
    // other.
    renderer->SetPropertyBlock(nullptr);
    renderer->SetPropertyBlock(nullptr, 1);
    EXPECT_FALSE(renderer->HasPropertyBlock());
    renderer->GetPropertyBlock(readBack);
    EXPECT_TRUE(readBack.isEmpty()) << "a renderer without a block reads back an empty one";
    EXPECT_FLOAT_EQ(renderer->ResolveFloat(dissolve, 0), 0.9f) << "back to the material";
    // The second material never had a colour set, so slot 1 falls all the way to the shader's
    // white.
    EXPECT_EQ(renderer->ResolveColor(Material::ColorId(), 1), Color::white())
        << "and to the shader's default";
}

}  // namespace
