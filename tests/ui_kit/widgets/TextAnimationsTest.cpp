/*
 * Checks three text animations by reading the character corners they write into the text mesh.
 * Texts are built inactive, given their component and settings, then activated; after that a test
 * steps frames or applies a pose directly and compares corners through QuadAt. Poses overwrite the
 * mesh, so a test that needs the resting layout rebuilds it with ForceMeshUpdate and copies the
 * corners first. Frame counts stand for times at 1/60 s a frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/widgets/AnimationTextMeshPro.h"
#include "ui_kit/widgets/TMPCharacterScaleBounce.h"
#include "ui_kit/widgets/TitleAnimation.h"

namespace {

using platform::GameObject;
using platform::Vector3;

// One character's four corners as the mesh holds them.
struct Quad {
    // The order matches the mesh's: bottom-left, top-left, top-right, bottom-right. QuadAt fills
    // the struct by position, so reordering these members would mix up the corners without a
    // compile error.
    Vector3 bl, tl, tr, br;
    // Measured along x on the top edge, so it is the full width only while the character is not
    // rotated.
    float width() const { return tr.x - tl.x; }
    float height() const { return tl.y - bl.y; }
};

// Returns copies, so a quad taken before a pose keeps the old corners for comparison. It reads
// mesh 0 only, and the at() calls throw on a bad index rather than read past the end.
Quad QuadAt(const platform::Text& text, int index) {
    const platform::TextInfo& info = text.textInfo();
    const platform::TextCharacterInfo& ci = info.characterInfo.at(static_cast<size_t>(index));
    const auto& v = info.meshInfo.at(0).vertices;
    const size_t at = static_cast<size_t>(ci.vertexIndex);
    return {v.at(at), v.at(at + 1), v.at(at + 2), v.at(at + 3)};
}

// z is left out of the comparison, since the poses checked here move corners in the x-y plane.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class TextAnimationsTest : public ::testing::Test {
  protected:
    void RunFrames(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick();
    }
    // A centred single-line text; the object stays inactive until the test has set it up, so
    // enabling handlers see the settings.
    platform::Text* MakeText(const std::string& name, const std::string& content,
                             platform::Transform* parent) {
        GameObject* object = GameObject::CreateWith<platform::RectTransform>(name, parent);
        // Only a root is switched off; a child made under an inactive root is inactive in the
        // hierarchy too, and the test wakes them all by activating the root.
        if (!parent) object->SetActive(false);
        // Wide enough for the short test strings to stay on one line, and centred, so the middle
        // one of three equal letters sits on x = 0.
        static_cast<platform::RectTransform&>(object->transform()).SetSizeDelta({1000, 100});
        auto* text = object->AddComponent<platform::Text>();
        text->SetEnableWordWrapping(false);
        text->SetAlignment(platform::TextAlignment::Center);
        text->SetText(content);
        return text;
    }
    platform::Animator* MakeShine(GameObject& host) {
        auto* animator = host.AddComponent<platform::Animator>();
        // One state and no transitions: nothing consumes the trigger, so it stays readable through
        // GetBool until a test resets it.
        animator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::FromJson(
            R"({"parameters": [{"name": "shine", "type": "Trigger"}], "states": [{"name": "Idle"}],
                "defaultState": "Idle"})"));
        return animator;
    }
    platform::Engine engine;
};

// ---- AnimationTextMeshPro ----

TEST_F(TextAnimationsTest, SequenceInStepsEndsAtTheLastPopThenShinesEveryPeriodAndPosesTheCopies) {
    platform::Text* face = MakeText("Title", "ABCDE", nullptr);
    // The shadow hangs under the title and the mask under the shadow. The test assigns neither to
    // the component, which has to find them in this hierarchy.
    platform::Text* shadow = MakeText("Shadow", "ABCDE", &face->transform());
    platform::Text* mask = MakeText("Mask", "ABCDE", &shadow->transform());
    auto* anim = face->gameObject().AddComponent<AnimationTextMeshPro>();
    anim->timeMode = TimeMode::TimeSequence;
    anim->timeSequence = 0.1f;
    anim->timeCharacter = 0.3f;
    anim->timeReShine = 2.f;
    anim->animationCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    anim->shine = MakeShine(*GameObject::Create("Shine"));
    face->gameObject().SetActive(true);
    ASSERT_EQ(anim->textShadow(), shadow);
    ASSERT_EQ(anim->textMaskShine(), mask);
    // Five characters have four gaps of 0.1 s, so the last pop starts at 0.4 s and, lasting 0.3 s,
    // ends at 0.7 s.
    EXPECT_NEAR(anim->SequenceLength(), 0.4f, 1e-6f);

    // The fourth character, index 3, starts at 3 x 0.1 = 0.3 s, so at 0.25 s it must still have no
    // width.
    RunFrames(15);  // 0.25 s: the first character is popping, the fourth not yet
    EXPECT_GT(QuadAt(*face, 0).width(), 0.f);
    EXPECT_NEAR(QuadAt(*face, 3).width(), 0.f, 1e-4f);
    for (int i = 0; i < 5; ++i) {
        ExpectNear(QuadAt(*shadow, i).tr, QuadAt(*face, i).tr, "the shadow has the face's pose");
        ExpectNear(QuadAt(*mask, i).bl, QuadAt(*face, i).bl, "the mask has the face's pose");
    }

    // The shine is due after about 42 frames; the limit of 100 turns a missing trigger into a
    // failed assertion instead of an endless loop.
    int frames = 0;
    while (!anim->shine->GetBool("shine") && frames++ < 100) engine.Tick();
    ASSERT_TRUE(anim->shine->GetBool("shine"));
    EXPECT_GE(anim->time, 0.7f - 1e-5f) << "no shine before the last pop ends";
    EXPECT_LT(anim->time, 0.7f + 1.5f / 60.f) << "the clock stops with the sequence";
    EXPECT_NEAR(QuadAt(*face, 4).width(), 18.f, 1e-3f) << "every character at full size (36 pt advance 18)";

    anim->shine->ResetTrigger("shine");  // as a transition would consume it
    // 110 frames are about 1.83 s; the 15 that follow bring it to about 2.08 s, just past the
    // period.
    RunFrames(110);                      // under the 2 s period
    EXPECT_FALSE(anim->shine->GetBool("shine"));
    RunFrames(15);
    EXPECT_TRUE(anim->shine->GetBool("shine")) << "the trigger again after timeReShine";
}

TEST_F(TextAnimationsTest, TheArcBendsCornersClockwiseAboutACentreRadiusBelowTheOrigin) {
    platform::Text* face = MakeText("Title", "ABC", nullptr);
    auto* anim = face->gameObject().AddComponent<AnimationTextMeshPro>();
    anim->autoStart = false;
    // A curve fixed at 1 keeps the characters at full size, so the corners differ from the layout
    // by the bend alone.
    anim->animationCurve = platform::AnimationCurve::Constant(0, 1, 1);
    face->gameObject().SetActive(true);

    anim->radius = 0.f;
    // The time of 10 s is far beyond the last pop, so all three characters are posed in their
    // final state.
    anim->ApplySequencePose(face, 10.f);
    EXPECT_EQ(QuadAt(*face, 0).bl.y, QuadAt(*face, 2).br.y) << "radius 0: a straight baseline";

    // The call above has written its pose into the mesh; rebuilding restores the layout before the
    // flat corners are copied.
    face->ForceMeshUpdate();
    const Quad flat = QuadAt(*face, 2);
    anim->radius = 500.f;
    anim->centerPoint = {0, -500.f, 0};  // what the sequence routine sets
    anim->ApplySequencePose(face, 10.f);

    const Quad middle = QuadAt(*face, 1);  // centred on x = 0
    EXPECT_NEAR(middle.bl.y, middle.br.y, 1e-3f) << "upright at the top of the arc";
    EXPECT_NEAR(middle.bl.x, -middle.br.x, 1e-3f);
    // The expected arc, worked out independently of the component: x becomes an angle of x / 500
    // and the height above the centre becomes the distance from it. A corner at (50, 0) turns by
    // 0.1 rad and lands at about (49.92, -2.50).
    auto bend = [](Vector3 c) {
        const float angle = c.x / 500.f;
        return Vector3(std::sin(angle) * (c.y + 500.f), -500.f + std::cos(angle) * (c.y + 500.f), 0);
    };
    const Quad right = QuadAt(*face, 2);
    ExpectNear(right.bl, bend(flat.bl), "bottom-left on the arc");
    ExpectNear(right.tr, bend(flat.tr), "top-right on the arc");
    EXPECT_LT(right.br.y, right.bl.y) << "the right side turns down: clockwise";
}

TEST_F(TextAnimationsTest, EndAnimationPlaysTheSequencesLastTenthPlusThePopWhateverTheType) {
    platform::Text* face = MakeText("Title", "AB", nullptr);
    auto* anim = face->gameObject().AddComponent<AnimationTextMeshPro>();
    anim->autoStart = false;
    // Loading is not a sequence type; it is chosen to show that EndAnimation plays the sequence's
    // ending regardless.
    anim->type = TypeAnimationText::Loading;
    anim->timeLine = 5.f;
    anim->shine = MakeShine(*GameObject::Create("Shine"));
    face->gameObject().SetActive(true);
    RunFrames(1);

    anim->EndAnimation();
    // The clock jumps to 0.1 s before timeLine, 5 - 0.1 = 4.9, and a first step is taken inside
    // the call, so one deltaTime is already added when it returns.
    EXPECT_NEAR(anim->time, 4.9f + platform::Time::deltaTime(), 1e-4f) << "4.9, and the first step ran";
    int frames = 0;
    while (!anim->shine->GetBool("shine") && frames < 100) {
        engine.Tick();
        ++frames;
    }
    // 0.4 s is 24 frames; the step taken inside the call and float rounding account for the
    // tolerance of one.
    EXPECT_NEAR(frames, 24, 1) << "0.4 s from 4.9 to 5.3";
    EXPECT_GE(anim->time, 5.3f - 1e-4f);
}

TEST_F(TextAnimationsTest, FallDrawsOneFactorPerCharacterAndLiftsAndSquashesEachByIt) {
    // A fixed seed makes the random fall factors the same on each run.
    platform::Random::InitState(7);
    platform::Text* face = MakeText("Title", "A B", nullptr);
    auto* anim = face->gameObject().AddComponent<AnimationTextMeshPro>();
    anim->type = TypeAnimationText::FallDown;
    anim->radius = 100.f;
    anim->timeLine = 0.5f;
    // The fall curve held at 1 gives the full lift, radius times factor, and the other curve held
    // at 0.5 is the e of the messages below, so the expected corners do not depend on the time
    // passed to the pose.
    anim->animationCurveFall = platform::AnimationCurve::Constant(0, 1, 1);
    anim->animationCurve = platform::AnimationCurve::Constant(0, 1, 0.5f);
    face->gameObject().SetActive(true);

    ASSERT_EQ(anim->fallFactors().size(), 3u) << "the space has a factor too";
    for (float f : anim->fallFactors()) {
        EXPECT_GE(f, 1.f);
        EXPECT_LE(f, 1.5f);
    }
    // Takes the resting corners from a rebuilt mesh, since activation has already started the
    // animation.
    face->ForceMeshUpdate();
    const Quad rest = QuadAt(*face, 2);
    anim->ApplyFallPose(face, 0.25f, anim->fallFactors());
    const Quad fallen = QuadAt(*face, 2);
    const float lift = 100.f * anim->fallFactors()[2];
    // The squash is measured from the centre of the lifted character but moves only the top. With
    // a box from -10 to 10 and a lift of 120, the bottom goes to 110, the centre to 120 and the
    // top to 120 + 10 x 0.5 = 125.
    const float centreY = (rest.bl.y + rest.tl.y) * 0.5f + lift;
    EXPECT_NEAR(fallen.bl.y, rest.bl.y + lift, 1e-3f) << "the bottom keeps the lift";
    EXPECT_NEAR(fallen.tl.y, centreY + (rest.tl.y + lift - centreY) * 0.5f, 1e-3f) << "the top squashed by e";
    EXPECT_NEAR(fallen.width(), rest.width() * 1.5f, 1e-3f) << "widened by 2 - e";

    int frames = 0;
    while (anim->time < 0.5f && frames++ < 100) engine.Tick();
    EXPECT_NEAR(frames, 30, 1);
}

TEST_F(TextAnimationsTest, TheLoadingWaveMovesOneCharacterAtATimeSpendsItsTurnOnASpaceAndRepeats) {
    platform::Text* face = MakeText("Title", "A B", nullptr);
    auto* anim = face->gameObject().AddComponent<AnimationTextMeshPro>();
    anim->type = TypeAnimationText::Loading;
    // With 0.5 s per turn a character has 30 frames: A moves in frames 0 to 30, the space holds 30
    // to 60, and B moves from 60 to 90. The samples fall well inside the turns, so one frame of
    // rounding cannot change them.
    anim->timeLine = 0.5f;
    anim->omega = 20.f;
    // With both curves held at 1 the lift during a turn is the whole omega, 20 units.
    anim->animationCurveFall = platform::AnimationCurve::Constant(0, 1, 1);
    anim->animationCurve = platform::AnimationCurve::Constant(0, 1, 1);
    face->gameObject().SetActive(true);
    // Rest heights are read before the first frame, from a fresh mesh; the lifts below are
    // differences from them.
    face->ForceMeshUpdate();
    const float restA = QuadAt(*face, 0).bl.y;
    const float restB = QuadAt(*face, 2).bl.y;

    struct Sample {
        int frame;  // frames run so far
        float liftA, liftB;
    };
    const Sample samples[] = {
        {10, 20.f, 0.f},   // the first character's turn
        {40, 0.f, 0.f},    // the space's turn: nothing moves
        {70, 0.f, 20.f},   // the last character's turn
        {100, 20.f, 0.f},  // and round again, after one frame's pause
    };
    int ran = 0;
    for (const Sample& s : samples) {
        // Sample frames are absolute, so only the difference from the frames already run is
        // stepped: 10, then 30 each time.
        RunFrames(s.frame - ran);
        ran = s.frame;
        EXPECT_NEAR(QuadAt(*face, 0).bl.y - restA, s.liftA, 1e-3f) << "frame " << s.frame;
        EXPECT_NEAR(QuadAt(*face, 2).bl.y - restB, s.liftB, 1e-3f) << "frame " << s.frame;
    }
}

// ---- TMPCharacterScaleBounce ----

TEST_F(TextAnimationsTest, BounceHidesEverythingAtPlayThenStartsEachCharacterInTurnAndCycles) {
    platform::Text* face = MakeText("Title", "ABCDEFGHIJ", nullptr);
    auto* bounce = face->gameObject().AddComponent<TMPCharacterScaleBounce>();
    face->gameObject().SetActive(true);
    RunFrames(1);
    // Starts are 0.05 s apart, so the tenth character begins at 0.45 s and the cycle leaves it
    // 0.35 s.
    EXPECT_NEAR(bounce->CycleLength(10), 0.8f, 1e-6f);

    bounce->Play();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(QuadAt(*face, i).width(), 0.f) << "nothing visible right after Play";

    struct Sample {
        int frame;  // frames since Play
        float widthOf3;
    };
    // Index 3 begins at 0.15 s (frame 9) of each 0.8 s (48 frames) cycle.
    const Sample samples[] = {{8, 0.f}, {10, -1.f}, {30, 18.f}, {56, 0.f}, {58, -1.f}};
    int ran = 0;
    for (const Sample& s : samples) {
        RunFrames(s.frame - ran);
        ran = s.frame;
        const float width = QuadAt(*face, 3).width();
        if (s.widthOf3 < 0)
            EXPECT_GT(width, 15.f) << "bouncing at frame " << s.frame;
        else
            EXPECT_NEAR(width, s.widthOf3, 1e-3f) << "frame " << s.frame;
    }

    // Loop is cleared 10 frames into the second cycle. The next 60 frames are 1 s, longer than a
    // whole 0.8 s cycle, so the running one finishes and a further one would have hidden
    // characters again.
    bounce->loop = false;
    RunFrames(60);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(QuadAt(*face, i).width(), 18.f, 1e-3f) << "without loop all stay full";

    face->gameObject().SetActive(false);
    EXPECT_FALSE(bounce->isPlaying);
}

// ---- TitleAnimation ----

TEST_F(TextAnimationsTest, TitleTurnsEscapedBreaksIntoLinesOnEveryBounceTextAndPlaysThem) {
    // The inputs hold a backslash and a letter, not real control characters. Carriage return
    // followed by newline counts as one break, but the reverse order counts as two, so the pair
    // has to be matched before the single escapes.
    const std::pair<const char*, const char*> breaks[] = {
        {"Big\\r\\nReward", "Big\nReward"},  // one break, not two
        {"Big\\nReward", "Big\nReward"},    {"Big\\rReward", "Big\nReward"}, {"A\\n\\rB", "A\n\nB"}, {"", ""},
    };
    for (const auto& [in, out] : breaks) EXPECT_EQ(TitleAnimation::NormalizeLineBreaks(in), out) << in;

    platform::Text* face = MakeText("Face", "", nullptr);
    platform::Text* shadow = MakeText("Shadow", "", &face->transform());
    auto* faceBounce = face->gameObject().AddComponent<TMPCharacterScaleBounce>();
    auto* shadowBounce = shadow->gameObject().AddComponent<TMPCharacterScaleBounce>();
    auto* title = face->gameObject().AddComponent<TitleAnimation>();
    // The last entry is a null reference; SetTextAndPlay has to pass over it and still reach the
    // others.
    title->txts = {faceBounce, shadowBounce, platform::Ref<TMPCharacterScaleBounce>{}};
    // A template that names a plain text: it bounces through a bounce component of its own.
    platform::Text* glow = MakeText("Glow", "", &face->transform());
    title->texts = {glow};
    face->gameObject().SetActive(true);
    RunFrames(30);

    title->SetTextAndPlay("Big\\nReward");
    // Nothing in the test gave glow a bounce component, so finding one shows that the title added
    // it.
    ASSERT_NE(glow->gameObject().GetComponent<TMPCharacterScaleBounce>(), nullptr);
    for (platform::Text* t : {face, shadow, glow}) {
        EXPECT_EQ(t->text(), "Big\nReward");
        // Two lines prove that the escape became a real break; left as typed, it would lay out as
        // one line with wrapping off.
        EXPECT_EQ(t->lineCount(), 2);
        // Read with no frame in between, so the zero width comes from Play itself hiding the
        // characters.
        EXPECT_EQ(QuadAt(*t, 0).width(), 0.f) << "played again from hidden";
    }
    EXPECT_TRUE(faceBounce->isPlaying && shadowBounce->isPlaying);
}

}  // namespace
