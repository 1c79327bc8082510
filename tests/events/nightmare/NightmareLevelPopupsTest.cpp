// The nightmare level's quit and offline popups: one press per showing, and the press's action
// runs once the popup has hidden, never for a later showing that was not given one.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "events/nightmare/ui/NightmareOfflinePopup.h"
#include "events/nightmare/ui/NightmareQuitPopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Selectable.h"

namespace {

template <class T>
T* Build() {
    // A template that was registered before stays registered. One added only for this build is
    // removed again, so the helper leaves the registry as it found it.
    const bool had = platform::Templates::Has(T::TemplateName);
    T::RegisterTemplates();
    platform::GameObject* root = platform::Templates::Build(T::TemplateName);
    if (!had) platform::Templates::Unregister(T::TemplateName);
    return root ? root->GetComponent<T>() : nullptr;
}

TEST(NightmareLevelPopups, APressRunsItsActionOnceAfterTheHideAndOnlyForItsShowing) {
    platform::Engine engine;
    auto* quit = Build<NightmareQuitPopup>();
    auto* offline = Build<NightmareOfflinePopup>();
    ASSERT_NE(quit, nullptr);
    ASSERT_NE(offline, nullptr);

    struct Case {
        std::string name;
        std::function<void(std::function<void()>)> init;
        std::function<void()> show;
        platform::Button* first;
        platform::Button* second;
        platform::GameObject* popup;
        // How often the action may run after both presses. It is 0 where the first button only
        // closes, even though the second button would run the action.
        int expected;
    } cases[] = {
        {"quit: ok then close", [quit](auto a) { quit->Init(a, a); }, [quit] { quit->Show(); },
         quit->btnQuit.Get(), quit->btnClose.Get(), &quit->gameObject(), 1},
        {"quit: return runs the return action", [quit](auto a) { quit->Init(nullptr, a); }, [quit] { quit->Show(); },
         quit->btnReturn.Get(), quit->btnQuit.Get(), &quit->gameObject(), 1},
        {"quit: close is a return", [quit](auto a) { quit->Init(nullptr, a); }, [quit] { quit->Show(); },
         quit->btnClose.Get(), quit->btnReturn.Get(), &quit->gameObject(), 1},
        {"offline: ok twice", [offline](auto a) { offline->Init(a); }, [offline] { offline->Show(); },
         offline->btnOk.Get(), offline->btnOk.Get(), &offline->gameObject(), 1},
        {"offline: close only closes", [offline](auto a) { offline->Init(a); }, [offline] { offline->Show(); },
         offline->btnClose.Get(), offline->btnOk.Get(), &offline->gameObject(), 0},
    };
    for (Case& c : cases) {
        ASSERT_NE(c.first, nullptr) << c.name;
        ASSERT_NE(c.second, nullptr) << c.name;
        // The popup is shown before it gets its action, so the action belongs to this showing
        // only.
        c.show();
        int runs = 0;
        bool hiddenWhenRun = false;
        platform::GameObject* popup = c.popup;
        c.init([&runs, &hiddenWhenRun, popup] {
            ++runs;
            // Reads the popup's state at the moment the action runs. A check after the frame could
            // not tell whether the hide came before or after the action.
            hiddenWhenRun = !popup->activeSelf();
        });
        c.first->Press();
        // Pressed in the same frame, before the popup has hidden. The showing has already taken
        // its one press, so this one must do nothing.
        c.second->Press();
        // One frame is enough for the hide and the action that waits for it.
        engine.RunFrames(1);
        EXPECT_EQ(runs, c.expected) << c.name;
        if (c.expected > 0) {
            EXPECT_TRUE(hiddenWhenRun) << c.name << ": the action waits for the hide";
        }
        EXPECT_FALSE(popup->activeSelf()) << c.name;

        // Shown again without a new action: a press only closes it.
        c.show();
        // No action was set for this showing. One left over from the first would raise runs, which
        // is still in scope here.
        c.first->Press();
        engine.RunFrames(1);
        EXPECT_EQ(runs, c.expected) << c.name << ": the action went with the last showing";
        EXPECT_FALSE(popup->activeSelf()) << c.name;
    }
}

}  // namespace
