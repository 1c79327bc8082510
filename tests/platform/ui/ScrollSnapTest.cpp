/*
 * Drives ScrollSnap and InputField through a running engine and checks what they show and
 * announce. The carousel tests build a fresh scene, start a turn by code or by a pointer drag, run
 * frames until the snap ends, then compare the page, the panels' screen positions and the recorded
 * events. The input field test types into a clicked field and compares its text, its label and the
 * order of its callbacks. Positions follow from the 1080 x 1920 screen, whose centre is (540,
 * 960).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTestSupport.h"

using namespace platform;
using namespace platform::uitest;

namespace {

// A 400 x 300 viewport in the screen's centre with its panels under one content rect. The
// callbacks capture this, so a Carousel has to stay where it was built.
struct Carousel : UiScene {
    ScrollSnap* snap = nullptr;
    std::vector<std::string> events;

    explicit Carousel(int panels, bool infinite = false) {
        GameObject* view = MakeImage("carousel", canvasGo, {400, 300});
        auto* scroll = view->AddComponent<ScrollRect>();
        GameObject* content = MakeRect("content", view, {400, 300});
        scroll->SetContent(&RT(content));
        // The 10 x 10 size is a placeholder: the first test expects neighbours 400 px apart, which
        // shows that the snap resizes them to the viewport.
        for (int i = 0; i < panels; ++i) MakeImage("panel" + std::to_string(i), content, {10, 10});
        snap = view->AddComponent<ScrollSnap>();
        snap->SetUseInfiniteScrolling(infinite);
        // The delegates receive the new page first, while the recorded strings put the old one
        // first, so a turn from 0 to 2 reads "0->2".
        snap->onPageChanging.Add(Delegate<int, int>([this](int to, int from) {
            events.push_back("changing " + std::to_string(from) + "->" + std::to_string(to));
        }));
        snap->onPageChanged.Add(Delegate<int, int>([this](int now, int old) {
            events.push_back("changed " + std::to_string(old) + "->" + std::to_string(now));
        }));
        engine.Tick();
    }
    // Where panel i's centre is, in screen pixels.
    Vector2 PanelOnScreen(int i) { return ScreenOf(&snap->panels()[i]->gameObject()); }
    // False means the snap was still running when the limit ran out, so callers assert the result
    // before reading positions.
    bool Settle() {
        return engine.RunUntil([&] { return !snap->isSnapping(); }, 300);
    }
};

TEST(ScrollSnap, TurnsToPagesByCodeAndAnnouncesTheChange) {
    Carousel c(3);
    ASSERT_EQ(c.snap->panels().size(), 3u);
    EXPECT_EQ(c.snap->currentPage(), 0);
    EXPECT_VEC2(c.PanelOnScreen(0), {540, 960}) << "the first panel starts centred";
    EXPECT_VEC2(c.PanelOnScreen(1), {940, 960}) << "panels are viewport-sized, side by side";

    c.snap->GoToPage(2);
    EXPECT_TRUE(c.snap->isSnapping());
    ASSERT_TRUE(c.Settle());
    EXPECT_EQ(c.snap->currentPage(), 2);
    EXPECT_VEC2(c.PanelOnScreen(2), {540, 960});
    EXPECT_EQ(c.events, (std::vector<std::string>{"changing 0->2", "changed 0->2"}));

    c.snap->NextPage();
    EXPECT_FALSE(c.snap->isSnapping()) << "no page after the last without infinite scrolling";
    c.snap->PreviousPage();
    ASSERT_TRUE(c.Settle());
    EXPECT_EQ(c.snap->currentPage(), 1);

    ScopedLogCapture log;
    // Three panels have the indices 0 to 2, so 3 is the first one refused. The page stays at 1.
    c.snap->GoToPage(3);
    EXPECT_TRUE(log->Contains(LogType::Error, "no page 3"));
    EXPECT_EQ(c.snap->currentPage(), 1);
}

TEST(ScrollSnap, SwipesTurnOnePageAndShortDragsSettleBack) {
    Carousel c(3);
    UIPointer::Drag({600, 960}, {520, 960}, 4);  // 80 px to the left: more than the swipe distance
    // Settle's condition already holds while no snap runs, so the drag gets its frames first.
    c.engine.RunFrames(6);
    ASSERT_TRUE(c.Settle());
    EXPECT_EQ(c.snap->currentPage(), 1);

    UIPointer::Drag({600, 960}, {570, 960}, 3);  // 30 px: not a swipe
    c.engine.RunFrames(5);
    ASSERT_TRUE(c.Settle());
    EXPECT_EQ(c.snap->currentPage(), 1);
    EXPECT_VEC2(c.PanelOnScreen(1), {540, 960});
    EXPECT_EQ(c.events.back(), "changed 0->1") << "settling back announces nothing";
}

TEST(ScrollSnap, InfiniteScrollingTurnsForwardFromTheLastToTheFirst) {
    Carousel c(3, true);
    // With true the page is current at once: no frame runs before the next check.
    c.snap->GoToPage(2, true);
    EXPECT_EQ(c.snap->currentPage(), 2);

    float before = c.snap->content()->anchoredPosition().x;
    c.snap->NextPage();
    bool forward = true;
    float previous = before;
    c.engine.RunUntil(
        [&] {
            float now = c.snap->content()->anchoredPosition().x;
            // One step to the right latches false. A rewind from panel 2 to panel 0 would move the
            // content right and fail here.
            forward = forward && now <= previous + 1e-3f;
            previous = now;
            return !c.snap->isSnapping();
        },
        300);
    EXPECT_TRUE(forward) << "the content keeps moving left";
    // The loop's check also accepts content that stands still, so this one demands real movement.
    EXPECT_LT(c.snap->content()->anchoredPosition().x, before);
    EXPECT_EQ(c.snap->currentPage(), 0);
    // The content now lies further left than before, so panel 0 can be centred only if it was
    // itself moved within the content.
    EXPECT_VEC2(c.PanelOnScreen(0), {540, 960});
    EXPECT_EQ(c.events.back(), "changed 2->0");
}

TEST(InputField, TypingIsFilteredLimitedAndSubmitted) {
    UiScene ui;
    GameObject* go = MakeImage("field", ui.canvasGo, {400, 80});
    auto* field = go->AddComponent<InputField>();
    GameObject* label = MakeRect("label", go, {400, 80});
    auto* text = label->AddComponent<Text>();
    GameObject* hint = MakeRect("hint", go, {400, 80});
    auto* placeholder = hint->AddComponent<Text>();
    field->SetTextComponent(text);
    field->SetPlaceholder(placeholder);
    field->SetContentType(InputField::ContentType::IntegerNumber);
    field->SetCharacterLimit(4);
    std::vector<std::string> log;
    field->onValueChanged.Add(Delegate<std::string>([&](std::string s) { log.push_back("value " + s); }));
    field->onEndEdit.Add(Delegate<std::string>([&](std::string s) { log.push_back("end " + s); }));
    field->onSubmit.Add(Delegate<std::string>([&](std::string s) { log.push_back("submit " + s); }));
    EXPECT_TRUE(placeholder->enabled());

    field->SimulateTyping("12");
    EXPECT_TRUE(log.empty()) << "not focused yet";
    UIPointer::Click(go);
    ui.engine.RunFrames(2);
    ASSERT_TRUE(field->isFocused());

    // Traced: "-", "1", "2" and "3" are kept, "a" and the second "-" are dropped, and "4" and "5"
    // exceed the limit of four.
    field->SimulateTyping("-1a2-345");
    EXPECT_EQ(field->text(), "-123") << "letters and a second minus dropped, cut at four characters";
    EXPECT_EQ(text->text(), "-123");
    EXPECT_FALSE(placeholder->enabled());
    field->SimulateBackspace(2);
    field->SimulateTyping("\n");
    // Each call reports one value change, not one per character, and the newline submits before it
    // ends the edit.
    EXPECT_EQ(log, (std::vector<std::string>{"value -123", "value -1", "submit -1", "end -1"}));
    EXPECT_FALSE(field->isFocused());

    field->SetContentType(InputField::ContentType::Password);
    // Changing the content type redraws the label at once: the two characters of "-1" become two
    // stars.
    EXPECT_EQ(text->text(), "**");
}

}  // namespace
