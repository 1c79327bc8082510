/*
 * Checks how feature managers are switched on and off by the scene, by code and by a remote value
 * after a fetch. Each test makes a probe manager in a fresh engine, puts the remote value into the
 * device store and then raises the static fetch notice by hand, so nothing goes over a network.
 * The probes count how often their start and stop operations run, and their listeners record what
 * was reported. Since the notice is static and outlives the engine, its listener count is compared
 * with a baseline after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "remote_config/CommonStrategicalManager.h"
#include "remote_config/CommonToggleManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/store/DeviceStore.h"
#include "remote_config/FirebaseManager.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

// The remote switches of these tests: the toggle's default is on, the mode's default is 2.
constexpr const char* kRows =
    R"({"VariableName": "probe_switch", "Type": 1, "DefaultValue": "true"},
       {"VariableName": "probe_mode", "Type": 0, "DefaultValue": "2"})";

// Counts the start and stop operations the switch runs.
template <class Base>
class Counting : public Base {
  public:
    int inits = 0;
    int deinits = 0;

  protected:
    // Counts first, then runs the real operation, so the manager under test behaves as it would
    // without the counter.
    void InitializeManager() override {
        ++inits;
        Base::InitializeManager();
    }
    void DeinitializeManager() override {
        ++deinits;
        Base::DeinitializeManager();
    }
};

// Passes itself as the type argument while Counting sits in between, so the base sees this class
// as the manager type and the counters still wrap its start and stop.
class ProbeToggleManager : public Counting<CommonToggleManager<ProbeToggleManager>> {
  public:
    std::string RemoteConfigKey() const override { return "probe_switch"; }
};

class ProbeStrategyManager : public Counting<CommonStrategicalManager<ProbeStrategyManager>> {
  public:
    // Must match a VariableName in kRows, otherwise the table default of 2 would not be found.
    std::string RemoteConfigKey() const override { return "probe_mode"; }
};

class FeatureManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = test::EngineWithTable(data.path(), resources.path(), kRows);
        // Taken once the engine is up and before a manager exists, so listeners belonging to the
        // engine itself do not distort the counts.
        fetchListenersBefore = FirebaseManager::OnRemoteConfigFetched.Count();
    }
    void TearDown() override {
        engine.reset();
        // Every manager went with the engine: none may stay on the static fetch notice.
        EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.Count(), fetchListenersBefore);
    }

    // Made as a scene would make it: the switch is filled before the manager wakes.
    template <class M>
    M* Make(bool enableSystem) {
        // Holds back the manager's waking until the scope closes as this function returns. Without
        // it the manager would wake inside AddComponent and read enableSystem before the line
        // below has set it.
        platform::ConstructionScope scope;
        auto* manager = platform::GameObject::Create("manager")->AddComponent<M>();
        manager->enableSystem = enableSystem;
        return manager;
    }

    // What a fetch copied into the device store (nothing: the table default applies).
    void StoreRemote(const char* key, std::optional<int32_t> value) {
        // An empty value writes nothing, which is different from storing 0: a missing key falls
        // back to the table default, a stored 0 switches off.
        if (value) engine->Store()->SetInt(key, *value);
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    size_t fetchListenersBefore = 0;
};

TEST_F(FeatureManagerTest, EnableSystemActsOnlyOnAChangeAndLogsIt) {
    auto* manager = Make<ProbeToggleManager>(false);
    EXPECT_EQ(manager->inits, 0);

    // The manager is already off, so there must be neither a stop operation nor a log line.
    manager->EnableSystem(false);
    EXPECT_EQ(manager->deinits, 0);
    EXPECT_EQ(log->CountContaining("System has been"), 0);

    manager->ToggleSystem();
    EXPECT_TRUE(manager->IsEnabledSystem());
    EXPECT_EQ(manager->inits, 1);
    EXPECT_TRUE(log->Contains("[ProbeToggleManager] System has been enabled"));

    // Asking again for the state it is in changes nothing: the start count and the number of log
    // lines both stay at 1.
    manager->EnableSystem(true);
    EXPECT_EQ(manager->inits, 1);
    EXPECT_EQ(log->CountContaining("System has been"), 1);

    manager->EnableSystem(false);
    EXPECT_EQ(manager->deinits, 1);
    EXPECT_TRUE(log->Contains("[ProbeToggleManager] System has been disabled"));
}

TEST_F(FeatureManagerTest, AToggleResolvesItsSwitchFromTheStoredValueEvenAfterAFailedFetch) {
    struct Case {
        const char* name;
        bool enabledInScene;
        std::optional<int32_t> stored;  // the copy of the remote switch
        bool fetchSucceeded;
        bool enabledAfter;
        std::vector<std::pair<bool, bool>> reported;  // OnStateFetched (success, state)
        const char* logged;
    };
    // A toggle follows the stored value whether or not the fetch succeeded, and the success flag
    // is merely passed on. So a failed fetch with a stored 0 still switches off and reports
    // {false, false}, and with nothing stored the default "true" gives {false, true}. The last
    // case stores 1 but stays off, because a manager that starts disabled does not listen.
    const std::vector<Case> cases = {
        {"switched off remotely", true, 0, true, false, {{true, false}}, "System has been disabled"},
        {"failed fetch, earlier copy off", true, 0, false, false, {{false, false}},
         "System has been disabled"},
        {"failed fetch, table default on", true, std::nullopt, false, true, {{false, true}}, nullptr},
        {"off in the scene never listens", false, 1, true, false, {}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();  // one engine at a time
        engine = test::EngineWithTable(data.path(), resources.path(), kRows);
        // The cases share one data folder, so a value stored by the case before could otherwise
        // still be there, above all where a case stores nothing.
        engine->Store()->DeleteAll();
        // The log capture lives as long as the fixture. Clearing it keeps earlier cases out of the
        // count of "System has been" lines.
        log->Clear();
        StoreRemote("probe_switch", c.stored);
        auto* manager = Make<ProbeToggleManager>(c.enabledInScene);
        std::vector<std::pair<bool, bool>> reported;
        manager->OnStateFetched.Add([&](bool success, bool state) { reported.emplace_back(success, state); });

        FirebaseManager::OnRemoteConfigFetched.Invoke(c.fetchSucceeded);

        EXPECT_EQ(manager->IsEnabledSystem(), c.enabledAfter);
        EXPECT_EQ(reported, c.reported);
        EXPECT_EQ(log->CountContaining("System has been"), c.logged ? 1 : 0);
        if (c.logged) {
            EXPECT_TRUE(log->Contains(std::string("[ProbeToggleManager] ") + c.logged));
        }
    }
}

TEST_F(FeatureManagerTest, AManagerSwitchedOffRemotelyStopsListening) {
    StoreRemote("probe_switch", 0);
    auto* manager = Make<ProbeToggleManager>(true);
    int reports = 0;
    manager->OnStateFetched.Add([&](bool, bool) { ++reports; });

    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    ASSERT_FALSE(manager->IsEnabledSystem());
    // Switching off also removes the manager from the notice, which takes the count back to the
    // baseline.
    EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.Count(), fetchListenersBefore);

    // The switch comes back on, but nobody is listening any more.
    StoreRemote("probe_switch", 1);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_FALSE(manager->IsEnabledSystem());
    EXPECT_EQ(reports, 1);

    // Only code can turn it on again, and then it listens again.
    manager->EnableSystem(true);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);
    EXPECT_TRUE(manager->state);
    EXPECT_EQ(reports, 2);
}

TEST_F(FeatureManagerTest, AStrategyBelowOneSwitchesOffAndAFailedFetchReportsModeOne) {
    struct Case {
        const char* name;
        bool fetchSucceeded;
        std::optional<int32_t> stored;
        bool enabledAfter;
        int32_t reportedMode;
    };
    // A mode below 1 switches off and is reported as it is, so -3 stays -3. A failed fetch differs
    // from the toggle: the stored value is not consulted and mode 1 is reported, so a stored 0
    // cannot switch the manager off.
    const std::vector<Case> cases = {
        {"mode 0", true, 0, false, 0},
        {"negative mode", true, -3, false, -3},
        {"mode 2 leaves it on", true, 2, true, 2},
        {"table default 2", true, std::nullopt, true, 2},
        {"failed fetch ignores a stored 0", false, 0, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine.reset();  // one engine at a time
        engine = test::EngineWithTable(data.path(), resources.path(), kRows);
        engine->Store()->DeleteAll();
        StoreRemote("probe_mode", c.stored);
        auto* manager = Make<ProbeStrategyManager>(true);
        std::vector<std::pair<bool, int32_t>> reported;
        manager->OnStrategyFetched.Add([&](bool success, int32_t mode) { reported.emplace_back(success, mode); });

        FirebaseManager::OnRemoteConfigFetched.Invoke(c.fetchSucceeded);

        EXPECT_EQ(manager->IsEnabledSystem(), c.enabledAfter);
        EXPECT_EQ(manager->mode, c.reportedMode);
        // Comparing the whole list also proves that there was exactly one report for the notice,
        // including when the manager switched itself off.
        EXPECT_EQ(reported, (std::vector<std::pair<bool, int32_t>>{{c.fetchSucceeded, c.reportedMode}}));
    }
}

TEST_F(FeatureManagerTest, ADuplicateIsRemovedWithoutStartingAndTheFirstOutlivesASceneLoad) {
    auto* first = Make<ProbeToggleManager>(true);
    auto* duplicate = Make<ProbeToggleManager>(true);
    EXPECT_EQ(first->inits, 1);
    // The duplicate is read before a frame has run, while its object can still be looked at. It
    // must not have started, and the count below shows that it did not subscribe either.
    EXPECT_EQ(duplicate->inits, 0);
    EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.Count(), fetchListenersBefore + 1);

    platform::SceneManager::RegisterScene("ProbeNext", [] {});
    platform::SceneManager::LoadScene("ProbeNext");
    // The frames let the scene load take place. The instance must then still be the very same
    // object, not a new one.
    engine->RunFrames(2);
    EXPECT_EQ(ProbeToggleManager::Instance(), first);
}

TEST_F(FeatureManagerTest, ADestroyedManagerLeavesTheFetchNotice) {
    auto* manager = Make<ProbeStrategyManager>(true);
    ASSERT_EQ(FirebaseManager::OnRemoteConfigFetched.Count(), fetchListenersBefore + 1);
    platform::Object::DestroyImmediate(&manager->gameObject());
    // Checked without running a frame: the manager has to unsubscribe during its destruction, or
    // the notice below would call into a destroyed object.
    EXPECT_EQ(FirebaseManager::OnRemoteConfigFetched.Count(), fetchListenersBefore);
    FirebaseManager::OnRemoteConfigFetched.Invoke(true);  // nothing left to call
}

}  // namespace
