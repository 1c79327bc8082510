/*
 * Checks the audio-ad feature's settings, its attribution-id routine and its slot component, each
 * without the manager. Settings are built in code or read from JSON in a resource folder, and then
 * looked up, logged through or handed to the id routine. Small recording classes take the place of
 * the id source, the id sink and the slot registrar, so the tests can count calls and compare
 * their order. All three parts keep static state, so the tests share one fixture that clears it on
 * both sides. Where time matters, an engine is run and durations are read from its game clock.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ads/audio/OdeeoAdSlot.h"
#include "ads/audio/OdeeoSettings.h"
#include "ads/audio/OdeeoUserIdBridge.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/TempDir.h"

namespace {

using platform::LogType;

// With createOnInit false the unit is left out of ActivePlacements, though lookups by kind still
// reach it.
OdeeoPlacement Placement(std::string id, OdeeoAdKind kind, bool createOnInit = true) {
    OdeeoPlacement p;
    p.placementId = std::move(id);
    p.kind = kind;
    p.createOnInit = createOnInit;
    return p;
}

// Turns the result into ids for comparison. The pointers are used at once, so a later change to
// the placement list does no harm here.
std::vector<std::string> Ids(const std::vector<const OdeeoPlacement*>& list) {
    std::vector<std::string> out;
    for (const auto* p : list) out.push_back(p->placementId);
    return out;
}

// Forgets every static the feature keeps, before and after each test.
class OdeeoStatics : public ::testing::Test {
  protected:
    // Constructor and destructor enclose the whole test body, so an engine or recorder local to a
    // test is already gone when the second reset runs.
    OdeeoStatics() { Reset(); }
    ~OdeeoStatics() override { Reset(); }
    static void Reset() {
        OdeeoSettings::SetInstanceForTesting(std::nullopt);
        OdeeoSettings::SetBuildAppKey("");
        OdeeoUserIdBridge::ResetStatics();
        OdeeoAdSlot::SetRegistrar(nullptr);
    }
};

using OdeeoSettingsTest = OdeeoStatics;

TEST_F(OdeeoSettingsTest, LookupsSkipBlankIdsAndKeepListOrder) {
    OdeeoSettings defaults;
    // The default list has four entries but none with a usable id, so nothing is active and a
    // search for any of the five kinds finds nothing.
    EXPECT_EQ(defaults.placements.size(), 4u);
    EXPECT_TRUE(defaults.ActivePlacements().empty());
    for (auto kind : {OdeeoAdKind::AudioIcon, OdeeoAdKind::RewardedAudioIcon, OdeeoAdKind::AudioBanner,
                      OdeeoAdKind::RewardedAudioBanner, OdeeoAdKind::DisplayBanner})
        EXPECT_EQ(defaults.Find(kind), nullptr);

    OdeeoSettings s;
    // Of these five, the first drops out for its blank id and banner_late for createOnInit being
    // false, leaving icon_a, icon_b and rw. A search for an audio icon passes over the blank entry
    // too and stops at icon_a.
    s.placements = {Placement("  ", OdeeoAdKind::AudioIcon), Placement("icon_a", OdeeoAdKind::AudioIcon),
                    Placement("banner_late", OdeeoAdKind::AudioBanner, false),
                    Placement("icon_b", OdeeoAdKind::AudioIcon), Placement("rw", OdeeoAdKind::RewardedAudioIcon)};
    EXPECT_EQ(Ids(s.ActivePlacements()), (std::vector<std::string>{"icon_a", "icon_b", "rw"}));
    ASSERT_NE(s.Find(OdeeoAdKind::AudioIcon), nullptr);
    EXPECT_EQ(s.Find(OdeeoAdKind::AudioIcon)->placementId, "icon_a");
    // Find ignores createOnInit: a unit made later is still found by kind.
    ASSERT_NE(s.Find(OdeeoAdKind::AudioBanner), nullptr);
    EXPECT_EQ(s.FindById(""), nullptr);
    // Ids are compared with case.
    EXPECT_EQ(s.FindById("ICON_A"), nullptr);
    // The address is compared, not just the id: the lookup gives the list's own element at index
    // 3, not a copy.
    EXPECT_EQ(s.FindById("icon_b"), &s.placements[3]);
    // Each walk sees the current list.
    s.placements[1].placementId = "";
    EXPECT_EQ(Ids(s.ActivePlacements()), (std::vector<std::string>{"icon_b", "rw"}));
}

TEST_F(OdeeoSettingsTest, AssetLoadsOverDefaultsAndMissingAssetFallsBack) {
    // The folder starts empty, which is the missing-asset case. It is declared before the engine
    // so that it outlives it.
    test::TempDir resources;
    platform::EngineOptions options;
    options.resourceDir = resources.path();
    platform::Engine engine(options);
    {
        platform::ScopedLogCapture log;
        OdeeoSettings& missing = OdeeoSettings::Instance();
        // The name tells which way the settings came about: the fallback name for built-in
        // defaults, the resource name for a loaded asset.
        EXPECT_EQ(missing.name, OdeeoSettings::FallbackName);
        EXPECT_TRUE(missing.ResolvedAppKey().empty());
        EXPECT_TRUE(log->Contains(LogType::Warning, OdeeoSettings::MissingAssetWarning));
        EXPECT_FALSE(OdeeoSettings::HasAsset());
        EXPECT_EQ(&OdeeoSettings::Instance(), &missing);  // loaded once for the run
    }
    // Instance keeps what it first made, so the cached object must be dropped before a new file
    // can be seen. The `missing` reference is not used after this.
    OdeeoSettings::SetInstanceForTesting(std::nullopt);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next line looks for it.
    std::ofstream(resources.path() / "OdeeoSettings.json")
        << R"({"appKey": "asset-key-0001", "wrapperLogs": false, "appsFlyerIdRetries": 3,
              "placements": [{"placementId": "icon_x", "kind": 0, "iconPosition": 2}]})";
    EXPECT_TRUE(OdeeoSettings::HasAsset());
    OdeeoSettings& loaded = OdeeoSettings::Instance();
    EXPECT_EQ(loaded.name, OdeeoSettings::ResourceName);
    EXPECT_EQ(loaded.appsFlyerIdRetries, 3);
    EXPECT_TRUE(loaded.autoInitializeWhenGateOpens);  // absent keys keep the defaults
    // A list in the asset replaces the four default entries; it is not merged with them.
    ASSERT_EQ(loaded.placements.size(), 1u);
    EXPECT_EQ(loaded.placements[0].iconPosition, OdeeoIconSpot::TopRight);
    EXPECT_TRUE(loaded.placements[0].createOnInit);
    // The asset's key counts only while no build key is set. Once one is, it wins, and it takes
    // effect on the settings already loaded.
    EXPECT_EQ(loaded.ResolvedAppKey(), "asset-key-0001");
    OdeeoSettings::SetBuildAppKey("build-key-0002");
    EXPECT_EQ(loaded.ResolvedAppKey(), "build-key-0002");

    // A broken asset is an error and the defaults, never a crash.
    OdeeoSettings::SetInstanceForTesting(std::nullopt);
    std::ofstream(resources.path() / "OdeeoSettings.json", std::ios::trunc) << "{not json";
    platform::ScopedLogCapture log;
    EXPECT_EQ(OdeeoSettings::Instance().name, OdeeoSettings::FallbackName);
    // This capture was opened after the bad file was written, so the one error counted belongs to
    // that load alone.
    EXPECT_EQ(log->Count(LogType::Error), 1);
}

TEST_F(OdeeoSettingsTest, ShippedAssetHasAnIconPlacementAndNoKey) {
    platform::Engine engine;  // the game's own resource folder
    std::ifstream in(platform::Resources::FileFor(OdeeoSettings::ResourceName));
    ASSERT_TRUE(in);
    // The extra parentheses around the first iterator are needed; without them the line would
    // declare a function and not read the file.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Parsed directly and not through Instance, which would cover a broken file with the defaults
    // and hide the failure.
    auto settings = OdeeoSettings::FromJson(text);
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->appKey.empty()) << "the key comes from build configuration";
    // Find skips blank ids, so this asks for an icon entry with a real id, not merely one of that
    // kind.
    ASSERT_NE(settings->Find(OdeeoAdKind::AudioIcon), nullptr);
}

TEST_F(OdeeoSettingsTest, WrapperLogsOffSilencesInfoAndWarningsOnly) {
    platform::ScopedLogCapture log;
    OdeeoLog::Info("before settings");  // no settings object yet: on
    OdeeoSettings quiet;
    quiet.wrapperLogs = false;
    OdeeoSettings::SetInstanceForTesting(quiet);
    OdeeoLog::Info("quiet info");
    OdeeoLog::Warn("quiet warning");
    OdeeoLog::Error("loud error");
    EXPECT_TRUE(log->Contains(LogType::Log, std::string(OdeeoLog::Prefix) + "before settings"));
    // Both silenced messages contain this word, and no log type is given, so the one check covers
    // the info and the warning.
    EXPECT_FALSE(log->Contains("quiet"));
    EXPECT_TRUE(log->Contains(LogType::Error, std::string(OdeeoLog::Prefix) + "loud error"));
}

// The attribution id: a source that answers after some tries, a sink that records.
struct ScriptedIdSource : OdeeoAttributionIdSource {
    int calls = 0;
    int answerOnCall = 0;  // 0: never
    bool throwFirst = false;
    // The call is counted before anything can throw, so a failed first try still shows in `calls`.
    // From answerOnCall onwards every call answers, except a first one set to throw.
    std::optional<std::string> AppsFlyerId() override {
        ++calls;
        if (throwFirst && calls == 1) throw std::runtime_error("sdk not ready");
        if (answerOnCall > 0 && calls >= answerOnCall) return std::string("1700000000000-1234567");
        return std::nullopt;
    }
};
// Keeps each pair in order, repeats included, so a size of one proves that the id was sent exactly
// once.
struct RecordingSink : OdeeoExtendedUserIdSink {
    std::vector<std::pair<std::string, std::string>> ids;
    void SetExtendedUserId(const std::string& partner, const std::string& id) override { ids.emplace_back(partner, id); }
};

using OdeeoUserIdBridgeTest = OdeeoStatics;

TEST_F(OdeeoUserIdBridgeTest, RetriesBoundTheTriesAndWarnAfterTheLastWait) {
    // One row sets the retry settings and the try that succeeds, then the calls, the duration and
    // the outcome they must give.
    struct Case {
        int32_t retries;
        float interval;
        int answerOnCall;
        int expectedCalls;
        float expectedSeconds;  // game time until the routine ended
        bool sent;
    };
    // Each failed try is followed by a wait, the last one included. With one-second waits and an
    // answer on the third call, the tries fall at 0, 1 and 2 seconds, so the routine ends at 2;
    // with no answer, ten tries make ten waits and it ends at 10.
    const Case cases[] = {
        {0, 0.05f, 0, 1, 0.1f, false},   // at least one try, at least 0.1 s
        {10, 1.0f, 0, 10, 10.0f, false},  // the warning after the tenth wait
        {10, 1.0f, 3, 3, 2.0f, true},     // found on the third try: two waits
    };
    for (const Case& c : cases) {
        // The fixture resets only around the whole test, so each row clears the sent flag, source
        // and sink itself.
        OdeeoUserIdBridge::ResetStatics();
        platform::EngineOptions options;
        platform::Engine engine(options);
        auto source = std::make_shared<ScriptedIdSource>();
        source->answerOnCall = c.answerOnCall;
        source->throwFirst = true;  // a throwing source counts as a failed try
        auto sink = std::make_shared<RecordingSink>();
        OdeeoUserIdBridge::SetIdSource(source);
        OdeeoUserIdBridge::SetSink(sink);
        OdeeoSettings settings;
        settings.appsFlyerIdRetries = c.retries;
        settings.appsFlyerIdRetryInterval = c.interval;
        platform::ScopedLogCapture log;
        // Only the difference between two readings is used, so the clock need not start at zero.
        const float start = platform::Time::time();
        auto task = OdeeoUserIdBridge::SendAppsFlyerIdWhenReady(settings);
        ASSERT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }, 2000)) << c.retries;
        const float took = platform::Time::time() - start;
        EXPECT_EQ(source->calls, c.expectedCalls) << c.retries << "/" << c.answerOnCall;
        // Waits end on frame boundaries, hence the tolerance. It stays well under one second, so
        // in the one-second rows a missing or extra wait still fails.
        EXPECT_NEAR(took, c.expectedSeconds, 0.3f) << c.retries << "/" << c.answerOnCall;
        EXPECT_EQ(OdeeoUserIdBridge::Sent(), c.sent);
        EXPECT_TRUE(log->Contains(LogType::Warning, "Đọc AppsFlyer ID lỗi: sdk not ready"));
        if (c.sent) {
            ASSERT_EQ(sink->ids.size(), 1u);
            EXPECT_EQ(sink->ids[0], (std::pair<std::string, std::string>{"appsflyer", "1700000000000-1234567"}));
            // Never in full in the log.
            EXPECT_TRUE(log->Contains("Đã gửi AppsFlyer ID cho Odeeo: 1700...4567"));
            EXPECT_FALSE(log->Contains("1700000000000-1234567"));
        } else {
            EXPECT_TRUE(sink->ids.empty());
            // The message gives the tries made, not the setting: with retries at 0 it reports 1.
            EXPECT_TRUE(log->Contains(LogType::Warning, "Không lấy được AppsFlyer ID sau " +
                                                            std::to_string(c.expectedCalls) + " lần thử."));
        }
    }
}

TEST_F(OdeeoUserIdBridgeTest, SentFlagEndsTheRoutineAndEmptyIdsAreDropped) {
    auto sink = std::make_shared<RecordingSink>();
    auto source = std::make_shared<ScriptedIdSource>();
    // The source would answer on the first call, so zero calls at the end shows that the flag
    // stops the routine before it asks.
    source->answerOnCall = 1;
    OdeeoUserIdBridge::SetSink(sink);
    OdeeoUserIdBridge::SetIdSource(source);
    // Either part being empty is enough to drop the pair before it reaches the sink.
    OdeeoUserIdBridge::SetExtendedUserId("appsflyer", "");
    OdeeoUserIdBridge::SetExtendedUserId("", "id");
    EXPECT_TRUE(sink->ids.empty());
    OdeeoUserIdBridge::MarkSent();
    platform::Engine engine;
    auto task = OdeeoUserIdBridge::SendAppsFlyerIdWhenReady(OdeeoSettings{});
    engine.RunFrames(1);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(source->calls, 0);
    // The edge of masking: eight characters or fewer are hidden whole, because showing four at
    // each end would reveal them all. With nine, the middle one is hidden.
    for (auto [id, masked] : std::vector<std::pair<std::string, std::string>>{
             {"", "***"}, {"12345678", "***"}, {"123456789", "1234...6789"}})
        EXPECT_EQ(OdeeoUserIdBridge::Mask(id), masked);
}

// Writes "+name" for a registration and "-name" for a removal in one list, so order can be
// checked. It stores names and not slot pointers, so the record stays readable after the slot is
// destroyed.
struct RecordingRegistrar : OdeeoSlotRegistrar {
    std::vector<std::string> calls;
    void RegisterSlot(OdeeoGateSlot* slot) override { calls.push_back("+" + slot->SlotName()); }
    void UnregisterSlot(OdeeoGateSlot* slot) override { calls.push_back("-" + slot->SlotName()); }
};

using OdeeoAdSlotTest = OdeeoStatics;

// The slot sits under Inner, which has a canvas of its own and sits under Outer. The slot must
// resolve to the outermost canvas, not the nearest.
TEST_F(OdeeoAdSlotTest, ResolvesTheOuterRootCanvasAndRegistersWhileEnabled) {
    platform::Engine engine;
    auto* outerGo = platform::GameObject::CreateWith<platform::RectTransform>("Outer");
    auto* outer = outerGo->AddComponent<platform::Canvas>();
    auto* innerGo = platform::GameObject::CreateWith<platform::RectTransform>("Inner");
    innerGo->transform().SetParent(&outerGo->transform());
    innerGo->AddComponent<platform::Canvas>();
    auto* slotGo = platform::GameObject::CreateWith<platform::RectTransform>("IconSlot");
    slotGo->transform().SetParent(&innerGo->transform());

    RecordingRegistrar early;
    auto* slot = slotGo->AddComponent<OdeeoAdSlot>();  // enabled before any registrar
    EXPECT_EQ(OdeeoAdSlot::EnabledSlots().size(), 1u);
    EXPECT_EQ(slot->ResolvedCanvas(), outer);
    EXPECT_NE(slot->Rect(), nullptr);
    OdeeoAdSlot::SetRegistrar(&early);  // takes over the slot enabled before it
    slot->SetSlotEnabled(false);
    slot->SetSlotEnabled(true);
    // The slot is removed by hand while the registrar still exists; `early` is declared after the
    // engine and so is destroyed before it.
    platform::Object::DestroyImmediate(slotGo);
    // The four entries come in turn from installing the registrar, switching the slot off,
    // switching it on and destroying it. Destroying an enabled slot therefore removes its
    // registration as well.
    EXPECT_EQ(early.calls, (std::vector<std::string>{"+IconSlot", "-IconSlot", "+IconSlot", "-IconSlot"}));
    EXPECT_TRUE(OdeeoAdSlot::EnabledSlots().empty());
}

}  // namespace
