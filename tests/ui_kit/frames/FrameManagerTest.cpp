/*
 * Runs FrameManager inside a test engine with small popup classes and checks three things: which
 * instance a push or lookup answers, what the showing queries report, and when hide callbacks and
 * waits finish. RegisterTemplates puts the popups under the names that Push and GetFrame look up;
 * the fixture then creates the manager and a coroutine host and runs one frame before a test body
 * starts. A test changes a popup through Hide, SetActive, reparenting, destruction or a scene
 * load, then reads the state back. The tests advance the engine themselves, so an expectation
 * placed before RunFrames or RunSeconds covers what happens within the call, and one placed after
 * covers what needs time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Templates.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace frames_test {

// The class name doubles as a template name: Push<QuizPopup>() without an argument loads the
// template registered as "QuizPopup". Renaming the class means renaming its registration too.
class QuizPopup : public FrameBase {};
// Derives from QuizPopup so that a query for QuizPopup can meet a subclass instance:
// CheckShowingFrame and TryFindActiveFrameOfType accept it, FindActiveFrame wants the exact type.
class QuizPopupDeluxe : public QuizPopup {};
// The class itself holds no animations; its template adds them, which makes its hide take time
// where QuizPopup's does not.
class FadingPopup : public FrameBase {};
// Must stay without a template: the failure tests rely on a class lookup finding nothing.
class NeverRegisteredPopup : public FrameBase {};

// The tests run for this plus 0.05 s, so 0.15 s in all, to be past the end of the animation
// whatever the frame step rounds to.
constexpr float kAnimSeconds = 0.1f;

// Builds a child object that carries the animation while the scale it drives is the root's, so the
// whole popup grows or shrinks. Everything it refers to lies within the popup's own hierarchy.
UIAnimation* AddScaleAnimation(platform::GameObject& root, const char* name, float from, float to) {
    auto* host = platform::GameObject::Create(name, &root.transform());
    auto* anim = host->AddComponent<UIAnimation>();
    auto* scale = host->AddComponent<UIScale>();
    scale->duration = kAnimSeconds;
    scale->from = {from, from, from};
    scale->to = {to, to, to};
    scale->target = &root.transform();
    anim->transitions.push_back(scale);
    return anim;
}

// All templates here get a RectTransform root; the static_cast in the banner's builder and the one
// in the template push test depend on it.
void RegisterTemplates() {
    auto rect = platform::Templates::TransformOf<platform::RectTransform>();
    platform::Templates::Register(
        "QuizPopup", [](platform::GameObject& root) { root.AddComponent<QuizPopup>(); }, rect);
    // Same class as "QuizPopup" under another name, so a lookup by name can be told from a lookup
    // by class.
    platform::Templates::Register(
        "Promo", [](platform::GameObject& root) { root.AddComponent<QuizPopup>(); }, rect);
    platform::Templates::Register(
        "QuizPopupDeluxe", [](platform::GameObject& root) { root.AddComponent<QuizPopupDeluxe>(); }, rect);
    platform::Templates::Register(
        "FadingPopup",
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<FadingPopup>();
            popup->showAnimation = AddScaleAnimation(root, "show", 0.f, 1.f);
            popup->hideAnimation = AddScaleAnimation(root, "hide", 1.f, 0.f);
        },
        rect);
    // A template a caller loads by path; its placement must not survive the push.
    platform::Templates::Register(
        "Popups/Banner",
        [](platform::GameObject& root) {
            root.AddComponent<QuizPopup>();
            auto& t = static_cast<platform::RectTransform&>(root.transform());
            // Each value differs from what the pushed copy must have (size 0, 0, position 0, 0, 0,
            // scale 1, 1, 1), so a field that is not reset shows up.
            t.SetSizeDelta({300, 200});
            t.SetAnchoredPosition3D({40, 50, 7});
            t.SetLocalScale({2, 2, 2});
        },
        rect);
}

// Exists to start coroutines on. It sits on its own object, so hiding or destroying a popup does
// not touch the object that runs the wait.
class Host : public platform::Behaviour {};

class FrameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTemplates();
        auto* root = platform::GameObject::CreateWith<platform::RectTransform>("Popups");
        manager = root->AddComponent<FrameManager>();
        host = platform::GameObject::Create("host")->AddComponent<Host>();
        engine.RunFrames(1);
    }

    // Keeps errors in the order they were logged and leaves other entries out, so a test can
    // compare the whole list and notice an extra error as well as a missing one.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (auto& e : log->Entries())
            if (e.type == platform::LogType::Error) out.push_back(e.message);
        return out;
    }

    // Declared first, so it is built before the log capture and destroyed after it. The manager
    // and host pointers refer to objects made in SetUp, and the fixture does not delete them.
    platform::Engine engine;
    platform::ScopedLogCapture log;
    FrameManager* manager = nullptr;
    Host* host = nullptr;
};

TEST_F(FrameManagerTest, ClassLookupKeepsOneInstanceAndFindsItHidden) {
    QuizPopup* first = manager->Push<QuizPopup>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_FALSE(first->gameObject().IsAsset());
    EXPECT_EQ(&first->transform().parent()->gameObject(), &manager->gameObject());
    EXPECT_EQ(first->uiManager.Get(), manager);

    first->Hide(nullptr, true);
    EXPECT_EQ(manager->GetFrame<QuizPopup>(), first);  // hidden, still the instance

    // Another popup on top, then pushing the first again brings it back on top.
    FadingPopup* other = manager->Push<FadingPopup>();
    ASSERT_NE(other, nullptr);
    // Gives the next push something to drop; with no callback set, the check that onHidden is
    // empty would prove nothing.
    first->onHidden = [](FrameBase*) {};
    EXPECT_EQ(manager->Push<QuizPopup>(), first);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_FALSE(first->onHidden);  // a showing drops the old hide callback
    // Sibling indices start at 0, so the last of two children has index 1, and the last sibling is
    // the one on top.
    EXPECT_EQ(first->transform().GetSiblingIndex(), static_cast<int>(manager->transform().childCount()) - 1);

    // Live instances are listed here, the templates they were copied from in lstFrameCollectes.
    // Three pushes of two classes give two of each, since the second QuizPopup push reuses the
    // hidden instance.
    EXPECT_EQ(manager->lstFrameReleases.size(), 2u);
    // The template loaded by class name is cached once, as an asset.
    ASSERT_EQ(manager->lstFrameCollectes.size(), 2u);
    EXPECT_TRUE(manager->lstFrameCollectes[0]->gameObject().IsAsset());
    EXPECT_TRUE(Errors().empty());
}

TEST_F(FrameManagerTest, NameLookupMakesItsOwnNamedInstance) {
    // By name first: a class lookup afterwards answers that named instance.
    QuizPopup* promo = manager->GetFrame<QuizPopup>("Promo");
    ASSERT_NE(promo, nullptr);
    EXPECT_EQ(promo->gameObject().name(), "Promo");
    EXPECT_EQ(promo->uiManager.Get(), manager);
    EXPECT_EQ(manager->GetFrame<QuizPopup>(), promo);
    EXPECT_EQ(manager->Push<QuizPopup>("Promo"), promo);

    // A name no instance has yet gets its own copy, even with an instance of the class around.
    platform::Templates::Register("Sale", [](platform::GameObject& root) { root.AddComponent<QuizPopup>(); });
    QuizPopup* sale = manager->GetFrame<QuizPopup>("Sale");
    ASSERT_NE(sale, nullptr);
    EXPECT_NE(sale, promo);
    EXPECT_EQ(sale->gameObject().name(), "Sale");
    // One for Promo and one for Sale: the class lookup and the repeated push of "Promo" reused
    // what was there and made no copy of the "QuizPopup" template.
    EXPECT_EQ(manager->lstFrameReleases.size(), 2u);
}

TEST_F(FrameManagerTest, MissingTemplateLogsAndAnswersNothing) {
    // The lambdas return different popup types, all converted to FrameBase* so they fit one table.
    // The error field is the name the message must carry: the class name for a lookup by class,
    // the given name otherwise.
    struct Case {
        std::function<FrameBase*()> lookup;
        std::string error;
    };
    std::vector<Case> cases = {
        {[this] { return manager->Push<NeverRegisteredPopup>(); }, "NeverRegisteredPopup"},
        {[this] { return manager->GetFrame<QuizPopup>("Nowhere"); }, "Nowhere"},
        // Registered, but its template is not the class asked for.
        {[this] { return manager->Push<QuizPopupDeluxe>("QuizPopup"); }, "QuizPopup"},
    };
    for (auto& c : cases) {
        // Without this the list compared below would also hold the errors of the earlier cases.
        log->Clear();
        EXPECT_EQ(c.lookup(), nullptr) << c.error;
        EXPECT_EQ(Errors(),
                  std::vector<std::string>{"Không tìm thấy Prefab " + c.error + " trong thư mục Resources!"});
    }
    // A failed lookup leaves no instance behind, not even in the last case, where a template was
    // found but had the wrong class.
    EXPECT_TRUE(manager->lstFrameReleases.empty());
    EXPECT_EQ(manager->CountFramesActive(), 0);
}

TEST_F(FrameManagerTest, TemplatePushReusesOneCopyPinnedToItsAnchors) {
    auto* templ = platform::Resources::Load<FrameBase>("Popups/Banner");
    ASSERT_NE(templ, nullptr);
    // The same template cached by a name lookup must not be taken for the live instance.
    ASSERT_NE(manager->GetFrame<QuizPopup>("Popups/Banner"), nullptr);

    int options = 0;
    FrameBase* shown = manager->Push(templ, [&](FrameBase*) { ++options; });
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown, templ);
    EXPECT_FALSE(shown->gameObject().IsAsset());
    EXPECT_EQ(shown->gameObject().name(), "Banner");
    EXPECT_TRUE(shown->gameObject().activeSelf());
    // Differs from a lookup by class or name, which sets uiManager to the manager.
    EXPECT_FALSE(shown->uiManager);
    EXPECT_EQ(options, 1);
    auto& rect = static_cast<platform::RectTransform&>(shown->transform());
    // Size is relative to the anchors, so zero size and zero position make the rect coincide with
    // its anchor rectangle.
    EXPECT_EQ(rect.sizeDelta(), platform::Vector2(0, 0));
    EXPECT_EQ(rect.anchoredPosition3D(), platform::Vector3(0, 0, 0));
    EXPECT_EQ(rect.localScale(), platform::Vector3(1, 1, 1));

    shown->Hide(nullptr, true);
    EXPECT_EQ(manager->Push(templ), shown);
    EXPECT_EQ(manager->lstFrameReleases.size(), 2u);  // the named instance and the template copy
}

TEST_F(FrameManagerTest, QueriesTellOwnFlagFromHierarchyAndExactTypeFromSubclass) {
    QuizPopup* plain = manager->GetFrame<QuizPopup>();
    QuizPopupDeluxe* deluxe = manager->Push<QuizPopupDeluxe>();
    // Needed because an instance made by GetFrame is already active and would otherwise count as
    // showing.
    plain->Hide(nullptr, true);

    QuizPopup* found = nullptr;
    EXPECT_EQ(manager->CheckShowingFrame<QuizPopup>(), deluxe);
    // The only active popup is a QuizPopupDeluxe, so the exact-type query fails where the two
    // queries around it succeed.
    EXPECT_FALSE(manager->FindActiveFrame<QuizPopup>(found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(manager->TryFindActiveFrameOfType<QuizPopup>(found));
    EXPECT_EQ(found, deluxe);
    EXPECT_EQ(manager->CountFramesActive(), 1);

    // The manager's object off: still showing by its own flag, no longer active in the hierarchy.
    manager->Push<QuizPopup>();
    // Turning the parent off leaves each popup's own flag set. CheckShowingFrame and
    // CountFramesActive read that flag, so the count is 2; the two Find queries need the whole
    // parent chain active and fail.
    manager->gameObject().SetActive(false);
    EXPECT_EQ(manager->CheckShowingFrame<QuizPopup>(), plain);
    EXPECT_EQ(manager->CountFramesActive(), 2);
    EXPECT_FALSE(manager->FindActiveFrame<QuizPopup>(found));
    EXPECT_FALSE(manager->TryFindActiveFrameOfType<QuizPopup>(found));
    manager->gameObject().SetActive(true);
    EXPECT_TRUE(manager->FindActiveFrame<QuizPopup>(found));
    EXPECT_EQ(found, plain);
}

// The queries answer from a memo while nothing changed: every change that can move an answer, by
// any path and not only through Show and Hide, must be seen by the next query.
TEST_F(FrameManagerTest, QueriesSeeChangesMadeOutsideTheManager) {
    QuizPopup* plain = manager->GetFrame<QuizPopup>();
    QuizPopup* found = nullptr;
    EXPECT_EQ(manager->CheckShowingFrame<QuizPopup>(), plain);
    plain->gameObject().SetActive(false);  // hidden by its own flag, not through the manager
    EXPECT_EQ(manager->CheckShowingFrame<QuizPopup>(), nullptr);
    // Asked again with nothing changed: a remembered "none" has to be as good an answer as a
    // remembered popup.
    EXPECT_EQ(manager->CheckShowingFrame<QuizPopup>(), nullptr);

    plain->gameObject().SetActive(true);
    EXPECT_EQ(manager->CheckShowingFrame<QuizPopup>(), plain);
    EXPECT_TRUE(manager->FindActiveFrame<QuizPopup>(found));

    // Moved under an inactive parent: still showing by its own flag, no longer in the hierarchy.
    auto* shelf = platform::GameObject::CreateWith<platform::RectTransform>("shelf", &manager->transform());
    shelf->SetActive(false);
    // Also refreshes the memo, so the reparenting on the next line is the one change the following
    // query has to notice.
    EXPECT_TRUE(manager->FindActiveFrame<QuizPopup>(found));
    plain->transform().SetParent(&shelf->transform(), false);
    EXPECT_FALSE(manager->FindActiveFrame<QuizPopup>(found));
    EXPECT_EQ(manager->CheckShowingFrame<QuizPopup>(), plain);
    // The change is made on the parent, not on the popup, and must still reach the query.
    shelf->SetActive(true);
    EXPECT_TRUE(manager->FindActiveFrame<QuizPopup>(found));

    // A new instance behind a hidden one, then the first one destroyed.
    plain->gameObject().SetActive(false);
    EXPECT_EQ(manager->CheckShowingFrame<QuizPopup>(), nullptr);
    QuizPopupDeluxe* deluxe = manager->Push<QuizPopupDeluxe>();
    EXPECT_EQ(manager->CheckShowingFrame<QuizPopup>(), deluxe);
    // Both popups show now, and the answer returns to the instance made first although the other
    // was pushed later.
    plain->gameObject().SetActive(true);
    EXPECT_EQ(manager->CheckShowingFrame<QuizPopup>(), plain);
    // The last answer was this very popup, so a stale memo would hand out a destroyed object.
    platform::Object::DestroyImmediate(&plain->gameObject());
    EXPECT_EQ(manager->CheckShowingFrame<QuizPopup>(), deluxe);
}

TEST_F(FrameManagerTest, AnimationsDelayTheHideUnlessInstant) {
    FadingPopup* popup = manager->Push<FadingPopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_FLOAT_EQ(popup->transform().localScale().x, 0.f);  // the show animation starts at once
    engine.RunSeconds(kAnimSeconds + 0.05);
    EXPECT_FLOAT_EQ(popup->transform().localScale().x, 1.f);

    std::vector<std::string> calls;
    popup->onHidden = [&](FrameBase*) { calls.push_back("hidden"); };
    popup->Hide([&] { calls.push_back("completed"); });
    // Hide has only started the animation: the object stays active and both callbacks wait for the
    // end, onHidden first and the completion after it.
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_TRUE(calls.empty());
    engine.RunSeconds(kAnimSeconds + 0.05);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden", "completed"}));

    manager->Push<FadingPopup>();
    calls.clear();
    // The push above cleared onHidden, so it is installed anew for each round.
    popup->onHidden = [&](FrameBase*) { calls.push_back("hidden"); };
    popup->Hide([&] { calls.push_back("completed"); }, /*instant=*/true);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(calls, (std::vector<std::string>{"hidden", "completed"}));

    // holdCallback: hidden and completed, the hide callback kept for a later Hide.
    manager->Push<FadingPopup>();
    calls.clear();
    popup->onHidden = [&](FrameBase*) { calls.push_back("hidden"); };
    popup->Hide([&] { calls.push_back("completed"); }, true, /*holdCallback=*/true);
    EXPECT_EQ(calls, std::vector<std::string>{"completed"});
    EXPECT_TRUE(popup->onHidden);
}

