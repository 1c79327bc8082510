#pragma once
// The Winter Trinkets mini-game switched on for the test (the game keeps it off), its session seam
// wired as at boot: a fresh device
// store in UTC+7 at 2026-12-20 10:00 local, a player record, a board record, four stages of the
// test's own (stage i pays 100 × (i + 1) coins) over one set of four boards, the reward
// presentation's template, and helpers for the event's payload, the home flow and taps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "ads/RuzIRE.h"
#include "boot/wiring/Wiring.h"
#include "events/EventIndexStorage.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsConfig.h"
#include "events/seasonal/winter_trinkets/WinterTrinketsLayoutConfig.h"
#include "events/seasonal/winter_trinkets/ui/WinterTrinketsPopup.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/services/Services.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "player_data/cloud/EventIds.h"
#include "player_data/record/GameData.h"
#include "player_data/record/MiniGameData1.h"
#include "remote_config/BackendTestSupport.h"
#include "shop/offers/christmas/ChristmasIapService.h"
#include "shop/offers/christmas/WinterTrinketsPayload.h"
#include "shop/offers/christmas/WinterTrinketsSessionHooks.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UICustomInputModule.h"

namespace winter_trinkets_test {

using platform::DateTime;
using platform::DateTimeKind;
using platform::TimeSpan;

// The board as far as the steps and the unlock popup see it: a popup that shows and hides. It
// skips the real board's own lifecycle so these tests do not depend on it.
class StandInBoard : public WinterTrinketsPopup {
  public:
    void Awake() override {}
    void OnEnable() override {}
    void OnDisable() override {}
    void OnDestroy() override {}
    void Update() override {}
    void OnShow(std::function<void()> onCompleted, bool instant) override {
        FrameBase::OnShow(std::move(onCompleted), instant);
    }
    void Hide(std::function<void()> onCompleted = nullptr, bool instant = false, bool holdCallback = false) override {
        FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    }
};

class Host : public platform::Behaviour {};

// A step after the mini-game's, to see whether the flow went on.
class NextStep : public HomeFlowStepSO {
  public:
    int ran = 0;
    bool OnCanExecute() override { return SetResultOk(0); }
    platform::Routine OnExecute() override {
        ++ran;
        co_return;
    }
};

class WinterTrinketsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        SetNow(DateTime(2026, 12, 20, 10, 0, 0, DateTimeKind::Local));
        ForgetStatics();
        engine = test::EngineWithShippedTable(data.path(), resources.path());
        // The analytics services the grants report through.
        backend_test::RunUntilReady(*engine);
        GameData::Install(GameData::CreateGameData());
        MiniGameData1::SetInstance(MiniGameData1::CreateGameData());
        // The steps, and the session seam as the boot fills it.
        wiring::HomeFlow();
        RegisterWinterTrinketsSessionHooks();
        ChristmasIapService::OverrideMinigameSwitchForTests(true);

        stages = platform::ScriptableObject::CreateInstance<WinterTrinketsConfig>();
        for (int32_t i = 0; i < 4; ++i) {
            WinterTrinketsStageEntry entry;
            entry.stage = i + 1;
            entry.rewardPreview.rewards = std::vector<Reward>{Reward(Reward::Type::Coins, 100 * (i + 1))};
            stages->stages.push_back(entry);
        }
        WinterTrinketsConfig::SetOverride(stages);
        boards = platform::ScriptableObject::CreateInstance<WinterTrinketsLayoutConfig>();
        WinterTrinketsLayoutSet set;
        for (int32_t i = 0; i < 4; ++i) {
            WinterTrinketsLayout layout;
            layout.width = 3;
            layout.height = 3;
            WinterTrinketsGem gem;
            gem.itemType = ItemType::Item_1x1_Ball;
            gem.gemPosIds = {0};
            layout.winterTrinketsGems.push_back(gem);
            set.winterTrinketsLayouts.push_back(layout);
        }
        boards->winterTrinketsLayoutSet.push_back(set);
        WinterTrinketsLayoutConfig::SetOverride(boards);

