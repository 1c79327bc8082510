/*
 * Tests fill the profile through Add, AddAgain and AddEmpty, then StartFlow or RunFlow plays it as
 * a coroutine on the host. The manager holds the same profile pointer as the fixture, so entries
 * added after SetUp are part of the next flow. Steps made by Add write into the fixture's one
 * Journal, so its three lists give the order of checks, starts and ends across the steps.
 */
#pragma once
// A fresh engine with a flow manager, an empty profile and a host that runs the flow the way the
// home screen does; fake steps that record when they are checked, run and finished.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowStepSO.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScriptableObject.h"
#include "support/TempDir.h"

namespace flow_test {

struct Journal {
    std::vector<std::string> checked;
    std::vector<std::string> ran;
    std::vector<std::string> finished;
};

class FakeStep : public HomeFlowStepSO {
  public:
    Journal* journal = nullptr;
    // The check; empty: the step runs.
    std::function<bool(FakeStep&)> check;
    // Called when the step's routine starts.
    std::function<void(FakeStep&)> onRun;
    bool forced = false;
    std::optional<HomeFlowCategory> runtimeCategory;
    // How many frames the step's routine lasts.
    int frames = 0;

    // The runtime category wins over the category field, which keeps what Add wrote.
    HomeFlowCategory CategoryForFlow() const override { return runtimeCategory.value_or(category); }
    bool IsForcedBeforeCanExecute() const override { return forced; }
    bool OnCanExecute() override {
        journal->checked.push_back(stepName);
        return check ? check(*this) : SetResultOk(1);
    }
    platform::Routine OnExecute() override {
        journal->ran.push_back(stepName);
        if (onRun) onRun(*this);
        // With frames at 0 the loop never suspends, so the name enters ran and finished in the
        // same resume; with 2 the routine waits two frames in between.
        for (int i = 0; i < frames; ++i) co_await platform::WaitForNextFrame{};
        journal->finished.push_back(stepName);
    }
};

// Same behaviour under another C++ type, for steps that must differ by more than their name.
class OtherStep : public FakeStep {};

class Host : public platform::Behaviour {};

class HomeFlowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        manager = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
        host = platform::GameObject::Create("HomeScreen")->AddComponent<Host>();
        profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
        manager->flowProfile = profile;
    }

    template <class T = FakeStep>
    T* Add(const std::string& name, HomeFlowCategory category, Feature feature = Feature::None) {
        auto* step = platform::ScriptableObject::CreateInstance<T>();
        step->stepName = name;
        step->category = category;
        step->featureKey = feature;
        // Must be set before a flow checks the step: OnCanExecute and OnExecute use the pointer
        // without a null test.
        step->journal = &journal;
        profile->steps.emplace_back(step);
        return step;
    }
    // Lists the same object a second time, so both entries share its flags and results.
    void AddAgain(HomeFlowStepSO* step) { profile->steps.emplace_back(step); }
    void AddEmpty() { profile->steps.emplace_back(); }

    void StartFlow() { host->StartCoroutine(manager->StartFlow(HomeFlowTrigger::EntryToHome)); }
    // Starts a flow and runs frames until it has ended.
    bool RunFlow(int maxFrames = 600) {
        StartFlow();
        return engine->RunUntil([&] { return !manager->IsRunningFlow(); }, maxFrames);
    }
    std::vector<std::string> ProfileNames() const {
        std::vector<std::string> names;
        // An empty entry is given as "-", which keeps the positions equal to the profile's.
        for (const auto& step : profile->steps) names.push_back(step ? step->stepName : "-");
        return names;
    }

    test::TempDir dir;
    Journal journal;
    platform::ScopedLogCapture log;
    // Declared after the folder, journal and log, so it is destroyed before them.
    std::unique_ptr<platform::Engine> engine;
    HomeFlowManager* manager = nullptr;
    Host* host = nullptr;
    HomeFlowProfile* profile = nullptr;
};

using Names = std::vector<std::string>;

}  // namespace flow_test
