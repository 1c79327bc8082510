#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/kit/KitBoolean.h"
#include "framework/kit/KitEnum.h"
#include "framework/kit/KitFloat.h"
#include "framework/kit/KitInt.h"
#include "framework/kit/KitString.h"
#include "framework/kit/KitVariableRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"
#include "support/TempDir.h"

namespace {

enum class Shade : int32_t { Light = 0, Dark = 1, Unnamed = 7 };

class KitVariableTest : public ::testing::Test {
  protected:
    void SetUp() override { StartEngine(dir); }
    void StartEngine(const test::TempDir& device) {
        platform::EngineOptions options;
        options.dataDir = device.path();
        engine = std::make_unique<platform::Engine>(options);
    }
    platform::DeviceStore& Store() { return *engine->Store(); }
    // A second store over the same file: it sees only what was flushed.
    std::unique_ptr<platform::DeviceStore> Reopened() { return platform::DeviceStore::Open(dir.path()); }

    test::TempDir dir;
    test::TempDir otherDevice;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(KitVariableTest, EachTypeReadsItsDefaultWritesItsEntryTypeAndFlushesAtOnce) {
    KitInt count{"kit_count", 4};
    KitFloat ratio{"kit_ratio", 0.5f};
    KitString date{"kit_date", "none"};
    KitBoolean seen{"kit_seen", true};
    EXPECT_EQ(count.Get(), 4);
    EXPECT_FLOAT_EQ(ratio.Get(), 0.5f);
    EXPECT_EQ(date.Get(), "none");
    EXPECT_TRUE(seen.Get());
    EXPECT_FALSE(count.HasKey());

    count.Set(-12);
    ratio.Set(2.25f);
    date.Set("2026-03-01T00:00:00.0000000Z");
    seen.Set(false);

    auto file = Reopened();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetInt("kit_count", 0), -12);
    EXPECT_FLOAT_EQ(file->GetFloat("kit_ratio", 0), 2.25f);
    EXPECT_EQ(file->GetString("kit_date", ""), "2026-03-01T00:00:00.0000000Z");
    EXPECT_EQ(file->GetInt("kit_seen", -1), 0);  // a flag is an integer entry
    EXPECT_TRUE(count.HasKey());
    EXPECT_EQ(KitInt{"kit_unset"}.Get(), KitInt::DEFAULT_VALUE);
    EXPECT_EQ(KitString{"kit_unset_text"}.Get(), "");
}

TEST_F(KitVariableTest, GetReadsTheStoreEveryTime) {
    KitInt count{"kit_count"};
    KitBoolean flag{"kit_flag", true};
    count.Set(3);
    Store().SetInt("kit_count", 9);  // written by someone else (a cloud restore)
    EXPECT_EQ(count.Get(), 9);

    struct Case {
        int32_t stored;
        bool read;
    };
    const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        Store().SetInt("kit_flag", c.stored);
        EXPECT_EQ(flag.Get(), c.read) << c.stored;
    }
}

TEST_F(KitVariableTest, ResetAllDropsTheRememberedValueOnlyWhereTheKeyIsGone) {
    KitInt removed{"kit_removed", 0};
    KitInt kept{"kit_kept", 1};
    removed.Set(5);
    kept.Set(7);
    Store().DeleteKey("kit_removed");
    // The fallback is the last value set: without a reset the deleted value lives on.
    EXPECT_EQ(removed.Get(), 5);

    KitVariableRegistry::ResetAll();
    EXPECT_EQ(removed.Get(), 0);
    EXPECT_EQ(kept.Get(), 7);
    // The kept one was not reset: its fallback is still the value set.
    Store().DeleteKey("kit_kept");
    EXPECT_EQ(kept.Get(), 7);
}

TEST_F(KitVariableTest, TwoValuesOnOneKeyAreBothListedAndLeaveWhenDestroyed) {
    const std::size_t before = KitVariableRegistry::Count();
    {
        KitInt first{"kit_shared"};
        KitInt second{"kit_shared"};
        EXPECT_EQ(KitVariableRegistry::Count(), before + 2);
        KitVariableRegistry::Register(&first);  // the same object is listed once
        EXPECT_EQ(KitVariableRegistry::Count(), before + 2);
        first.Set(11);
        EXPECT_EQ(second.Get(), 11);
    }
    EXPECT_EQ(KitVariableRegistry::Count(), before);
    KitVariableRegistry::ResetAll();  // no dangling entry to reach
}

TEST_F(KitVariableTest, AnEngineShutdownEndsTheRunOfEveryFallback) {
    KitInt counter{"kit_run_counter", 2};
    KitEnum<Shade> shade{"kit_run_shade", Shade::Light, {{Shade::Light, "Light"}, {Shade::Dark, "Dark"}}};
    counter.Set(40);
    shade.Set(Shade::Dark);
    engine.reset();
    // No store without an engine: the reads answer the fallback, now the default again.
    EXPECT_EQ(counter.Get(), 2);
    EXPECT_EQ(shade.Get(), Shade::Light);

    // The next run on a device that never saw the values starts from the defaults too.
    StartEngine(otherDevice);
    EXPECT_EQ(counter.Get(), 2);
    EXPECT_EQ(shade.Get(), Shade::Light);
}

TEST_F(KitVariableTest, AnEnumIsStoredByNameAndABadTextReadsAsTheFallback) {
    platform::ScopedLogCapture log;
    KitEnum<Shade> shade{"kit_shade", Shade::Dark, {{Shade::Light, "Light"}, {Shade::Dark, "Dark"}}};
    EXPECT_EQ(shade.Get(), Shade::Dark);
    shade.Set(Shade::Light);
    EXPECT_EQ(Reopened()->GetString("kit_shade", ""), "Light");

    struct Case {
        const char* stored;
        Shade read;
        bool error;
    };
    const Case cases[] = {
        {"Dark", Shade::Dark, false},  {"0", Shade::Light, false},   {"1", Shade::Dark, false},
        {"dark", Shade::Light, true},  {"7", Shade::Light, true},    {"1x", Shade::Light, true},
        {"", Shade::Light, true},
    };
    for (const Case& c : cases) {
        Store().SetString("kit_shade", c.stored);
        log->Clear();
        EXPECT_EQ(shade.Get(), c.read) << c.stored;  // the fallback is the last value set
        EXPECT_EQ(log->Count(platform::LogType::Error), c.error ? 1 : 0) << c.stored;
    }

    // A value without a name would never read back: refused, nothing written.
    Store().SetString("kit_shade", "Dark");
    log->Clear();
    shade.Set(Shade::Unnamed);
    EXPECT_EQ(log->Count(platform::LogType::Error), 1);
    EXPECT_EQ(Store().GetString("kit_shade", ""), "Dark");
}

}  // namespace
