#pragma once
// A player (UTC+7, level 30, no purchases: tier F) on a set device clock, and small rotation lists
// whose products each grant a different coin amount, so a grant shows which product it was. A
// "new run" drops the handlers and the payload cache (the device store keeps the payloads).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "player_data/cloud/EventIds.h"
#include "events/EventPayloadStorage.h"
#include "events/EventService.h"
#include "framework/time/TimeCheatingDetector.h"
#include "platform/engine/Engine.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/time/TimeSpan.h"
#include "platform/time/TimeZoneInfo.h"
#include "player_data/record/GameData.h"
#include "shop/offers/rotation/RotationRandomBoostPackPayload.h"
#include "shop/offers/rotation/RotationRandomBoostPackService.h"
#include "support/TempDir.h"

namespace rotation_test {

using platform::DateTime;
using platform::DeviceClock;
using platform::TimeSpan;
using Type = ERotationIAPPackage;

constexpr int64_t T0 = 1'795'000'000;
constexpr int64_t Hour = 3600;

inline const std::vector<UserSegmentTier>& AllTiers() {
    static const std::vector<UserSegmentTier> tiers{UserSegmentTier::F, UserSegmentTier::D, UserSegmentTier::C,
                                                    UserSegmentTier::B, UserSegmentTier::A, UserSegmentTier::S,
                                                    UserSegmentTier::SS};
    return tiers;
}

// Product k of package p is "rot.p<p>.<k>" and grants 100 * (p + 1) + k coins.
inline RewardRotationPackage Product(int p, int k) {
    RewardRotationPackage product;
    product.productIapId = "rot.p" + std::to_string(p) + "." + std::to_string(k);
    product.rewards.rewards = std::vector<Reward>{{Reward::Type::Coins, 100 * (p + 1) + k}};
    product.dollarValue = 4.99f;
    return product;
}

inline RotationIAPPackage Package(int p, Type type, double hours = 2, double rest = 10, int buys = 1,
                                  EConcept conceptType = EConcept::CC1) {
    UserSegmentRewardRotationPackage entry{"pack" + std::to_string(p), buys, hours, rest, AllTiers(), {}};
    for (int k = 0; k < 3; ++k) entry.rewards.push_back(Product(p, k));
    return {type, conceptType, {entry}};
}

// Alternating the rotation's two types: a at even indices, b at odd.
inline RotationIAPRandomConfig List(int count, Type a, Type b, int buys = 1) {
    RotationIAPRandomConfig list;
    for (int p = 0; p < count; ++p) list.packages.push_back(Package(p, p % 2 == 0 ? a : b, 2, 10, buys));
    return list;
}

class RotationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::TimeZoneInfo::SetLocal(platform::TimeZoneInfo::CreateFixed(TimeSpan::FromHours(7)));
        DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(T0));
        platform::EngineOptions options;
        options.dataDir = data.path();
        engine = std::make_unique<platform::Engine>(options);
        TimeCheatingDetector::ResetForTests();
        RotationRandomBoostPackService::ResetForTests();
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        Data().SetLevel(30);
        RotationRandomBoostPackHandler::SetPopupOpener(
            [this](RotationRandomBoostPackHandler&, Type type, const std::string& name, const RotationIAPPackage&,
                   bool, std::function<void()>) {
                opened.push_back(name);
                (void)type;
                return true;
            });
    }
    void TearDown() override {
        RotationRandomBoostPackService::ResetForTests();
        TimeCheatingDetector::ResetForTests();
        EventPayloadStorage::ForgetAll();
        GameData::Install(nullptr);
        engine.reset();
        DeviceClock::Reset();
        platform::TimeZoneInfo::SetLocal(nullptr);
    }

    GameData& Data() { return *GameData::Instance(); }
    void At(int64_t unix) { DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(unix)); }
    // A new run: the handlers, the clock-cheat detector and the payload cache start afresh.
    void NewRun() {
        TimeCheatingDetector::ResetForTests();
        EventPayloadStorage::ForgetAll();
    }
    std::shared_ptr<RotationRandomBoostPackPayload> Payload(const char* id = EventIds::RotationRandomBoostPackOdd) {
        return EventService::FindPayload<RotationRandomBoostPackPayload>(id);
    }

    test::TempDir data;
    std::unique_ptr<platform::Engine> engine;
    std::vector<std::string> opened;
};

}  // namespace rotation_test
