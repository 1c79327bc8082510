#pragma once
// A home flow of one step, started on a routine host: what a test needs to see a step's popup
// hold the flow and let it go.
#include "home/flow/HomeFlowManager.h"
#include "home/flow/HomeFlowStepSO.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"

namespace test {

// The flow lives on its own object ("Flow"), so a test can destroy it between rows.
inline HomeFlowManager* StartOneStepFlow(platform::Behaviour& host, HomeFlowStepSO* step,
                                         HomeFlowTrigger trigger = HomeFlowTrigger::EntryToHome) {
    auto* flow = platform::GameObject::Create("Flow")->AddComponent<HomeFlowManager>();
    auto* profile = platform::ScriptableObject::CreateInstance<HomeFlowProfile>();
    profile->steps.emplace_back(step);
    flow->flowProfile = profile;
    host.StartCoroutine(flow->StartFlow(trigger));
    return flow;
}

}  // namespace test
