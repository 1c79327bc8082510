/*
 * Runs UI tweens on hand-fed time and compares the values they leave on rects, colours, fill and
 * scroll position with what is due at that moment. A test puts components on fresh rects, starts
 * tweens, then advances the fixture's engine by fixed steps or, for the punch, shake and jump,
 * frame by frame. Results are read back from the component, not from the tween. Linear ease is set
 * wherever an exact midway value is checked, because it makes that value a plain fraction of the
 * distance.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/tween/UiTweens.h"

using namespace platform;

namespace {

class UiTweensTest : public ::testing::Test {
  protected:
    Engine engine;
    // CreateWith makes the object with a RectTransform as its transform, which is what makes the
    // static_cast valid.
    RectTransform* Rect(const char* name, Vector2 size = {100, 100}, Transform* parent = nullptr) {
        GameObject* go = GameObject::CreateWith<RectTransform>(name, parent);
        auto* rect = static_cast<RectTransform*>(&go->transform());
        rect->SetSizeDelta(size);
        return rect;
    }
    void Step(double seconds = 0.25) { engine.Tick(seconds); }
};

TEST_F(UiTweensTest, AnchoredPositionsSizesAndSnapping) {
    RectTransform* snapped = Rect("snapped");
    RectTransform* yOnly = Rect("yOnly");
    yOnly->SetAnchoredPosition({7, 0});
    RectTransform* sized = Rect("sized");
    // Snapping rounds what is written, not the progress behind it: a quarter of 10.6 is 2.65 and
    // shows as 3, and the end shows as 11.
    DOAnchorPos(snapped, Vector2(10.6f, -10.6f), 1, true).SetEase(Ease::Linear);
    DOAnchorPosY(yOnly, 40, 1).SetEase(Ease::Linear);
    DOSizeDelta(sized, Vector2(200, 50), 1).SetEase(Ease::Linear);
    Step();
    EXPECT_EQ(snapped->anchoredPosition(), Vector2(3, -3)) << "2.65 snapped to whole pixels";
    EXPECT_EQ(yOnly->anchoredPosition(), Vector2(7, 10));
    // Moving x halfway through shows that the Y tween reads the current x back on every write. Had
    // it stored the whole start position, x would return to 7.
    yOnly->SetAnchoredPosition({-5, 10});  // the other axis moved by someone else
    Step();
    EXPECT_EQ(yOnly->anchoredPosition(), Vector2(-5, 20));
    EXPECT_EQ(sized->sizeDelta(), Vector2(150, 75));
    Step(0.5);
    EXPECT_EQ(snapped->anchoredPosition(), Vector2(11, -11));
    EXPECT_EQ(sized->sizeDelta(), Vector2(200, 50));
}

TEST_F(UiTweensTest, FadesColoursAndFill) {
    RectTransform* holder = Rect("holder");
    auto* group = holder->gameObject().AddComponent<CanvasGroup>();
    auto* image = holder->gameObject().AddComponent<Image>();
    RectTransform* other = Rect("other");
    auto* tinted = other->gameObject().AddComponent<Image>();
    image->SetColor(Color(1, 0, 0, 1));
    tinted->SetColor(Color(1, 0, 0, 1));
    image->SetFillAmount(0);
    DOFade(group, 0, 1).SetEase(Ease::Linear);
    DOFade(image, 0.5f, 1).SetEase(Ease::Linear);
    DOColor(tinted, Color(0, 0, 1, 0), 1).SetEase(Ease::Linear);
    // The end value is clamped before the tween runs, so halfway reads 0.5. Clamping only the
    // written value would already give 1 here.
    Tweener fill = DOFillAmount(image, 2, 1).SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(image->color().a, 0.75f);
    EXPECT_EQ(tinted->color(), Color(0.5f, 0, 0.5f, 0.5f));
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f) << "the end is clamped to 1";
    // The current alpha is passed back in, so this changes the hue without disturbing the running
    // fade.
    image->SetColor(Color(0, 1, 0, image->color().a));  // a recolour during the fade
    Step(0.5);
    EXPECT_EQ(image->color(), Color(0, 1, 0, 0.5f)) << "the fade only touches alpha";
    EXPECT_EQ(group->alpha(), 0);
    EXPECT_EQ(image->fillAmount(), 1);
    EXPECT_EQ(DOKill(image), 0) << "both image tweens ended";
    EXPECT_FALSE(fill.IsActive());
}

TEST_F(UiTweensTest, AnchoredPunchShakeAndJumpEndWhereTheyShould) {
    RectTransform* punched = Rect("punched");
    punched->SetAnchoredPosition({4, 4});
    RectTransform* shaken = Rect("shaken");
    shaken->SetAnchoredPosition({0, 55});
    RectTransform* jumper = Rect("jumper");
    // A fixed seed makes the random shake the same on every run.
    Random::InitState(3);
    DOPunchAnchorPos(punched, Vector2(0, 30), 0.5f, 4, 0.5f);
    Tweener shake = DOShakeAnchorPos(shaken, 0.5f, 20, 10, 90, true);
    Sequence jump = DOJumpAnchorPos(jumper, Vector2(100, 0), 50, 1, 0.5f).SetEase(Ease::Linear);
    bool shakeMoved = false;
    float highest = 0;
    // The three tweens last 0.5 seconds, so the loop ends with the shake; the limit of 60 frames
    // stops a tween that never finishes from hanging the test.
    for (int frame = 0; frame < 60 && shake.IsActive(); ++frame) {
        engine.Tick();
        Vector2 s = shaken->anchoredPosition();
        shakeMoved = shakeMoved || s != Vector2(0, 55);
        // Strength 20 on both axes at once gives a length of 20 * sqrt(2), about 28.3.
        EXPECT_LE(glm::length(s - Vector2(0, 55)), 20 * std::sqrt(2.f) + 1e-3f);
        EXPECT_EQ(s, glm::round(s)) << "snapped";
        highest = std::fmax(highest, jumper->anchoredPosition().y);
    }
    EXPECT_TRUE(shakeMoved);
    // Frames need not land exactly on the top of the arc, hence the tolerance of half a unit.
    EXPECT_NEAR(highest, 50, 0.5f);
    EXPECT_EQ(shaken->anchoredPosition(), Vector2(0, 55));
    EXPECT_EQ(punched->anchoredPosition(), Vector2(4, 4));
    EXPECT_EQ(jumper->anchoredPosition(), Vector2(100, 0));
    EXPECT_FALSE(jump.IsActive());
}

TEST_F(UiTweensTest, ScrollPositions) {
    RectTransform* view = Rect("view", {100, 100});
    auto* scroll = view->gameObject().AddComponent<ScrollRect>();
    RectTransform* content = Rect("content", {100, 400}, view);
    scroll->SetContent(content);
    scroll->SetVerticalNormalizedPosition(1);
    ASSERT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
    DOVerticalNormalizedPos(scroll, 0, 1).SetEase(Ease::Linear);
    Step(0.5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.5f, 1e-3f);
    Step(0.5);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);
    // No ease is set because only the end value is checked. The content is as wide as the view, so
    // just y is compared.
    DONormalizedPos(scroll, Vector2(0, 0.25f), 1);
    Step(1);
    EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-3f);
}

TEST_F(UiTweensTest, MissingOrDestroyedComponents) {
    ScopedLogCapture capture;
    // The cast picks the overload: DOFade takes a CanvasGroup or an Image, and a bare nullptr
    // would fit both.
    EXPECT_FALSE(DOFade(static_cast<CanvasGroup*>(nullptr), 0, 1));
    EXPECT_TRUE(capture->Contains(LogType::Error, "DOFade: no component"));
    RectTransform* rect = Rect("gone");
    auto* group = rect->gameObject().AddComponent<CanvasGroup>();
    int completions = 0;
    Tweener fade = DOFade(group, 0, 1).OnComplete([&] { ++completions; });
    Step();
    Object::Destroy(&rect->gameObject());
    Step();
    // Goes past the full duration, so a tween that outlived its target would have completed and
    // been counted by now.
    Step(1);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_EQ(completions, 0);
}

}  // namespace