TEST_F(FrameManagerTest, WaitEndsInTheFrameAfterTheHideAndChainsTheKeptCallback) {
    std::vector<std::string> calls;
    QuizPopup* pushed = nullptr;
    auto wait = host->StartCoroutine(manager->PushAndWait<QuizPopup>([&](QuizPopup* popup) {
        pushed = popup;
        EXPECT_TRUE(popup->gameObject().activeSelf());  // already showing
        // Set during the initialiser, before the waiter adds its own hide handling; the hide must
        // run this callback and also end the wait.
        popup->onHidden = [&](FrameBase*) { calls.push_back("own callback"); };
    }));
    // No frame has run yet: StartCoroutine carries the routine through the push and the
    // initialiser before it returns.
    ASSERT_NE(pushed, nullptr);
    EXPECT_TRUE(pushed->HasOpenWaits());
    engine.RunFrames(3);
    EXPECT_TRUE(wait.IsRunning());

    // A held hide keeps the callback unfired, and the wait stays open with it.
    pushed->Hide(nullptr, false, /*holdCallback=*/true);
    engine.RunFrames(3);
    EXPECT_TRUE(wait.IsRunning());
    EXPECT_TRUE(calls.empty());

    pushed->Hide();
    EXPECT_EQ(calls, std::vector<std::string>{"own callback"});
    // The hide does not resume the coroutine itself; the engine does so in the next frame, hence
    // the single frame before the wait is over.
    EXPECT_TRUE(wait.IsRunning());
    engine.RunFrames(1);
    EXPECT_FALSE(wait.IsRunning());
    EXPECT_FALSE(pushed->HasOpenWaits());
}

