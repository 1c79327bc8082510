#pragma once
// What the bridge tests share: waiting for the analytics backend to become ready, and what reached
// the embedded backend as one text per record ("e:name" for an event, "p:name=value" for a user
// property).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "remote_config/FirebaseManager.h"

namespace backend_test {

inline void RunUntilReady(platform::Engine& engine) {
    FirebaseManager::Instance();
    ASSERT_TRUE(engine.RunUntil([] { return FirebaseManager::IsReady(); }, 60));
}

inline std::vector<std::string> Sent() {
    std::vector<std::string> out;
    for (const platform::AnalyticsRecord& r : platform::Services::EmbeddedAnalytics().Records())
        out.push_back(r.kind == platform::AnalyticsRecord::Kind::Event ? "e:" + r.name
                                                                       : "p:" + r.name + "=" + r.value);
    return out;
}

}  // namespace backend_test
