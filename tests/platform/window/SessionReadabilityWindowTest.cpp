// What a player reads on a phone, checked by where the UI renderer reports it drew each text and
// icon: at 720x1280 (a 16:9 phone, no notch) and 1080x2400 (a 20:9 phone whose notch and home
// indicator take bands at the top and bottom), the home screen, the level's HUD and the popups of
// a level keep every text, icon and button inside the safe area, each text at a readable glyph
// size, inside its own place and its panel, and not cut by a mask.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "boot/GameEntry.h"
#include "gameplay/TempData.h"
#include "gameplay/level/AutoPlayer.h"
#include "gameplay/level/GameUIController.h"
#include "home/screen/HomeFrame.h"
#include "level_flow/outcome/ContinueLoseHeartPopup.h"
#include "level_flow/outcome/ContinuePopup.h"
#include "level_flow/outcome/LoseHeartPopup.h"
#include "level_flow/outcome/LosePopup.h"
#include "level_flow/outcome/WinPopup.h"
#include "level_flow/tutorials/TutorialBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/SystemInfo.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/window/FrameRenderer.h"
#include "platform/window/GameWindowTestSupport.h"
#include "platform/window/UiRenderer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowTestSupport.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitSafeArea.h"

namespace {

using DrawnText = platform::window::UiRenderer::DrawnText;
using DrawnIcon = platform::window::UiRenderer::DrawnIcon;

struct Phone {
    int width, height;
    int notchTop, notchBottom;  // pixels
};

std::string PhoneName(const testing::TestParamInfo<Phone>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

// The first level whose win leaves for the home screen: the boot goes home, and Play enters it.
constexpr int32_t kLevel = WinPopup::LastInPlaceLevel + 1;

struct Box {
    float x0, y0, x1, y1;
    bool Contains(const Box& inner, float slackX, float slackY) const {
        return inner.x0 >= x0 - slackX && inner.x1 <= x1 + slackX && inner.y0 >= y0 - slackY &&
               inner.y1 <= y1 + slackY;
    }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
}

Box InkOf(const DrawnText& t) { return {t.inkX0, t.inkY0, t.inkX1, t.inkY1}; }
Box PlaceOf(const DrawnText& t) { return {t.x0, t.y0, t.x1, t.y1}; }
Box ClipOf(const DrawnText& t) { return {t.clipX0, t.clipY0, t.clipX1, t.clipY1}; }
Box ToBox(const window_test::ScreenBox& b) { return {b.x0, b.y0, b.x1, b.y1}; }

class SessionReadabilityWindowTest : public window_test::GameWindowTest, public testing::WithParamInterface<Phone> {
  protected:
    void SetUp() override {}
    void TearDown() override {
        TempData::IsGameplayClicked = false;
        GameWindowTest::TearDown();
    }

    void StartGame(int32_t level) {
        const Phone phone = GetParam();
        SetUpGame(level, 5, 1000, phone.width, phone.height);
        if (IsSkipped() || HasFatalFailure()) return;
        window->input().SetSafeAreaInsets({0, phone.notchTop, 0, phone.notchBottom});
        platform::Random::InitState(3);
        entry_ = &BootGame();
        ASSERT_TRUE(engine->RunUntil(
            [&] { return ActiveScene() == "Home" && !entry_->IsLoadingScreenShowing() && !HomeFrame::IsHomeEntryBusy(); },
            60 * 20))
            << "at " << ActiveScene();
        engine->RunSeconds(0.5);
    }
    void EnterLevel() {
        platform::Button* face = window_test::ShownPlayFace();
        ASSERT_NE(face, nullptr);
        ASSERT_NO_FATAL_FAILURE(Click(face->gameObject()));
        ASSERT_NO_FATAL_FAILURE(WaitForLevel(*entry_));
        ASSERT_TRUE(engine->RunUntil([] { return AutoPlayer::CanTap(); }, 60 * 30)) << "the level takes taps";
        engine->RunSeconds(0.5);
    }

    void Draw(const std::string& shot) {
        renderer->ui()->SetRecording(true);
        window->BindFramebuffer();
        renderer->Draw(window->width(), window->height());
        window->Present();
        const Phone phone = GetParam();
        window_test::KeepShot(shot + "_" + std::to_string(phone.width), phone.width, phone.height, window->ReadPixels());
    }

    // The safe area in framebuffer pixels (the window's pixels are the engine's screen here).
    Box SafeBox() const {
        const platform::Rect area = platform::Screen::safeArea();
        return {area.x, area.y, area.x + area.width, area.y + area.height};
    }

    // The nearest panel a text stands on: the closest object above it with an image smaller than
    // the screen (a full-screen dim or backdrop is no panel).
    bool PanelOf(const platform::GameObject& object, Box& panel) const {
        const Phone phone = GetParam();
        for (const platform::Transform* t = object.transform().parent(); t; t = t->parent()) {
            const auto* image = t->gameObject().GetComponent<platform::Image>();
            if (!image || !image->enabled() || image->color().a <= 0.f) continue;
            const Box box = ToBox(window_test::ScreenBoxOf(t->gameObject()));
            if (box.x1 - box.x0 >= phone.width - 1 && box.y1 - box.y0 >= phone.height * 0.5f) continue;
            panel = box;
            return true;
        }
        return false;
    }

    // Every text and icon the last frame drew under `root` (all when none): readable and in place.
    void ExpectReadable(const std::string& what, const platform::GameObject* root = nullptr) {
        const Phone phone = GetParam();
        // A glyph of 16 pixels at 720 wide (about 2.2 mm on a phone of that width), the same share
        // of the width on wider screens.
        const float minPixels = 16.f * static_cast<float>(phone.width) / 720.f;
        const Box safe = SafeBox();
        auto under = [&](int32_t id) -> const platform::GameObject* {
            for (const platform::Text* text : platform::FindObjectsOfType<platform::Text>())
                if (text->gameObject().GetInstanceID() == id) return &text->gameObject();
            for (const platform::Image* image : platform::FindObjectsOfType<platform::Image>())
                if (image->gameObject().GetInstanceID() == id) return &image->gameObject();
            return nullptr;
        };
        int texts = 0;
        for (const DrawnText& t : renderer->ui()->drawnTexts()) {
            const platform::GameObject* object = under(t.objectId);
            if (!object) continue;
            if (root && !object->transform().IsChildOf(&root->transform())) continue;
            const std::string name = what + "/" + object->name() + " \"" + t.text + "\"";
            ++texts;
            EXPECT_GE(t.pixels, minPixels) << name << " is too small to read";
            const Box ink = InkOf(t);
            // Lines are a little taller than the glyphs: a quarter of the size above and below.
            const float slackY = 0.25f * static_cast<float>(t.pixels);
            EXPECT_TRUE(PlaceOf(t).Contains(ink, 2.f, slackY)) << name << " drawn " << ink << " runs out of its place " << PlaceOf(t);
            EXPECT_TRUE(ClipOf(t).Contains(ink, 1.f, 1.f)) << name << " drawn " << ink << " is cut by " << ClipOf(t);
            EXPECT_TRUE(safe.Contains(ink, 0.f, 0.f)) << name << " drawn " << ink << " leaves the safe area " << safe;
            Box panel{};
            if (PanelOf(*object, panel)) {
                EXPECT_TRUE(panel.Contains(ink, 2.f, slackY)) << name << " drawn " << ink << " leaves its panel " << panel;
            }
        }
        EXPECT_GT(texts, 0) << what << ": texts were drawn";
        for (const DrawnIcon& icon : renderer->ui()->drawnIcons()) {
            const platform::GameObject* object = under(icon.objectId);
            if (!object || (root && !object->transform().IsChildOf(&root->transform()))) continue;
            const Box box{icon.x0, icon.y0, icon.x1, icon.y1};
            EXPECT_TRUE(safe.Contains(box, 0.f, 0.f))
                << what << "/" << object->name() << " icon \"" << icon.sprite << "\" " << box << " leaves the safe area " << safe;
        }
        for (const platform::Button* button : platform::FindObjectsOfType<platform::Button>()) {
            const platform::GameObject& object = button->gameObject();
            if (!object.activeInHierarchy() || (root && !object.transform().IsChildOf(&root->transform()))) continue;
            if (!platform::UIPointer::IsReachable(object)) continue;  // under a popup: not what a player sees
            const Box box = ToBox(window_test::ScreenBoxOf(object));
            if (box.x1 - box.x0 >= phone.width - 1 && box.y1 - box.y0 >= phone.height - 1) continue;  // a tap-anywhere cover
            EXPECT_TRUE(safe.Contains(box, 0.5f, 0.5f))
                << what << "/" << object.name() << " button " << box << " leaves the safe area " << safe;
        }
    }

    // A player past the level's lessons: their text box would sit over the popups.
    void FinishLessons() {
        for (int step = 0; step < 8; ++step) {
            TutorialBase* lesson = TutorialBase::CurrentTutorial();
            if (!lesson) break;
            lesson->Finish();
            engine->RunSeconds(0.5);
        }
    }

    GameEntry* entry_ = nullptr;
};

// The safe-area fitter on the home screen's and the HUD's root panels takes them out of the bands;
// what they hold follows.
TEST_P(SessionReadabilityWindowTest, HomeScreenAndLevelHudKeepToTheSafeAreaAndRead) {
    ASSERT_NO_FATAL_FAILURE(StartGame(kLevel));
    const Box safe = SafeBox();
    ASSERT_EQ(safe.y1, GetParam().height - GetParam().notchTop) << "the notch is what the screen reports";

    Draw("safe_home");
    int fitted = 0;
    for (const KitSafeArea* area : platform::FindObjectsOfType<KitSafeArea>()) {
        if (!area->gameObject().activeInHierarchy()) continue;
        const Box box = ToBox(window_test::ScreenBoxOf(area->gameObject()));
        EXPECT_TRUE(safe.Contains(box, 0.5f, 0.5f) && box.Contains(safe, 0.5f, 0.5f))
            << area->gameObject().name() << " " << box << " fills the safe area " << safe;
        ++fitted;
    }
    EXPECT_GE(fitted, 1) << "the home screen sits in the safe area";
    ASSERT_NO_FATAL_FAILURE(ExpectReadable("home"));

    ASSERT_NO_FATAL_FAILURE(EnterLevel());
    FinishLessons();
    Draw("safe_hud");
    auto* ui = platform::FindObjectOfType<GameUIController>();
    ASSERT_NE(ui, nullptr);
    for (const KitSafeArea* area : ui->GetComponentsInChildren<KitSafeArea>()) {
        const Box box = ToBox(window_test::ScreenBoxOf(area->gameObject()));
        EXPECT_TRUE(safe.Contains(box, 0.5f, 0.5f) && box.Contains(safe, 0.5f, 0.5f))
            << area->gameObject().name() << " " << box << " fills the safe area " << safe;
        ++fitted;
    }
    EXPECT_GE(fitted, 3) << "the HUD's panels sit in the safe area";
    ASSERT_NO_FATAL_FAILURE(ExpectReadable("hud", &ui->gameObject()));
}

// The popups a level ends with, each shown over the level as the game shows it.
TEST_P(SessionReadabilityWindowTest, PopupsOfALevelReadInsideTheSafeArea) {
    ASSERT_NO_FATAL_FAILURE(StartGame(kLevel));
    ASSERT_NO_FATAL_FAILURE(EnterLevel());
    FinishLessons();
    struct Case {
        const char* name;
        std::function<FrameBase*()> open;
    };
    const std::vector<Case> cases = {
        {"win", [] {
             WinPopup::RegisterTemplates();
             auto* popup = FrameManager::Instance()->Push<WinPopup>();
             if (popup) popup->Init(LevelModeType::Normal, kLevel);
             return popup;
         }},
        {"continue", [] {
             ContinuePopup::RegisterTemplates();
             auto* popup = FrameManager::Instance()->Push<ContinuePopup>();
             if (popup) popup->Init(ReviveType::AddBasket);
             return popup;
         }},
        {"continue_lose_heart", [] {
             ContinueLoseHeartPopup::RegisterTemplates();
             auto* popup = FrameManager::Instance()->Push<ContinueLoseHeartPopup>();
             if (popup) popup->Init(ReviveType::AddBasket);
             return popup;
         }},
        {"lose_heart", [] {
             TempData::IsGameplayClicked = true;
             LoseHeartPopup::RegisterTemplates();
             return static_cast<FrameBase*>(FrameManager::Instance()->Push<LoseHeartPopup>());
         }},
        {"lose", [] {
             LosePopup::RegisterTemplates();
             return static_cast<FrameBase*>(FrameManager::Instance()->Push<LosePopup>());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameBase* popup = c.open();
        ASSERT_NE(popup, nullptr);
        engine->RunSeconds(1.0);  // the showing's animation
        ASSERT_TRUE(popup->gameObject().activeInHierarchy());
        Draw(std::string("safe_") + c.name);
        ASSERT_NO_FATAL_FAILURE(ExpectReadable(c.name, &popup->gameObject()));
        popup->Hide(nullptr, true);
        engine->RunFrames(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Phones, SessionReadabilityWindowTest, testing::Values(Phone{720, 1280, 0, 0}, Phone{1080, 2400, 144, 72}),
                         PhoneName);

}  // namespace