TEST_F(FrameManagerTest, SecondPushOfAWaitedPopupDoesNotLeaveTheWaitHanging) {
    auto wait = host->StartCoroutine(manager->PushAndWait<QuizPopup>());
    QuizPopup* again = manager->Push<QuizPopup>();  // its Show drops the waiter's hide callback
    EXPECT_FALSE(again->onHidden);
    engine.RunFrames(2);
    EXPECT_TRUE(wait.IsRunning());
    // onHidden is empty by now, so the wait has to learn of this hide by another way than that
    // callback.
    again->Hide();
    engine.RunFrames(1);
    EXPECT_FALSE(wait.IsRunning());
}

TEST_F(FrameManagerTest, WaitEndsWithoutAPopupOrWhenThePopupCannotStayOpen) {
    int pushedNothing = 0;
    auto none =
        host->StartCoroutine(manager->PushAndWait<NeverRegisteredPopup>([&](NeverRegisteredPopup* popup) {
            // The initialiser runs even when no popup could be made and then receives null, so it
            // must check. The wait ends without a frame passing.
            if (!popup) ++pushedNothing;
        }));
    EXPECT_EQ(pushedNothing, 1);
    EXPECT_FALSE(none.IsRunning());

    // Closed by its own initialisation, before the waiter could install anything.
    auto closedAtOnce = host->StartCoroutine(
        manager->PushAndWait<QuizPopup>([](QuizPopup* popup) { popup->Hide(nullptr, true); }));
    engine.RunFrames(1);
    EXPECT_FALSE(closedAtOnce.IsRunning());

    // Destroyed without hiding (its scene went away).
    auto destroyed = host->StartCoroutine(manager->PushAndWait<FadingPopup>());
    // GetFrame answers the instance being waited on. No Hide is called on it, so the wait has to
    // notice by itself that the popup is gone.
    platform::Object::Destroy(&manager->GetFrame<FadingPopup>()->gameObject());
    engine.RunFrames(2);
    EXPECT_FALSE(destroyed.IsRunning());
}