        Template(PurchaseSuccessPopup::TemplateName, [] { PurchaseSuccessPopup::RegisterTemplate(); });
        auto* events = platform::GameObject::Create("EventSystem");
        events->AddComponent<platform::EventSystem>();
        events->AddComponent<UICustomInputModule>();
        host = platform::GameObject::Create("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        for (platform::ScriptableObject* step : steps) platform::Object::DestroyImmediate(step);
        WinterTrinketsConfig::SetOverride(nullptr);
        WinterTrinketsLayoutConfig::SetOverride(nullptr);
        ChristmasIapService::OverrideMinigameSwitchForTests(std::nullopt);
        UnregisterWinterTrinketsSessionHooks();
        wiring::UnwireHomeFlow();
        MiniGameData1::SetInstance(nullptr);
        GameData::Install(nullptr);
        engine.reset();
        for (const std::string& name : added) platform::Templates::Unregister(name);
        ForgetStatics();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }
    static void ForgetStatics() {
        EventIndexStorage::Forget();
        EventPayloadStorage::ForgetAll();
        RuzIRE::ClearSentEvents();
    }
    static void SetNow(DateTime local) { platform::DeviceClock::SetUtcNow(local.ToUniversalTime()); }
    static int64_t NowUnix() { return platform::DeviceClock::UtcNow().ToUnixTimeSeconds(); }

    // Registers a template for the test when none is there yet; TearDown takes it out again.
    void Template(const char* name, const std::function<void()>& registerIt) {
        if (platform::Templates::Has(name)) return;
        registerIt();
        added.push_back(name);
    }
    void StandInBoardTemplate() {
        Template(WinterTrinketsPopup::TemplateName, [] {
            platform::Templates::Register(
                WinterTrinketsPopup::TemplateName,
                [](platform::GameObject& root) {
                    root.AddComponent<StandInBoard>();
                    root.SetActive(false);
                },
                platform::Templates::TransformOf<platform::RectTransform>());
        });
    }

    // The session's payload (saved): started, its window ending in `hoursLeft` hours.
    std::shared_ptr<WinterTrinketsPayload> Session(bool boardStarted, int64_t hoursLeft = 48) {
        auto payload = std::make_shared<WinterTrinketsPayload>();
        payload->isInitialized = true;
        payload->startedSession = true;
        payload->startedMinigame = boardStarted;
        payload->isNewFirstStage = true;
        payload->lastLoginUnixTime = NowUnix();
        payload->endEventUnixTime = NowUnix() + hoursLeft * 3600;
        ChristmasIapService::SavePayload(payload);
        return payload;
    }
    static std::shared_ptr<WinterTrinketsPayload> Payload() {
        return EventService::FindPayload<WinterTrinketsPayload>(EventIds::ChristmasMinigame);
    }
    // The board record at that layout with those stages claimed and that many pickaxes.
    static MiniGameData1& Board(int32_t layout, std::vector<int32_t> claimed, int32_t pickaxes) {
        MiniGameData1& board = *MiniGameData1::Instance();
        board.SetLayout(layout);
        board.claimed = std::move(claimed);
        board.pickaxes = pickaxes;
        MiniGameData1::Save();
        return board;
    }

    // A flow of the given mini-game step followed by NextStep.
    template <class T>
    T* Flow() {
        flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        auto* step = platform::ScriptableObject::CreateInstance<T>();
        step->stepName = platform::TypeName<T>();
        next = platform::ScriptableObject::CreateInstance<NextStep>();
        next->stepName = "Next";
        profile->steps = {platform::Ref<HomeFlowStepSO>(step), platform::Ref<HomeFlowStepSO>(next)};
        steps = {step, next};
        flow->flowProfile = profile;
        return step;
    }
    void StartFlow(HomeFlowTrigger trigger) {
        host->StartCoroutine(flow->StartFlow(trigger));
        engine->RunFrames(3);
    }
    bool FlowEnds(int frames = 60) {
        return engine->RunUntil([&] { return !flow->IsRunningFlow(); }, frames);
    }

    template <class T>
    static T* Showing() {
        return FrameManager::Instance()->CheckShowingFrame<T>();
    }
    // A finger on the button; the popup has a frame to react.
    bool Tap(const platform::Ref<KitButton>& button) {
        if (!button || !platform::UIPointer::Click(&button->UiButton()->gameObject())) return false;
        engine->RunFrames(3);
        return true;
    }
    // The text values of one field over every analytics event of that name, in order.
    static std::vector<std::string> Values(const char* event, const char* field) {
        std::vector<std::string> values;
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events(event))
            for (const auto& p : e.parameters)
                if (p.name == field) {
                    if (const auto* text = std::get_if<std::string>(&p.value)) values.push_back(*text);
                }
        return values;
    }
    static bool Sent(const std::string& name) {
        for (const std::string& sent : RuzIRE::SentFirebaseEvents())
            if (sent == name) return true;
        return false;
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    WinterTrinketsConfig* stages = nullptr;
    WinterTrinketsLayoutConfig* boards = nullptr;
    Host* host = nullptr;
    HomeFlowManager* flow = nullptr;
    NextStep* next = nullptr;
    std::vector<platform::ScriptableObject*> steps;
    std::vector<std::string> added;
};

}  // namespace winter_trinkets_test
