/*
 * Checks where EmbeddedAttributionService takes its conversion data from, how it announces them
 * and what it writes to its journal. The fixture's two delegates collect deliveries and failures
 * in lists; Start and RequestInstallDataAsync both report through them on a later frame, and a
 * flag tells the two sources apart. What the service knows about earlier launches lives in the
 * test's directory, so opening a second service there acts as a restart. Scripted answers use
 * separate operation names for the data after a start and for a request.
 */
#include <gtest/gtest.h>

#include "ServiceTestSupport.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/SystemInfo.h"
#include "platform/json/Json.h"
#include "platform/services/attribution/EmbeddedAttributionService.h"
#include "platform/services/detail/ServiceSupport.h"

namespace platform {
namespace {

class AttributionServiceTest : public test::ServiceTest {
  protected:
    // One call of the data delegate. fromRequest is false for the data that follow Start and true
    // for those asked for by RequestInstallDataAsync.
    struct Delivery {
        AttributionValues data;
        bool fromRequest;
    };
    std::vector<Delivery> deliveries;
    std::vector<std::string> failures;
    // Both delegates must be declared above attribution, because its initializer calls Open, which
    // adds them to the new service.
    Delegate<const AttributionValues&, bool> onData{[this](const AttributionValues& data, bool fromRequest) {
        deliveries.push_back({data, fromRequest});
    }};
    Delegate<const std::string&> onFailure{[this](const std::string& reason) { failures.push_back(reason); }};
    std::unique_ptr<EmbeddedAttributionService> attribution = Open();

    // Subscribes before the service is returned, so no caller can start it without the lists
    // listening.
    std::unique_ptr<EmbeddedAttributionService> Open() {
        auto service = std::make_unique<EmbeddedAttributionService>(dir.path());
        service->ConversionDataReceived().Add(onData);
        service->ConversionDataFailed().Add(onFailure);
        return service;
    }
    // Counts deliveries and failures together, so it ends on either outcome, and compares with the
    // count from before, so earlier entries do not end the wait. It gives up after 10 frames.
    void StartAndWait() {
        size_t before = deliveries.size() + failures.size();
        attribution->Start();
        EXPECT_TRUE(engine->RunUntil([&] { return deliveries.size() + failures.size() > before; }, 10));
    }
};

TEST_F(AttributionServiceTest, AnInstallWithoutCampaignIsOrganicAndFirstLaunchOnlyOnce) {
    EXPECT_FALSE(attribution->IsInitialized());
    attribution->Start();
    EXPECT_TRUE(attribution->IsInitialized());
    EXPECT_FALSE(attribution->HasConversionData());  // the data comes on a later frame
    engine->Tick();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_FALSE(deliveries[0].fromRequest);
    EXPECT_EQ(deliveries[0].data, (AttributionValues{{"af_status", "Organic"}, {"is_first_launch", "true"}}));
    EXPECT_TRUE(attribution->HasConversionData());
    EXPECT_EQ(attribution->GetConversionValue("af_status"), "Organic");
    // A key that is not in the data answers "unknown" rather than an empty text.
    EXPECT_EQ(attribution->GetConversionValue("media_source"), "unknown");

    attribution->Start();  // a second start delivers nothing more
    engine->RunFrames(3);
    EXPECT_EQ(deliveries.size(), 1u);

    deliveries.clear();
    // The new service is built on the same directory before the assignment destroys the old one.
    // The earlier launch was remembered there, which is why is_first_launch now reads "false".
    attribution = Open();
    StartAndWait();
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(attribution->GetConversionValue("is_first_launch"), "false");
}

TEST_F(AttributionServiceTest, ConversionDataComesFromTheFileInItsOrder) {
    WriteFile(EmbeddedAttributionService::kDataFileName,
              R"({"media_source": "searchads_int", "campaign": "Summer Push-2", "campaign_id": 123,
                  "is_retargeting": false, "adset": null})");
    StartAndWait();
    ASSERT_EQ(deliveries.size(), 1u);
    // Every JSON value becomes text: the number 123 turns into "123", false into "false" and null
    // into an empty string.
    EXPECT_EQ(deliveries[0].data, (AttributionValues{{"media_source", "searchads_int"},
                                                     {"campaign", "Summer Push-2"},
                                                     {"campaign_id", "123"},
                                                     {"is_retargeting", "false"},
                                                     {"adset", ""}}));
    // An empty value is treated like an absent one by this getter, although the delivered data
    // above do contain the key.
    EXPECT_EQ(attribution->GetConversionValue("adset"), "unknown");
}

TEST_F(AttributionServiceTest, AnUnreadableFileFailsTheDelivery) {
    // The text stops after the colon, so it is not valid JSON. The service must report this
    // instead of falling back to organic data.
    WriteFile(EmbeddedAttributionService::kDataFileName, R"({"media_source": )");
    ScopedLogCapture log;
    StartAndWait();
    EXPECT_TRUE(deliveries.empty());
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("attribution.json is unreadable"), std::string::npos) << failures[0];
    EXPECT_TRUE(log->Contains(LogType::Error, "attribution.json is unreadable"));
    EXPECT_FALSE(attribution->HasConversionData());
}

