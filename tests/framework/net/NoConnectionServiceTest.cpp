/*
 * Exercises the popup shown when the connection is lost, using a real HTTP check against a
 * loopback server that answers with an error. Each test puts a watcher, a service and a popup into
 * a small engine, sets the network reading, and lets the watcher's check run to its end while
 * frames are ticked. Whether the popup opens then depends on the watcher's status, a remote switch
 * read by name and a static entry flag. The network reading, check address and entry flag outlive
 * a single test, so they are put back afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/NetSettings.h"
#include "framework/net/NoConnectionService.h"
#include "gameplay/TempData.h"
#include "level_flow/outcome/NoConnectionPopup.h"
#include "level_flow/outcome/RuviNoConnectionService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/net/Http.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "platform/support/LoopbackServer.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::NetworkReachability;

// The same line is expected for both refusals, the remote switch being off and the entry flag not
// being set.
constexpr const char* kNotAllowed = "[NoConnection] Not allowed to show popup for current campaign.";

class NoConnectionServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "no_connection_popup", "Type": 1, "DefaultValue": "true"})");
        // The check goes to the loopback server, so the outcome does not depend on the machine's
        // own network.
        NetSettings::SetConnectivityCheckUrl(server.Url("/generate_204"));
        // The connectivity check fails, a little slowly so a test can act while it runs.
        server.On("GET", "/generate_204",
                  [](const platform::LoopbackRequest&, platform::LoopbackReply& reply) {
                      reply.status = 503;
                      reply.delay = std::chrono::milliseconds(200);
                  });
        NoConnectionPopup::RegisterTemplates();
    }
    void TearDown() override {
        TempData::IsAllowShowNoConnectionPopUp = false;
        // The engine goes before HTTP is shut down. The server is a member and outlives both
        // steps, so it is still there for a check in progress.
        engine.reset();
        platform::Http::Shutdown();
        platform::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        NetSettings::Reset();
    }

    // The scene's pieces: the watcher on the given reading, the service with its popup, and a
    // first frame so the service listens.
    void Build(NetworkReachability reading) {
        // The reading is set before the watcher exists, so the watcher starts from it and not from
        // one left by an earlier step. Starting on NotReachable, it is already verifying when
        // Build returns.
        platform::Network::SetReachability(reading);
        watcher = platform::GameObject::Create("NetworkStatusWatcher")->AddComponent<NetworkStatusWatcher>();
        service =
            platform::GameObject::Create("NoConnectionService")->AddComponent<RuviNoConnectionService>();
        popup = platform::Instantiate(NoConnectionPopup::TemplateName)->GetComponent<NoConnectionPopup>();
        service->popUp = popup;
        engine->Tick(0.0001);
    }
    // The reply arrives in real time, so the loop sleeps between frames, and the frames are tiny
    // so that game time hardly moves. Ten seconds is the limit for a check that never ends. A
    // failed ASSERT here leaves only this helper, so callers assert the resulting status
    // themselves.
    void FinishCheck() {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (watcher->IsVerifying() && std::chrono::steady_clock::now() < deadline) {
            engine->Tick(0.0001);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_FALSE(watcher->IsVerifying());
    }
    bool PopupOpen() const { return popup->gameObject().activeSelf(); }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::LoopbackServer server;
    // These three are borrowed from the engine's objects. They dangle once the objects are
    // destroyed, until Build fills them again.
    NetworkStatusWatcher* watcher = nullptr;
    RuviNoConnectionService* service = nullptr;
    NoConnectionPopup* popup = nullptr;
};

TEST_F(NoConnectionServiceTest, GoingOfflineOpensThePopupOnlyWhenTheRemoteSwitchAndTheEntryFlagAllowIt) {
    struct Case {
        const char* name;
        bool remoteOn;
        bool entryFlag;
        bool opens;
    };
    const std::vector<Case> cases = {
        {"allowed", true, true, true},
        {"remote switch off", false, true, false},
        {"before the entry scene allowed it", true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored under the variable's own name, 0 has to win over the table's default of "true".
        engine->Store()->SetInt("no_connection_popup", c.remoteOn ? 1 : 0);
        TempData::IsAllowShowNoConnectionPopUp = c.entryFlag;
        Build(NetworkReachability::ReachableViaLocalAreaNetwork);
        // Capturing starts after Build, so only lines written by the change to offline are
        // counted.
        platform::ScopedLogCapture logs;

        platform::Network::SetReachability(NetworkReachability::NotReachable);
        watcher->Refresh();
        FinishCheck();

        ASSERT_EQ(watcher->CurrentStatus(), NetworkStatus::Offline);
        EXPECT_EQ(PopupOpen(), c.opens);
        EXPECT_EQ(logs->Contains(kNotAllowed), !c.opens);
        // Each round removes its own objects, or the next Build would find the previous service
        // and watcher still in place.
        for (platform::Behaviour* b : std::vector<platform::Behaviour*>{watcher, service, popup})
            platform::Object::DestroyImmediate(&b->gameObject());
    }
}

TEST_F(NoConnectionServiceTest, TheEntrySceneCallShowsWhileNotConnectedAndNeverReopens) {
    TempData::IsAllowShowNoConnectionPopUp = true;
    Build(NetworkReachability::NotReachable);
    ASSERT_EQ(watcher->CurrentStatus(), NetworkStatus::Unknown);
    ASSERT_TRUE(watcher->IsVerifying());

    // The entry scene's call comes before the first check has ended: Unknown is not connected.
    NoConnectionService::Instance()->TryShowNoConnectionPopUp();
    ASSERT_TRUE(PopupOpen());
    // Whoever opened it keeps its hide callback: a second showing would clear it.
    bool hiddenCallbackKept = false;
    popup->onHidden = [&](FrameBase*) { hiddenCallbackKept = true; };

    FinishCheck();  // the check fails: Offline is announced with the popup already open
    ASSERT_EQ(watcher->CurrentStatus(), NetworkStatus::Offline);
    // The status is now Offline and the popup is still open, so this call has to leave the showing
    // alone.
    NoConnectionService::Instance()->TryShowNoConnectionPopUp();
    // Hiding runs the callback only if neither the Offline announcement nor the second call
    // replaced the first showing.
    popup->Hide();
    EXPECT_TRUE(hiddenCallbackKept);
}

TEST_F(NoConnectionServiceTest, NothingWhileConnectedOrWithoutAWatcher) {
    TempData::IsAllowShowNoConnectionPopUp = true;
    Build(NetworkReachability::ReachableViaCarrierDataNetwork);
    platform::ScopedLogCapture logs;
    service->TryShowNoConnectionPopUp();
    EXPECT_FALSE(PopupOpen());

    // With no watcher there is no status to read, and the call must do nothing instead of failing.
    platform::Object::DestroyImmediate(&watcher->gameObject());
    service->TryShowNoConnectionPopUp();
    EXPECT_FALSE(PopupOpen());
    // The entry flag is set and the refusal line is still absent, so both calls ended on the
    // connection and not on the permission.
    EXPECT_FALSE(logs->Contains(kNotAllowed));

    // Destroying the service (its watcher gone first) leaves the service findable for a new one.
    platform::Object::DestroyImmediate(&service->gameObject());
    auto* next = platform::GameObject::Create("Next")->AddComponent<RuviNoConnectionService>();
    EXPECT_EQ(NoConnectionService::Instance(), next);
}

}  // namespace