// Uses no fixture, because the fixture's manager would be found by Instance() and the creation of
// a persistent one would go untested.
TEST(FrameManagerSceneTest, SceneLoadHidesEveryPopupAndKeepsItsHideCallback) {
    RegisterTemplates();
    platform::Engine engine;
    platform::ScopedLogCapture log;
    // The scene's builder is empty, so the EventSystem found after the load was not put there by
    // the scene.
    platform::SceneManager::RegisterScene("Gameplay", [] {});
    platform::SceneManager::RegisterScene("Home", [] {});

    FrameManager* manager = FrameManager::Instance();  // none in the scene: a persistent one
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(FrameManager::Instance(), manager);
    engine.RunFrames(1);

    int hidden = 0;
    QuizPopup* popup = manager->Push<QuizPopup>();
    popup->onHidden = [&](FrameBase*) { ++hidden; };
    EXPECT_FALSE(log->Contains("Lower Music Volume"));  // outside gameplay

    platform::SceneManager::LoadScene("Gameplay");
    engine.RunFrames(1);
    EXPECT_EQ(FrameManager::Instance(), manager);
    // The load hides the popup the way a held hide does: inactive, callback still set and not
    // fired.
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_TRUE(popup->onHidden);
    EXPECT_EQ(hidden, 0);
    EXPECT_NE(platform::FindObjectOfType<platform::EventSystem>(), nullptr);
    // The log is not cleared in this test, so this counts the warnings since the capture began,
    // not just those of the load.
    EXPECT_EQ(log->Count(platform::LogType::Warning), 1);

    // Shows the same instance again, now in the gameplay scene, where showing and hiding a popup
    // log the music volume changes that were absent before the load.
    manager->Push<QuizPopup>();
    EXPECT_TRUE(log->Contains("Lower Music Volume"));
    popup->Hide(nullptr, true);
    EXPECT_TRUE(log->Contains("Reset Music Volume"));
}

}  // namespace frames_test
