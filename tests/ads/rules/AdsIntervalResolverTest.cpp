// The stand-in interval: the remote "ads_interval" as read on every call, and a fixed 30 s when
// the default table has no row for it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/rules/AdsIntervalResolver.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

TEST(AdsIntervalResolverTest, ReadsTheRemoteValueFreshAndFallsBackWithoutARow) {
    struct Case {
        const char* name;
        const char* rows;
        int beforeFetch;
        int fetched;
        int afterFetch;
    };
    constexpr const char* kRow = R"({"VariableName": "ads_interval", "Type": 0, "DefaultValue": "45"})";
    const Case cases[] = {
        {"a fetched value wins over the row's default", kRow, 45, 12, 12},
        {"a fetched 0 means no spacing", kRow, 45, 0, 0},
        {"no row in the table", R"({"VariableName": "other", "Type": 0, "DefaultValue": "1"})", 30, 12, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir data, resources;
        auto engine = test::EngineWithTable(data.path(), resources.path(), c.rows);
        EXPECT_EQ(AdsIntervalResolver::GetCurrentInterval(7), c.beforeFetch);
        // A fetch leaves the value in the store under its key; the next read takes it.
        engine->Store()->SetInt("ads_interval", c.fetched);
        EXPECT_EQ(AdsIntervalResolver::GetCurrentInterval(7), c.afterFetch);
        engine.reset();
        platform::Services::Reset();
    }
}

}  // namespace
