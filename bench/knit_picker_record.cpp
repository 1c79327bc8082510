// The knit picker's debug record, written on every pick in every build, so it must stay a matter
// of list appends and text joins:
//  - BM_KnitPickerRecordPick: the record calls of one pick with 200 candidates (a mark and a line
//    each), the summary lines, 8 occluders, 100 line-of-sight samples and the animation points;
//  - BM_KnitPickerBuildReport: both report texts of such a pick, as the overlay's panel and the
//    booster page read them every GUI event.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "gameplay/model/RuviPart.h"
#include "gameplay/model/RuviPartInfo.h"
#include "level_flow/boosters/KnitPickerDebugOverlay.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace {

using Overlay = KnitPickerDebugOverlay;

constexpr int kCandidates = 200;
constexpr int kSamples = 100;
constexpr int kOccluders = 8;

struct Pick {
    platform::Engine engine;
    std::vector<std::unique_ptr<RuviPartInfo>> infos;
    std::vector<RuviPart*> parts;
    std::vector<std::string> lines;

    Pick() {
        for (int i = 0; i < kCandidates; ++i) {
            infos.push_back(std::make_unique<RuviPartInfo>(static_cast<RuviColor>(i % 8), i % 5, nullptr));
            lines.push_back("[" + std::to_string(i + 1) + "] Blue: 3 at p=2, nearest depth 12.50");
        }
        for (int i = 0; i < kOccluders; ++i)
            parts.push_back(platform::GameObject::Create("Part " + std::to_string(i))->AddComponent<RuviPart>());
    }

    void Record() {
        Overlay::SelectionRecord record;
        for (int i = 0; i < kCandidates; ++i) {
            record.AddMark(infos[static_cast<size_t>(i)].get(), i == 0);
            record.Lines.push_back(lines[static_cast<size_t>(i)]);
        }
        Overlay::BeginRecord("target Crimson p=2 L3");
        Overlay::AppendSelection(record);
        Overlay::AppendSummary("view: angle 35.20, occluders 1, visible 40/48, aim viewport (0.52, 0.47), margin 0.10");
        for (int i = 0; i < kOccluders; ++i) Overlay::RecordOccluder(parts[static_cast<size_t>(i)], "in front on the aiming ray");
        for (int i = 0; i < kSamples; ++i)
            Overlay::RecordSample({static_cast<float>(i * 7 % 1080), static_cast<float>(i * 13 % 1920)},
                                  static_cast<Overlay::SampleResult>(i % 3));
        Overlay::RecordAnim({540.4f, 960.6f}, {548.2f, 955.1f}, {560.f, 1002.5f});
    }
};

void BM_KnitPickerRecordPick(benchmark::State& state) {
    Pick pick;
    for (auto _ : state) {
        pick.Record();
        benchmark::DoNotOptimize(Overlay::Marks.data());
    }
    Overlay::ResetForTests();
}
BENCHMARK(BM_KnitPickerRecordPick);

void BM_KnitPickerBuildReport(benchmark::State& state) {
    Pick pick;
    pick.Record();
    for (auto _ : state) {
        std::string selection = Overlay::BuildSelectionReport();
        std::string report = Overlay::BuildReport();
        benchmark::DoNotOptimize(selection.data());
        benchmark::DoNotOptimize(report.data());
    }
    Overlay::ResetForTests();
}
BENCHMARK(BM_KnitPickerBuildReport);

}  // namespace