TEST_F(AttributionServiceTest, InstallDataRequestsWithScriptedAnswersFailuresAndDelay) {
    // The answer is set in code, so no data file is needed here. The service is not started in
    // this test until its last step.
    attribution->SetConversionData(
        AttributionValues{{"media_source", "rewardwall_int"}, {"af_status", "Non-organic"}});
    attribution->Script().DelaySeconds(1, "InstallData");
    auto request = attribution->RequestInstallDataAsync();
    // The delay is 1 second: after 0.9 the request is still open, and 0.2 more makes 1.1.
    engine->RunSeconds(0.9);
    EXPECT_FALSE(request.IsCompleted());
    engine->RunSeconds(0.2);
    ASSERT_TRUE(request.IsCompletedSuccessfully());
    EXPECT_EQ(FindAttributionValue(request.Result(), "media_source"), "rewardwall_int");
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_TRUE(deliveries[0].fromRequest);

    attribution->Script().FailNext("network error", "InstallData");
    auto failed = attribution->RequestInstallDataAsync();
    ASSERT_TRUE(Finish(failed));
    // The caller's task carries a general message, while the scripted reason goes to the failure
    // delegate, as the next line shows.
    EXPECT_EQ(test::FaultMessage(failed), "install data unavailable");
    EXPECT_EQ(failures, std::vector<std::string>{"network error"});
    EXPECT_EQ(attribution->GetConversionValue("media_source"), "rewardwall_int");  // the earlier data stays

    // "ConversionData" names the delivery after Start, not the request, so this failure waits for
    // the Start inside StartAndWait.
    attribution->Script().FailNext("no callback", "ConversionData");
    StartAndWait();
    EXPECT_EQ(failures.back(), "no callback");
}

TEST_F(AttributionServiceTest, EventsRevenueAndUninstallTokensAreJournalled) {
    attribution->LogInAppEvent("af_campaign_tracking", {});
    attribution->LogInAppEvent("af_level_achieved", {{"level", "5"}});
    attribution->LogAdRevenue({"network_a", "mediation_x", "USD", 0.0125}, {{"ad_unit_name", "inter"}});
    attribution->UpdateServerUninstallToken("push-token");

    EXPECT_THROW(attribution->LogInAppEvent("", {}), ArgumentException);
    EXPECT_THROW(attribution->UpdateServerUninstallToken(""), ArgumentException);
    // This failure is scripted with a valid event name, so the exception type separates it from
    // the two refused arguments above.
    attribution->Script().FailNext("sdk not started", "InAppEvent");
    EXPECT_THROW(attribution->LogInAppEvent("af_purchase", {}), InvalidOperationException);

    // Seven calls were made and three of them threw; only the four accepted ones are recorded,
    // here and in the journal.
    EXPECT_EQ(attribution->Records().size(), 4u);
    EXPECT_EQ(attribution->InAppEvents("af_level_achieved").at(0).values[0].second, "5");
    EXPECT_EQ(attribution->UninstallToken(), "push-token");

    auto lines = detail::ReadJournalLines(attribution->LogPath());
    ASSERT_EQ(lines.size(), 4u);
    // Journal lines follow the order of the calls, so index 2 is the ad revenue and index 3 the
    // uninstall token.
    auto revenue = TryParseJson(lines[2]);
    ASSERT_TRUE(revenue);
    EXPECT_EQ((*revenue)["kind"], "ad_revenue");
    EXPECT_EQ((*revenue)["mediationNetwork"], "mediation_x");
    EXPECT_DOUBLE_EQ((*revenue)["revenue"].get<double>(), 0.0125);
    EXPECT_EQ((*revenue)["values"]["ad_unit_name"], "inter");
    EXPECT_EQ((*TryParseJson(lines[3]))["token"], "push-token");
}

TEST_F(AttributionServiceTest, TheDeviceIdIsTheDevicesUnlessOneIsGiven) {
    EXPECT_EQ(attribution->DeviceId(), SystemInfo::deviceUniqueIdentifier());
    // "unknown" is also what the getter for conversion values answers for a missing key, but as a
    // device id it is kept like any other text.
    attribution->SetDeviceId("unknown");
    EXPECT_EQ(attribution->DeviceId(), "unknown");
}

}  // namespace
}  // namespace platform
