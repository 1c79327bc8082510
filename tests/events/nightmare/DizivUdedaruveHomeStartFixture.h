#pragma once
// The home screen of the start flow and the start step: a home screen with its block panel and a
// level path whose source gives the joined player one nightmare slot (its reveal mark is the
// service's), popups that note when they show in a shared trace, frames of 1/60 s of real time,
// and a host that runs the routines. The popups are the real classes under their template names;
// the test presses or closes them.
#include <cmath>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "DizivUdedaruveServiceFixture.h"
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "events/nightmare/ui/NightmareStartPopup.h"
#include "events/nightmare/ui/NightmareTutorialPopup.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/ButtonPlayHome.h"
#include "home/widgets/LevelHome.h"
#include "home/widgets/LevelHomeNightmare.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace test {

struct HomeTrace {
    static inline std::vector<std::string> lines;
};

class TracedStartPopup : public NightmareStartPopup {
  public:
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        HomeTrace::lines.push_back("start popup");
        NightmareStartPopup::OnShow(std::move(onCompleted), instant);
    }
};
class TracedTutorialPopup : public NightmareTutorialPopup {
  public:
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        HomeTrace::lines.push_back("tutorial");
        NightmareTutorialPopup::OnShow(std::move(onCompleted), instant);
    }
};
class TracedBoardPopup : public NightmareLeaderboardPopup {
  public:
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        HomeTrace::lines.push_back("board");
        FrameBase::OnShow(std::move(onCompleted), instant);
    }
};

// The service's slots as the boot wiring hands them to the path, with one nightmare slot third.
class OneNightmareSlot final : public LevelHomeNightmare {
  public:
    std::optional<std::vector<DizivUdedaruveHomeSlot>> GetHomeSlots(int32_t, int32_t count) override {
        if (!DizivUdedaruveService::HasJoined()) return std::nullopt;
        std::vector<DizivUdedaruveHomeSlot> slots;
        for (int32_t i = 0, level = 60; i < count; ++i)
            slots.push_back(i == 2 ? DizivUdedaruveHomeSlot::Nightmare()
                                   : DizivUdedaruveHomeSlot::Normal(level++));
        return slots;
    }
    bool IsHomeSlotsRevealed() override { return DizivUdedaruveService::IsHomeSlotsRevealed(); }
    void MarkHomeSlotsRevealed() override { DizivUdedaruveService::MarkHomeSlotsRevealed(); }
};

class RoutineHost : public platform::Behaviour {};

class HomeStartFixture : public DizivUdedaruveServiceFixture {
  protected:
    static constexpr const char* Templates[] = {NightmareStartPopup::TemplateName,
                                                NightmareTutorialPopup::TemplateName,
                                                NightmareLeaderboardPopup::TemplateName};
    void SetUp() override {
        DizivUdedaruveServiceFixture::SetUp();
        HomeTrace::lines.clear();
        KitTooltipManager::ResetForTests();
        LevelHomeNightmare::Install(&slots);
        RegisterStandIn<TracedStartPopup>(NightmareStartPopup::TemplateName);
        RegisterStandIn<TracedTutorialPopup>(NightmareTutorialPopup::TemplateName);
        RegisterStandIn<TracedBoardPopup>(NightmareLeaderboardPopup::TemplateName);
        platform::GameObject::Create("Audio")->AddComponent<SettingManager>();
        host = platform::GameObject::Create("Host")->AddComponent<RoutineHost>();
        home = MakeHome();
        // The home screen's own show, which rebuilds the path, is over before a case begins.
        Seconds(1.0);
    }
    void TearDown() override {
        for (const char* name : Templates) platform::Templates::Unregister(name);
        engine.reset();
        provider = nullptr;
        // Cases that run several arrangements start each from an empty device store.
        std::error_code ignored;
        std::filesystem::remove_all(data.path(), ignored);
        std::filesystem::create_directories(data.path(), ignored);
        KitTooltipManager::ResetForTests();
        LevelHomeNightmare::Install(nullptr);
        HomeTrace::lines.clear();
        DizivUdedaruveServiceFixture::TearDown();
    }
    template <class T>
    static void RegisterStandIn(const std::string& name) {
        platform::Templates::Unregister(name);
        UiTemplate::RegisterOnce(name, [](platform::GameObject& root) {
            root.AddComponent<T>();
            root.SetActive(false);
        });
    }
    // A home screen with its block panel (hidden) and a level path of seven nodes.
    static HomeFrame* MakeHome() {
        platform::ConstructionScope scope;
        auto* frame =
            platform::GameObject::CreateWith<platform::RectTransform>("Home")->AddComponent<HomeFrame>();
        platform::GameObject* panel = platform::GameObject::Create("BlockInput");
        panel->transform().SetParent(&frame->transform(), false);
        panel->SetActive(false);
        frame->blockInputPanel = panel;
        auto* root =
            platform::GameObject::CreateWith<platform::RectTransform>("LevelHome", &frame->transform());
        auto* path = root->AddComponent<LevelHome>();
        auto* play =
            platform::GameObject::CreateWith<platform::RectTransform>("ButtonPlayHome", &root->transform());
        auto* button = play->AddComponent<ButtonPlayHome>();
        button->btnPlayNormal = UiTemplate::ButtonChild(*play, "Normal");
        button->btnPlayHard = UiTemplate::ButtonChild(*play, "Hard");
        button->btnPlayVeryHard = UiTemplate::ButtonChild(*play, "VeryHard");
        path->buttonPlayHome = button;
        frame->levelHome = path;
        return frame;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Tick(1.0 / 60.0);
    }
    void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }
    platform::RoutineHandle Run(platform::Routine routine) {
        return host->StartCoroutine(std::move(routine));
    }
    bool EndsWithin(const platform::RoutineHandle& routine, int frames) {
        for (int i = 0; i < frames && routine.IsRunning(); ++i) Frames(1);
        return !routine.IsRunning();
    }
    template <class T>
    static T* Showing() {
        T* frame = FrameManager::Instance()->CheckShowingFrame<T>();
        return frame && frame->gameObject().activeSelf() ? frame : nullptr;
    }
    template <class T>
    static bool Close() {
        T* frame = Showing<T>();
        if (frame) frame->Hide();
        return frame != nullptr;
    }
    // Online, trusted time inside the window, and a player whose join the service confirmed.
    void ConfirmedOnline() {
        Online(true);
        Trust(InWindow);
        Joined(true);
    }
    // The board answers from the service now.
    void AnswerBoard() {
        DizivUdedaruveLbResult board;
        DizivUdedaruveLeaderboardEntry me;
        me.Rank = 50;
        me.IsPlayer = true;
        board.Entries = {me};
        ASSERT_TRUE(lb.Answer(board, "GetBoard"));
    }
    // Presses Start on the start popup that shows; false when none shows.
    static bool PressStart() {
        auto* popup = Showing<NightmareStartPopup>();
        if (!popup) return false;
        popup->OnStart();
        return popup->StartClicked();
    }
    std::vector<std::string> Tooltips() const { return KitTooltipManager::Shown(); }

    OneNightmareSlot slots;
    RoutineHost* host = nullptr;
    HomeFrame* home = nullptr;
};

}  // namespace test
