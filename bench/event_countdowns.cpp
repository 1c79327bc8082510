// Thirty event countdowns on show for a minute of frames (3600 frames at the fixed 1/60 s step):
// ten cycle-event countdowns on an offer payload's end, ten light offer countdowns and ten
// custom countdowns with their clock icon. Each polls every 0.2 s of real time and must write its
// text only when the whole seconds change: about 61 writes a widget, checked after every run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "events/EventService.h"
#include "events/SimpleTimerEvent.h"
#include "events/TimerCustom.h"
#include "events/TimerEvent.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/offers/seasonal/SummerOffer1Payload.h"
#include "shop/offers/starter_pack/StarterPackIapPayload.h"
#include "support/BenchFolder.h"

namespace {

constexpr int PerKind = 10;
constexpr int Frames = 60 * 60;
// The initial text, one per whole second of the minute, and at most one more for a boundary
// that falls on the last poll.
constexpr int64_t MaxWritesPerWidget = 62;

struct CountdownScene {
    std::unique_ptr<platform::Engine> engine;
    std::vector<TimerEvent*> events;
    std::vector<SimpleTimerEvent*> simples;
    std::vector<TimerCustom*> customs;

    explicit CountdownScene(const BenchFolder& folder) {
        engine = std::make_unique<platform::Engine>(folder.Options(false));
        const platform::DateTime now(2026, 3, 5, 3, 0, 0, platform::DateTimeKind::Utc);
        platform::DeviceClock::SetUtcNow(now);
        const int64_t nowUnix = now.ToUnixTimeSeconds();
        auto starter = std::make_shared<StarterPackIapPayload>();
        starter->endEventUnixTime = nowUnix + 2 * 3600;
        EventService::SavePayload(EventIds::StarterPackIap, starter);
        auto summer = std::make_shared<SummerOffer1Payload>();
        summer->endEventUnixTime = nowUnix + 50 * 3600;
        EventService::SavePayload(EventIds::SummerOffer1, summer);
        const auto clock = platform::RuntimeAnimatorController::FromJson(R"({
            "clips": [{"name": "Icon_Clock", "length": 1, "loop": true}],
            "parameters": [{"name": "IsFinished", "type": "Bool"}],
            "defaultState": "Icon_Clock", "states": [{"name": "Icon_Clock"}]})");

        for (int i = 0; i < PerKind; ++i) {
            auto* timer = Widget<TimerEvent>();
            timer->eventId = EventIds::StarterPackIap;
            timer->usePayloadTime = true;
            events.push_back(timer);
            auto* simple = Widget<SimpleTimerEvent>();
            simple->eventId = EventIds::SummerOffer1;
            simples.push_back(simple);
            auto* custom = Widget<TimerCustom>();
            platform::GameObject* icon = platform::GameObject::Create("Clock", &custom->transform());
            icon->AddComponent<platform::Animator>()->SetRuntimeAnimatorController(clock);
            // Ends a tenth of a second apart, so the widgets change their seconds on different polls.
            custom->SetEndTime(now.AddTicks((300 + i) * 10'000'000LL + i * 1'000'000LL));
            customs.push_back(custom);
        }
        for (auto* widget : events) widget->gameObject().SetActive(true);
        for (auto* widget : simples) widget->gameObject().SetActive(true);
        for (auto* widget : customs) widget->gameObject().SetActive(true);
    }
    ~CountdownScene() {
        engine.reset();
        platform::DeviceClock::Reset();
    }

    template <class W>
    static W* Widget() {
        platform::GameObject* object = platform::GameObject::CreateWith<platform::RectTransform>("Countdown");
        object->SetActive(false);
        auto* widget = object->AddComponent<W>();
        widget->txt = object->AddComponent<platform::Text>();
        return widget;
    }

    // The most text writes of any widget; -1 when one of them has stopped counting.
    int64_t MostWrites() const {
        int64_t most = 0;
        auto take = [&](const auto& widgets) {
            for (const auto* widget : widgets) {
                if (widget->IsFinished()) return false;
                most = std::max(most, widget->TextWrites());
            }
            return true;
        };
        if (!take(events) || !take(simples) || !take(customs)) return -1;
        return most;
    }
};

void BM_EventCountdowns_30Widgets60s(benchmark::State& state) {
    BenchFolder folder;
    int64_t most = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<CountdownScene>(folder);
        state.ResumeTiming();
        for (int frame = 0; frame < Frames; ++frame) scene->engine->Tick();
        state.PauseTiming();
        most = scene->MostWrites();
        scene.reset();
        state.ResumeTiming();
        if (most < 0 || most > MaxWritesPerWidget) {
            state.SkipWithError(most < 0 ? "a countdown finished early" : "a countdown wrote its text between seconds");
            break;
        }
    }
    state.counters["frames"] = Frames;
    state.counters["max_text_writes_per_widget"] = static_cast<double>(most);
}
BENCHMARK(BM_EventCountdowns_30Widgets60s)->Unit(benchmark::kMillisecond);

}  // namespace
