/*
 * Drives the store review and the update check through embedded stores that are scripted to
 * succeed or fail, one table row per outcome. A review goes from request to launch, and the test
 * waits for it to end before reading the log and the opened URLs. The update check starts when its
 * instance is first fetched and reports through a completion event. Both tests reset shared
 * services per row, and the update test also rebuilds the engine, because a finished check is not
 * repeated within a run.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "home/support/InAppReview.h"
#include "home/support/InAppUpdateChecker.h"
#include "platform/engine/Application.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "support/TempDir.h"

namespace {

using platform::ReviewErrorCode;

class StorePromptsTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::Browser::Clear(); }
    void TearDown() override {
        platform::Browser::Clear();
        // The last review row leaves the network unreachable, so it is restored for whichever test
        // comes next.
        platform::Network::SetReachability(platform::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine.reset();
        platform::Services::Reset();
    }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
};

// Every way the review can fail sends the player to the store page (only a warning offline);
// a shown review opens nothing.
TEST_F(StorePromptsTest, ReviewErrorsFallBackToTheStorePage) {
    // requestError is a code the store answers with, while requestFaults makes the request call
    // itself fail. log needs to be only a part of a logged line, which is why the "request broke"
    // row can stop after the colon.
    struct Case {
        const char* name;
        ReviewErrorCode requestError;
        ReviewErrorCode launchError;
        bool requestFaults;
        bool online;
        const char* log;
        bool storePage;
    };
    const Case cases[] = {
        {"shown", ReviewErrorCode::NoError, ReviewErrorCode::NoError, false, true,
         "In-App Review đã hiển thị thành công!", false},
        {"request refused", ReviewErrorCode::PlayStoreNotFound, ReviewErrorCode::NoError, false, true,
         "Lỗi khi yêu cầu Review: PlayStoreNotFound", true},
        {"request broke", ReviewErrorCode::NoError, ReviewErrorCode::NoError, true, true,
         "Lỗi khi yêu cầu Review: ", true},
        {"launch refused", ReviewErrorCode::NoError, ReviewErrorCode::InternalError, false, true,
         "Lỗi khi hiển thị Review: InternalError", true},
        {"refused offline", ReviewErrorCode::InvalidRequest, ReviewErrorCode::NoError, false, false,
         "Lỗi khi yêu cầu Review: InvalidRequest", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Browser::Clear();
        // SetUp runs once per test, not per row. The reset drops the previous row's scripted
        // errors, and the store is fetched only afterwards.
        platform::Services::Reset();
        platform::ScopedLogCapture log;
        auto& store = platform::Services::EmbeddedReview();
        store.SetRequestError(c.requestError);
        store.SetLaunchError(c.launchError);
        if (c.requestFaults) store.Script().FailNext("store gone", "RequestReviewFlow");
        platform::Network::SetReachability(c.online
                                               ? platform::NetworkReachability::ReachableViaLocalAreaNetwork
                                               : platform::NetworkReachability::NotReachable);

        InAppReview* review = InAppReview::Instance();
        ASSERT_NE(review, nullptr);
        review->RequestReviewFlow();
        // IsRequesting must turn false on failures too, or this wait runs out. The engine is kept
        // between rows, so a request left open would also disturb the next one.
        ASSERT_TRUE(engine->RunUntil([&] { return !review->IsRequesting(); }, 60));

        EXPECT_TRUE(log->Contains(c.log));
        // The link is built from the running app's identifier. The "shown" and "refused offline"
        // rows expect an empty list, so opening anything at all fails them.
        const std::vector<std::string> expected =
            c.storePage
                ? std::vector<std::string>{"market://details?id=" + platform::Application::identifier()}
                : std::vector<std::string>{};
        EXPECT_EQ(platform::Browser::OpenedUrls(), expected);
        if (!c.online) {
            EXPECT_EQ(log->Count(platform::LogType::Warning), 1);
        }
    }
}

// One check per run: a second request while it runs or after it finished asks nothing; each
// outcome completes the check; a listener added after completion is not called.
TEST_F(StorePromptsTest, UpdateCheckRunsOncePerRunAndAlwaysCompletes) {
    struct Case {
        const char* name;
        platform::UpdateAvailability availability;
        platform::AppUpdateErrorCode error;
        bool startFails;
        bool readFails;
        bool available;
        const char* log;
    };
    // The three failing rows still set UpdateAvailable but expect available to be false: an error
    // outweighs whatever availability the store holds.
    const Case cases[] = {
        {"available", platform::UpdateAvailability::UpdateAvailable, platform::AppUpdateErrorCode::NoError,
         false, false, true, nullptr},
        {"up to date", platform::UpdateAvailability::UpdateNotAvailable,
         platform::AppUpdateErrorCode::NoError, false, false, false, nullptr},
        {"error code", platform::UpdateAvailability::UpdateAvailable,
         platform::AppUpdateErrorCode::ApiNotAvailable, false, false, false,
         "[InAppUpdateChecker] Lỗi khi lấy thông tin cập nhật app: ApiNotAvailable"},
        {"cannot start", platform::UpdateAvailability::UpdateAvailable, platform::AppUpdateErrorCode::NoError,
         true, false, false, "[InAppUpdateChecker] Không thể khởi tạo AppUpdateManager: no store"},
        {"unreadable", platform::UpdateAvailability::UpdateAvailable, platform::AppUpdateErrorCode::NoError,
         false, true, false, "[InAppUpdateChecker] Lỗi khi đọc kết quả cập nhật app: bad parcel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine begins a new run, without which the checker would still count as done from
        // the row before. The data directory stays the same across rows.
        engine.reset();
        platform::Services::Reset();
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        platform::ScopedLogCapture log;
        auto& store = platform::Services::EmbeddedAppUpdate();
        // The store has to be scripted before Instance() is called, since that call already sends
        // the request.
        store.SetAvailability(c.availability);
        store.SetError(c.error);
        if (c.startFails) store.Script().FailNext("no store", "RequestAppUpdateInfo");
        if (c.readFails) store.SetReadFailure("bad parcel");

        InAppUpdateChecker* checker = InAppUpdateChecker::Instance();  // starts the check
        ASSERT_NE(checker, nullptr);
        int completed = 0;
        platform::Delegate<> counter([&completed] { ++completed; });
        // In the rows that start properly, completion comes only while the engine runs, so a
        // listener added here is still in time and counts 1.
        checker->OnCheckCompleted.Add(counter);
        checker->RequestUpdateInfo();  // already running (or done): nothing new
        ASSERT_TRUE(engine->RunUntil([&] { return checker->HasChecked(); }, 60));
        // Two more frames give a second, unwanted completion the chance to raise the count above
        // 1.
        engine->RunFrames(2);

        EXPECT_FALSE(checker->IsCheckingUpdate());
        EXPECT_EQ(checker->IsUpdateAvailable(), c.available);
        EXPECT_EQ(completed, c.startFails ? 0 : 1);  // a start failure completes inside the creation
        // A request that fails to start is not counted by the store, hence 0. In the other rows a
        // 1 proves that the extra RequestUpdateInfo() above was ignored.
        EXPECT_EQ(store.Requests(), c.startFails ? 0 : 1);
        if (c.log) {
            EXPECT_TRUE(log->Contains(c.log));
        }

        checker->RequestUpdateInfo();
        int late = 0;
        platform::Delegate<> lateCounter([&late] { ++late; });
        checker->OnCheckCompleted.Add(lateCounter);
        // Five frames leave room for a wrongly repeated check to reach the store or call the late
        // listener before both are compared.
        engine->RunFrames(5);
        EXPECT_EQ(store.Requests(), c.startFails ? 0 : 1);
        EXPECT_EQ(late, 0);
        // The lambdas hold references to completed and late, which end with this row, while the
        // engine lives on until the next row or the teardown resets it. Remove takes the same
        // delegate objects that were added, so they are kept in named variables.
        checker->OnCheckCompleted.Remove(counter);
        checker->OnCheckCompleted.Remove(lateCounter);
    }
}

}  // namespace
