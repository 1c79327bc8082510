/*
 * Checks how a reward type becomes a looping animated icon. The configuration maps the type to a
 * template key, the pool builds an instance from that template or hands back an idle one, and the
 * layout step scales and shifts it over the icon. The fixture's tests use two small templates and
 * a configuration written to a temporary folder, so their numbers can be worked out by hand; the
 * last test uses the shipped configuration. The configuration and the shared pool are static, so
 * they are reset while the engine still exists. Checks on destroyed objects come after a tick,
 * when the destruction has taken effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TempDir.h"
#include "ui_kit/widgets/BoosterIconAnim.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using Desc = platform::AnimatorControllerDescription;
using Type = Reward::Type;

// Each key is both what a configuration entry gives as its prefab and the name a new instance
// carries, so name() tells which template was used.
constexpr const char* kBroomKey = "Test/BoosterIcons/Broom";
constexpr const char* kTinyKey = "Test/BoosterIcons/Tiny";

// The cast is unchecked, so pass only objects made with CreateWith<RectTransform>.
platform::RectTransform* RectOf(GameObject* go) {
    return static_cast<platform::RectTransform*>(&go->transform());
}

// A broom animation: one body image 80 × 40 placed 10 px right of the root, a baked label and a
// looping 1 s idle state.
void RegisterTemplates() {
    auto rect = platform::Templates::TransformOf<platform::RectTransform>();
    platform::Templates::Register(
        kBroomKey,
        [](GameObject& root) {
            GameObject* body = GameObject::CreateWith<platform::RectTransform>("Body", &root.transform());
            RectOf(body)->SetSizeDelta({80, 40});
            // At 80 × 40 the body spans x from −30 to 50 and y from −20 to 20, so the measured
            // centre is (10, 0) and not the root's origin.
            RectOf(body)->SetAnchoredPosition({10, 0});
            auto* image = body->AddComponent<platform::Image>();
            // Half alpha tells scaling from overwriting: SetAlpha(0.5) must give 0.5 × 0.5 = 0.25,
            // where overwriting would leave 0.5.
            image->SetColor({1, 1, 1, 0.5f});
            GameObject* label = GameObject::CreateWith<platform::RectTransform>("Label", &root.transform());
            label->AddComponent<platform::Text>();
            Desc desc;
            // With a length of 1 s, normalizedTime equals the seconds played, so half a second of
            // running gives about 0.5 and clears the 0.3 the tests ask for.
            desc.layers = {Desc::Layer({Desc::State::WithLength("Idle", 1.f, true)}, {})};
            root.AddComponent<platform::Animator>()->SetRuntimeAnimatorController(
                platform::RuntimeAnimatorController::Create(desc));
        },
        rect);
    platform::Templates::Register(
        kTinyKey,
        [](GameObject& root) {
            GameObject* line = GameObject::CreateWith<platform::RectTransform>("Line", &root.transform());
            // Wide enough at 50 but too thin in height: one thin side is enough for the graphic
            // not to be measured.
            RectOf(line)->SetSizeDelta({50, 0.005f});
            line->AddComponent<platform::Image>();
        },
        rect);
}

// Most tests use the fixture's own pool, which takes its templates from the same configuration as
// the shared one but can have pooling switched off.
class BoosterIconAnimTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTemplates();
        // Drops whatever configuration an earlier test loaded. The new file is read at the first
        // Instance() call, so a test may still change or remove it after SetUp.
        BoosterIconAnimConfig::ResetForTests();
        // Types 3, 4 and 0 are Clean, MagicBox and Coins; AddSlot gets no entry. The blank entry
        // for 3 stands first to show that it does not block the usable one after it. The first
        // piece is a std::string because two plain literals cannot be joined with +.
        WriteConfig(std::string(R"({"entries": [)") + R"({"type": 3, "prefab": ""},)" +  // no template: skipped
                    R"({"type": 3, "prefab": ")" + kBroomKey + R"(", "scale": 2, "offset": {"x": 10, "y": 0}},)" +
                    R"({"type": 4, "prefab": ")" + kTinyKey + R"(", "scale": 0},)" +
                    R"({"type": 0, "prefab": ")" + kBroomKey + R"("}]})");
        platform::EngineOptions options;
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        parent = GameObject::CreateWith<platform::RectTransform>("Icon");
    }
    void TearDown() override {
        // Both pools hold objects that live in the engine, so they are emptied before it is reset.
        // The limit and the configuration are static and would otherwise carry over into the next
        // test.
        pool.Clear();
        BoosterIconAnimPool::Shared().Clear();
        BoosterIconAnimPool::Shared().MaxPerType = BoosterIconAnimPool::DefaultMaxPerType;
        BoosterIconAnimConfig::ResetForTests();
        engine.reset();
    }
    void WriteConfig(const std::string& json) {
        std::filesystem::create_directories(resources.path() / "Configs");
        std::ofstream(resources.path() / "Configs" / "BoosterIconAnimConfig.json") << json;
    }

    test::TempDir resources;
    platform::ScopedLogCapture log;
    std::unique_ptr<platform::Engine> engine;
    GameObject* parent = nullptr;
    bool pooling = true;
    // The switch is a function reading the field, so a test can set pooling to false after the
    // pool has been built.
    BoosterIconAnimPool pool{BoosterIconAnimConfig::ResolvePrefab, [this] { return pooling; }};
};

TEST_F(BoosterIconAnimTest, ConfigAnimatesOnlyTheThreeBoostersAndSkipsEntriesWithoutTemplate) {
    EXPECT_EQ(BoosterIconAnimConfig::ResolvePrefab(Type::Clean), kBroomKey);
    EXPECT_EQ(BoosterIconAnimConfig::ResolvePrefab(Type::Coins), "") << "an entry for a still type is ignored";
    EXPECT_EQ(BoosterIconAnimConfig::ResolvePrefab(Type::AddSlot), "");
    BoosterIconAnimConfig::Entry entry;
    ASSERT_TRUE(BoosterIconAnimConfig::Instance()->TryGetEntry(Type::Clean, entry));
    EXPECT_FLOAT_EQ(entry.scale, 2.f);
    EXPECT_EQ(entry.offset, Vector2(10, 0));
    EXPECT_EQ(pool.Get(Type::Coins, &parent->transform()), nullptr);
    EXPECT_EQ(pool.Get(Type::AddSlot, &parent->transform()), nullptr) << "no template: the still icon stays";
}

TEST_F(BoosterIconAnimTest, AMissingConfigIsLookedForOnceWhileTheGameRuns) {
    // Nothing has asked for the configuration yet, so removing the file here is early enough. The
    // first Instance() call then fails, and that result is kept until ResetForTests even though
    // the file comes back.
    std::filesystem::remove(resources.path() / "Configs" / "BoosterIconAnimConfig.json");
    EXPECT_EQ(BoosterIconAnimConfig::Instance(), nullptr);
    WriteConfig(R"({"entries": []})");
    EXPECT_EQ(BoosterIconAnimConfig::Instance(), nullptr) << "the load is not tried again";
    EXPECT_EQ(BoosterIconAnimConfig::ResolvePrefab(Type::Clean), "");
}

TEST_F(BoosterIconAnimTest, NewInstanceIsNamedAfterItsTemplateWithTextsOffAndContentMeasured) {
    BoosterIconAnim* anim = pool.Get(Type::Clean, &parent->transform());
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->gameObject().name(), kBroomKey);
    EXPECT_EQ(anim->transform().parent(), &parent->transform());
    EXPECT_EQ(anim->Type(), Type::Clean);
    EXPECT_FALSE(anim->transform().Find("Label")->gameObject().activeSelf()) << "baked labels are hidden";
    EXPECT_FALSE(anim->GetComponentInChildren<platform::Image>(true)->raycastTarget());
    EXPECT_NEAR(anim->ContentSize().x, 80.f, 1e-3f);
    EXPECT_NEAR(anim->ContentSize().y, 40.f, 1e-3f);
    EXPECT_NEAR(anim->ContentCenter().x, 10.f, 1e-3f);
    EXPECT_NEAR(anim->ContentCenter().y, 0.f, 1e-3f);

    anim->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(anim->GetComponentInChildren<platform::Image>(true)->color().a, 0.25f)
        << "alpha scales the authored alpha";

    // Graphics thinner than 0.01 leave the default box.
    BoosterIconAnim* tiny = pool.Get(Type::MagicBox, &parent->transform());
    ASSERT_NE(tiny, nullptr);
    EXPECT_EQ(tiny->ContentSize(), Vector2(100, 100));
    EXPECT_EQ(tiny->ContentCenter(), Vector2(0, 0));
}

TEST_F(BoosterIconAnimTest, PoolKeepsSixPerTypeIgnoresADoubleReleaseAndReusesWithARestart) {
    std::vector<BoosterIconAnim*> anims;
    for (int i = 0; i < 7; ++i) anims.push_back(pool.Get(Type::Clean, &parent->transform()));
    // The Ref turns false once its object is destroyed. The raw pointer in anims[6] does not, so
    // it must not be used after the tick below.
    platform::Ref<BoosterIconAnim> seventh = anims.back();
    for (BoosterIconAnim* anim : anims) pool.Release(anim);
    EXPECT_EQ(pool.CountInactive(Type::Clean), 6);
    engine->Tick();
    EXPECT_FALSE(seventh) << "the seventh is destroyed";

    GameObject* root = pool.Root();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), BoosterIconAnimPool::RootName);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(anims[0]->transform().parent(), &root->transform());
    EXPECT_FALSE(anims[0]->gameObject().activeSelf());

    platform::Ref<BoosterIconAnim> sixth = anims[5];
    // The pool is full at this point. If Release checked the limit before looking for a duplicate,
    // it would destroy an instance that is still in the idle list.
    pool.Release(anims[5]);
    EXPECT_EQ(pool.CountInactive(Type::Clean), 6) << "released twice, kept once";
    engine->Tick();
    EXPECT_TRUE(sixth) << "a double release does not destroy it";

    // Reused: the last released comes back under the new parent, shown, its animation from 0.
    GameObject* other = GameObject::CreateWith<platform::RectTransform>("OtherIcon");
    BoosterIconAnim* again = pool.Get(Type::Clean, &other->transform());
    // Idle instances come back last in, first out. anims[6] was destroyed rather than kept, so
    // anims[5] is on top.
    EXPECT_EQ(again, anims[5]);
    EXPECT_EQ(pool.CountInactive(Type::Clean), 5);
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_EQ(again->transform().parent(), &other->transform());
    engine->RunSeconds(0.5f);
    EXPECT_GT(again->Animator()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f);
    // The animation is about half way through when released. No tick runs between Get and the
    // check, so a time of 0 must come from the restart in Get itself.
    pool.Release(again);
    again = pool.Get(Type::Clean, &other->transform());
    EXPECT_NEAR(again->Animator()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.f, 1e-4f);
}

TEST_F(BoosterIconAnimTest, DestroyedIdleInstancesAreSkippedAndClearMakesANewRootNextTime) {
    BoosterIconAnim* a = pool.Get(Type::Clean, &parent->transform());
    BoosterIconAnim* b = pool.Get(Type::Clean, &parent->transform());
    pool.Release(a);
    pool.Release(b);
    // b was released last and so lies on top of a. Destroying it from outside leaves a dead entry
    // that both CountInactive and Get have to pass over.
    platform::Object::Destroy(&b->gameObject());
    engine->Tick();
    EXPECT_EQ(pool.CountInactive(Type::Clean), 1);
    EXPECT_EQ(pool.Get(Type::Clean, &parent->transform()), a) << "the destroyed one on top is skipped";

    pool.Release(a);
    // Refs are taken before Clear because the raw pointers would dangle once the tick has
    // destroyed the root and the idle instance under it.
    platform::Ref<GameObject> oldRoot = pool.Root();
    platform::Ref<BoosterIconAnim> idle = a;
    pool.Clear();
    engine->Tick();
    EXPECT_FALSE(oldRoot);
    EXPECT_FALSE(idle);
    EXPECT_EQ(pool.CountInactive(Type::Clean), 0);
    BoosterIconAnim* c = pool.Get(Type::Clean, &parent->transform());
    pool.Release(c);
    ASSERT_NE(pool.Root(), nullptr);
    EXPECT_EQ(pool.Root()->name(), BoosterIconAnimPool::RootName);
}

TEST_F(BoosterIconAnimTest, WithPoolingOffAReleaseDestroys) {
    // Set before Get and Release, so the instance is destroyed on release although the idle list
    // is empty and has room.
    pooling = false;
    platform::Ref<BoosterIconAnim> anim = pool.Get(Type::Clean, &parent->transform());
    pool.Release(anim.Get());
    engine->Tick();
    EXPECT_FALSE(anim);
    EXPECT_EQ(pool.CountInactive(Type::Clean), 0);
}

TEST_F(BoosterIconAnimTest, SharedPoolUsesTheConfigTemplates) {
    BoosterIconAnim* anim = BoosterIconAnimPool::Shared().Get(Type::Clean, &parent->transform());
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->gameObject().name(), kBroomKey);
    BoosterIconAnimPool::Shared().Release(anim);
    EXPECT_EQ(BoosterIconAnimPool::Shared().CountInactive(Type::Clean), 1);
}

// The icon is 200 × 100 showing a square sprite with preserveAspect: 100 × 100 shown. The broom's
// content is 80 × 40 around (10, 0): fit min(100/80, 100/40) = 1.25, entry scale 2 → 2.5; offset
// (10, 0) hundredths of 100 → (10, 0) px, minus the centre × 2.5 → (−15, 0).
TEST_F(BoosterIconAnimTest, FitToIconScalesToTheShownSpriteAndOffsetsInHundredthsOfItsSmallerSide) {
    platform::SpriteCatalog::Register("test_square_broom", {64, 64});
    RectOf(parent)->SetSizeDelta({200, 100});
    auto* icon = parent->AddComponent<platform::Image>();
    icon->SetSprite("test_square_broom");
    icon->SetPreserveAspect(true);
    // The badge is made first, so the animation starts at sibling index 1, and index 0 afterwards
    // shows that FitToIcon moved it.
    GameObject::Create("Badge", &parent->transform());

    BoosterIconAnim* anim = pool.Get(Type::Clean, &parent->transform());
    ASSERT_NE(anim, nullptr);
    // An off-centre pivot shows that FitToIcon sets the pivot itself; the −15 px worked out above
    // holds for a centred one.
    anim->RectTransform()->SetPivot({0, 1});
    BoosterIconAnimLayout::FitToIcon(*anim, *icon);
    EXPECT_EQ(anim->transform().GetSiblingIndex(), 0) << "drawn beneath the icon's other children";
    EXPECT_EQ(anim->RectTransform()->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_NEAR(anim->transform().localScale().x, 2.5f, 1e-4f);
    EXPECT_FLOAT_EQ(anim->transform().localScale().z, 1.f);
    EXPECT_NEAR(anim->RectTransform()->anchoredPosition().x, -15.f, 1e-3f);
    EXPECT_NEAR(anim->RectTransform()->anchoredPosition().y, 0.f, 1e-3f);

    // Without preserveAspect the whole rectangle counts; a zero entry scale counts as 1.
    icon->SetPreserveAspect(false);
    BoosterIconAnim* tiny = pool.Get(Type::MagicBox, &parent->transform());
    BoosterIconAnimLayout::FitToIcon(*tiny, *icon);
    EXPECT_NEAR(tiny->transform().localScale().x, 1.f, 1e-4f);  // min(200/100, 100/100)
    platform::SpriteCatalog::Clear();
}

}  // namespace

namespace {

// The shipped configuration with the built-in templates: each of the three boosters gets a live
// looping instance in a cell that plays booster animations, and the cell's still icon is hidden.
TEST(BoosterIconAnimShippedTest, ShippedConfigAnimatesTheThreeBoostersInACell) {
    platform::Engine engine;
    platform::ScopedLogCapture log;
    // The earlier tests loaded their own file, so the static configuration must be dropped before
    // the shipped one can be read.
    BoosterIconAnimConfig::ResetForTests();
    BoosterIconAnimConfig* config = BoosterIconAnimConfig::Instance();
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->Entries().size(), 3u);
    for (Type type : {Type::AddSlot, Type::Clean, Type::MagicBox}) {
        SCOPED_TRACE(static_cast<int>(type));
        BoosterIconAnimConfig::Entry entry;
        ASSERT_TRUE(config->TryGetEntry(type, entry));
        EXPECT_GT(entry.scale, 0.f);

        GameObject* icon = GameObject::CreateWith<platform::RectTransform>("Icon");
        RectOf(icon)->SetSizeDelta({50, 50});
        auto* image = icon->AddComponent<platform::Image>();
        BoosterIconAnim* anim = BoosterIconAnimPool::Shared().Get(type, &icon->transform());
        ASSERT_NE(anim, nullptr);
        ASSERT_NE(anim->Animator(), nullptr);
        BoosterIconAnimLayout::FitToIcon(*anim, *image);
        // On a square 50 px icon the fit is 50 divided by the longer content side. The expected
        // 0.5 therefore requires each built-in template to measure 100 on that side; a template of
        // another size fails here.
        EXPECT_NEAR(anim->transform().localScale().x, 0.5f * entry.scale, 1e-4f) << "fills the 50 px icon";
        engine.RunSeconds(0.5f);
        EXPECT_GT(anim->Animator()->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.3f) << "it plays";
        // Release moves the instance under the pool's root, so destroying the icon next does not
        // take the pooled instance with it.
        BoosterIconAnimPool::Shared().Release(anim);
        platform::Object::Destroy(icon);
    }
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    // The pool is emptied while the local engine still exists, and the configuration is reset so
    // that later tests load their own.
    BoosterIconAnimPool::Shared().Clear();
    BoosterIconAnimConfig::ResetForTests();
}

}  // namespace
