#pragma once
// A live stamp card for the flow tests: the shipped stamp-card configuration copied into a test's
// resource folder, the switch on, and the manager made as the boot makes it, hooked in and
// reconciled. The caller sets the clock inside a window first.
#include <gtest/gtest.h>

#include <filesystem>

#include "events/cards/CardPackEarnedEvent.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"

namespace stamp_card_test {

inline StampCardManager* StartManager(platform::Engine& engine, const std::filesystem::path& resources) {
    const auto config = resources / "Configs" / "StampCardConfigSO.json";
    std::filesystem::create_directories(config.parent_path());
    std::filesystem::copy_file(platform::Resources::DefaultRoot() / "Configs" / "StampCardConfigSO.json", config,
                               std::filesystem::copy_options::overwrite_existing);
    auto* holder = platform::GameObject::Create("StampCardManager");
    holder->SetActive(false);
    auto* manager = holder->AddComponent<StampCardManager>();
    manager->enableSystem = true;
    holder->SetActive(true);
    // It hooks in (bus, home start) after its first wait.
    for (float waited = 0; waited < 2 * StampCardManager::InitializeDelay; waited += 0.05f) engine.Tick(0.05f);
    EXPECT_TRUE(manager->IsCurrentCycleAvailable());
    return manager;
}

// A pack of the given type granted with both stamp-card flags, as a purchase grants it.
inline void Earn(StampCardManager& manager, CardPackType type, int32_t amount = 1) {
    CardPackEarnedEvent e;
    e.RequestedType = e.ResolvedType = type;
    e.Amount = amount;
    e.Reason = "reward";
    e.Placement = "test";
    e.ParticipatesInStampCard = e.ShowStampCardPopup = true;
    manager.React(e);
}

}  // namespace stamp_card_test
