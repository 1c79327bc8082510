#include <gtest/gtest.h>

#include "analytics/FirstSessionClickTracking.h"
#include "analytics/RunningLevelSource.h"
#include "analytics/ViroRazirad.h"
#include "boot/wiring/Wiring.h"
#include "gameplay/TempData.h"
#include "platform/engine/Debug.h"
#include "player_data/cloud/CloudSyncService.h"
#include "player_data/record/LevelCatalogue.h"
#include "player_data/record/RecordHooks.h"
#include "remote_config/AFCampaignTracking.h"
#include "remote_config/Configs.h"
#include "remote_config/RemoteConfigHooks.h"

namespace {

// Every seam the foundation's wiring fills for the layers above, empty or not.
bool AnySeamFilled() {
    return RemoteConfigHooks::HasSeasonPassMaxLives || RemoteConfigHooks::IsScissorsNewActive ||
           RemoteConfigHooks::FillAdsConfig || RemoteConfigHooks::UpdateAdConfigV4 ||
           RemoteConfigHooks::WaitUntilNotificationsGranted || RemoteConfigHooks::TotalRevive ||
           RemoteConfigHooks::IsNightmareLevel || RemoteConfigHooks::NightmareReviveCost ||
           RemoteConfigHooks::NightmareFullReviveCost || AFCampaignTracking::ShowTooltip ||
           LevelCatalogue::Kept || LevelCatalogue::RealLevelDisplayByOrder || LevelCatalogue::FindMaxLevel ||
           LevelCatalogue::RealLevelByOrder || RecordHooks::ProfileCatalogue ||
           RecordHooks::BoosterResourceName || FirstSessionClickTracking::isDoneLoading ||
           ViroRazirad::CountryCode || ViroRazirad::CountryCodeReady || RunningLevelSource::Current;
}

class FoundationWiringTest : public ::testing::Test {
  protected:
    void TearDown() override {
        wiring::UnwireFoundation();
        TempData::IsDoneLoading = false;
    }
};

// A fixture and its base may both wire: the second call adds nothing (no refused reload step),
// and one unwiring empties every seam again.
TEST_F(FoundationWiringTest, ASecondWiringAddsNothingAndTheUnwiringEmptiesEverySeam) {
    platform::ScopedLogCapture log;
    ASSERT_FALSE(AnySeamFilled()) << "an earlier test left the foundation wired";
    wiring::Foundation();
    const std::size_t steps = CloudSyncService::ReloadSteps().Size();
    wiring::Foundation();
    EXPECT_EQ(CloudSyncService::ReloadSteps().Size(), steps);
    EXPECT_EQ(log->Count(platform::LogType::Error), 0);
    EXPECT_TRUE(AnySeamFilled());

    wiring::UnwireFoundation();
    EXPECT_FALSE(AnySeamFilled());
    EXPECT_EQ(CloudSyncService::ReloadSteps().Find("Metricove"), nullptr);
    // Unwired, the heart cap is the one of a game without the season pass.
    EXPECT_EQ(Configs::GetMaxHeart(), Configs::BaseMaxHeart);
    // Wired again after the unwiring, it fills the seams again.
    wiring::Foundation();
    EXPECT_NE(CloudSyncService::ReloadSteps().Find("Metricove"), nullptr);
    EXPECT_TRUE(AnySeamFilled());
}

// Through the filled seams the foundation reads the layers above as they are at each call.
TEST_F(FoundationWiringTest, TheFilledSeamsReadTheLayersAboveAtEachCall) {
    wiring::Foundation();
    TempData::IsDoneLoading = false;
    EXPECT_FALSE(FirstSessionClickTracking::isDoneLoading());
    TempData::IsDoneLoading = true;
    EXPECT_TRUE(FirstSessionClickTracking::isDoneLoading());
    // No level is being played.
    EXPECT_FALSE(RunningLevelSource::Current().has_value());
}

}  // namespace
