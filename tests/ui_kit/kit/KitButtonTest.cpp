#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/haptics/Vibrator.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/kit/KitButton.h"

namespace {

class KitButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::Vibrator::Device().Clear();
        audio = platform::GameObject::Create("Audio")->AddComponent<SettingManager>();
        auto* object = platform::GameObject::Create("Button");
        uiButton = object->AddComponent<platform::Button>();
        button = object->AddComponent<KitButton>();
        button->OnClicked.Add(onClick);
    }
    void TearDown() override { platform::Vibrator::Device().Clear(); }
    size_t Pulses() const {
        const auto records = platform::Vibrator::Device().Records();
        return static_cast<size_t>(std::count_if(records.begin(), records.end(), [](const auto& r) {
            return r.kind == platform::VibrationKind::Pulse;
        }));
    }

    platform::ScopedLogCapture log;
    platform::Engine engine;
    SettingManager* audio = nullptr;
    platform::Button* uiButton = nullptr;
    KitButton* button = nullptr;
    int clicks = 0;
    platform::Delegate<> onClick{[this] { ++clicks; }};
};

TEST_F(KitButtonTest, AClickSoundsVibratesAndRaisesOnClicked) {
    struct Case {
        const char* name;
        bool noSound;
        bool enabled;
        size_t sounds;
        int clicks;
    };
    const std::vector<Case> cases{
        {"plain", false, true, 1, 1},
        {"silent: still vibrates", true, true, 0, 1},
        {"disabled: sound and haptic, no event", false, false, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const size_t soundsBefore = audio->PlayedSounds().size();
        const size_t pulsesBefore = Pulses();
        clicks = 0;
        button->noSound = c.noSound;
        button->SetEnabled(c.enabled);
        uiButton->Press();
        EXPECT_EQ(audio->PlayedSounds().size() - soundsBefore, c.sounds);
        EXPECT_EQ(Pulses() - pulsesBefore, 1u);
        EXPECT_EQ(clicks, c.clicks);
    }
}

}  // namespace
