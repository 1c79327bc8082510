// Cost of one bus message delivered to 100 listeners, and of one raise of an
// event with 100 callbacks, for comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/bus/Bus.h"
#include "platform/bus/Event.h"

namespace {

struct Tapped {
    int id;
};

class Counter : public platform::IListener<Tapped> {
  public:
    // Adding to a running sum gives each delivery a visible effect that the benchmark can read
    // back afterwards.
    void React(const Tapped& message) override { sum += message.id; }
    long sum = 0;
};

void BM_BusSendTo100Listeners(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Counter>> listeners;
    for (int i = 0; i < count; ++i) {
        listeners.push_back(std::make_unique<Counter>());
        // The second argument cycles through 0, 1 and 2, so 100 listeners split 34, 33 and 33.
        platform::Bus::Subscribe<Tapped>(listeners.back().get(), i % 3);
    }
    int id = 0;
    for (auto _ : state) {
        platform::Bus::Send(Tapped{++id});
    }
    benchmark::DoNotOptimize(listeners.front()->sum);
    // Items are deliveries, not sends: with an argument of 100, one iteration counts as 100.
    state.SetItemsProcessed(state.iterations() * count);
    // The bus was handed raw pointers, so it is cleared before the vector destroys the listeners
    // on return.
    platform::Bus::Clear();
}
BENCHMARK(BM_BusSendTo100Listeners)->Arg(100);

void BM_BusSubscribeUnsubscribe(benchmark::State& state) {
    std::vector<std::unique_ptr<Counter>> listeners(100);
    for (auto& l : listeners) {
        l = std::make_unique<Counter>();
        platform::Bus::Subscribe<Tapped>(l.get());
    }
    Counter extra;
    // Each pass removes what it added, so every subscribe starts from the same 100 listeners.
    for (auto _ : state) {
        platform::Bus::Subscribe<Tapped>(&extra);
        platform::Bus::Unsubscribe<Tapped>(&extra);
    }
    platform::Bus::Clear();
}
BENCHMARK(BM_BusSubscribeUnsubscribe);

void BM_EventInvoke100Callbacks(benchmark::State& state) {
    platform::Event<int> event;
    long sum = 0;
    // The callbacks hold sum by reference, so it must outlive every Invoke.
    for (int i = 0; i < 100; ++i) event.Add([&sum](int v) { sum += v; });
    int v = 0;
    for (auto _ : state) event.Invoke(++v);
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_EventInvoke100Callbacks);

}  // namespace
