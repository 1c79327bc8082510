// The card album's feature events: a visit's open/close with its bounded action sequence, the one
// show per player, and the steps and stages keyed by set.
#include "events/cards/CardAlbumTrackingService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "remote_config/BackendTestSupport.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "CardAlbumTestAlbum.h"

namespace test {
namespace {

using Tracking = CardAlbumTrackingService;

// Drives the static CardAlbumTrackingService on a real engine built over two temporary folders,
// then reads the outcome from the events recorded by the embedded analytics. SetUp writes the
// album before the engine is built, runs until the backend is ready and clears the records, so a
// test sees only its own events. Most tests call Feature() first to bring the analytics layer up;
// the last one depends on that layer not existing. The service, the album save and the config are
// held outside the fixture, so TearDown resets them along with the engine.
class CardAlbumTrackingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        TestAlbum{TwoSetsOfThree(), {}}.WriteTo(resources.path());
        engine = EngineWithTable(data.path(), resources.path(), "");
        backend_test::RunUntilReady(*engine);
        platform::Services::EmbeddedAnalytics().ClearRecords();
        Tracking::ResetForTests();
    }
    void TearDown() override {
        Tracking::ResetForTests();
        CardAlbumSaveService::Forget();
        CardConfig::ForgetConfig();
        engine.reset();
        platform::Services::Reset();
    }
    // One parameter of every sent event of that name, as text.
    static std::vector<std::string> Values(const char* event, const char* name) {
        std::vector<std::string> values;
        // Results follow the recorded order, and an event without the parameter adds nothing, so
        // the size of the list counts the events that carry it.
        for (const auto& e : platform::Services::EmbeddedAnalytics().Events(event))
            for (const auto& p : e.parameters)
                if (p.name == name) {
                    // Text is taken as it is and integers become decimal text; a parameter of
                    // another type is passed over.
                    if (const auto* text = std::get_if<std::string>(&p.value))
                        values.push_back(*text);
                    else if (const auto* number = std::get_if<int64_t>(&p.value))
                        values.push_back(std::to_string(*number));
                }
        return values;
    }
    FeatureData& Feature() {
        // Called for its side effect: the result is dropped, and the data is then read through the
        // static Data().
        Metricove::Instance();
        return *Metricove::Data().GetFeatureData(FeatureType::card_album);
    }

    TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
};

TEST_F(CardAlbumTrackingTest, AVisitReportsItsStepsOnceOnClose) {
    FeatureData& feature = Feature();
    Tracking::TrackFeatureOpen();
    Tracking::TrackFeatureClose();  // nothing touched
    Tracking::TrackFeatureOpen();
    Tracking::TrackChestCheck();
    Tracking::TrackStarTradeCheck();
    Tracking::TrackFeatureClose();
    // Counts the opens, including the visit in which nothing was touched.
    EXPECT_EQ(feature.OpenIndex, 2);
    EXPECT_EQ(Values("feature_open", "open_type"), (std::vector<std::string>{"Auto", "Auto"}));
    EXPECT_EQ(Values("feature_close", "action_sequence"), (std::vector<std::string>{"none", "chestc,starc"}));
    EXPECT_EQ(Values("feature_close", "first_action"), (std::vector<std::string>{"close", "proceed"}));
}

TEST_F(CardAlbumTrackingTest, TheSequenceStopsShortOfOneHundredCharacters) {
    Feature();
    Tracking::TrackFeatureOpen();
    const std::string ninetyFive(95, 'x');
    Tracking::AddActionSequenceStep(ninetyFive, true);
    // A refusal leaves the sequence as it was and does not end it: a later, shorter step can still
    // go in.
    Tracking::AddActionSequenceStep("starc", true);  // 101: refused
    // Each step after the first also costs a comma: 95 + 1 + 4 = 100.
    Tracking::AddActionSequenceStep("tutc", true);   // 100: fits
    Tracking::AddActionSequenceStep("c", true);      // 102: refused, although shorter
    // An empty step adds neither text nor a trailing comma.
    Tracking::AddActionSequenceStep("", true);
    EXPECT_EQ(Tracking::ActionSequence(), ninetyFive + ",tutc");
    Tracking::TrackFeatureOpen();  // a new visit starts empty
    EXPECT_EQ(Tracking::ActionSequence(), "");
}

TEST_F(CardAlbumTrackingTest, OneShowPerPlayerAndLaterOpensAreClicks) {
    FeatureData& feature = Feature();
    Tracking::TrackFeatureClose();  // before any open: skipped
    Tracking::TrackFeatureShowStart();
    Tracking::TrackFeatureShowStart();  // pending: skipped
    Tracking::TrackFeatureOpen();
    Tracking::TrackFeatureClose();
    Tracking::TrackFeatureShowStart();  // already sent: skipped
    EXPECT_FALSE(Tracking::IsFeatureShowPending());
    Tracking::TrackFeatureOpen();
    Tracking::TrackFeatureClose();

    EXPECT_EQ(Values("feature_show", "show_index"), std::vector<std::string>{"1"});
    // Three closes but two events: the one before the first open sent nothing.
    EXPECT_EQ(Values("feature_close", "action_sequence").size(), 2u);
    // The second open is a click because the show was already sent; in the first test, without a
    // show, both opens stay "Auto".
    EXPECT_EQ(Values("feature_open", "open_type"), (std::vector<std::string>{"Auto", "Click"}));
    EXPECT_TRUE(feature.IsPushFeatureShow);
}

TEST_F(CardAlbumTrackingTest, StepsAndStagesAreKeyedBySetAndProcess) {
    Feature();
    CardConfigSO* config = CardConfig::Config();
    ASSERT_NE(config, nullptr);
    CardCollectionAlbum& album = config->cardCollectionAlbum;
    CardAlbumData& first = album.CardAlbumDatas()[0];
    CardAlbumData& second = album.CardAlbumDatas()[1];
    CardAlbumData stranger;

    Tracking::TrackFeatureOpen();
    Tracking::TrackClickSet(&album, &first);
    Tracking::TrackClickSet(&album, &second);
    Tracking::TrackClickSet(&album, &stranger);  // not in the album: skipped
    Tracking::TrackClickCard(&album, &second, &second.CardUnitDatas()[2]);
    Tracking::TrackClickCard(&album, &second, &first.CardUnitDatas()[0]);  // not in that set
    // Positions count from 1, so b3 is "cardc_2_3": second set, third card. The two mismatched
    // clicks left no trace.
    EXPECT_EQ(Tracking::ActionSequence(), "setc_1,setc_2,cardc_2_3");

    Tracking::TrackFeatureStep(&album, &first, &first.CardUnitDatas()[1]);
    Tracking::TrackCompleteSet(&album, &first);
    // From here the stage suffix changes from "normal" to "grand", so the order of the calls
    // around this line decides the stages expected below.
    album.SetIsClaimNormalRewardInt(1);  // the grand process
    Tracking::TrackFeatureStep(&album, &second, &second.CardUnitDatas()[0]);
    Tracking::TrackCompleteCollection(&album);
    Tracking::TrackCompleteCollection(nullptr);
    EXPECT_EQ(Values("feature_step", "stage"), (std::vector<std::string>{"1-normal", "2-grand"}));
    EXPECT_EQ(Values("feature_step", "step"), (std::vector<std::string>{"2", "1"}));
    // A completed set reports its number with the process, the whole collection only the process;
    // the null album adds no event.
    EXPECT_EQ(Values("feature_stage", "stage"), (std::vector<std::string>{"1-normal", "grand"}));
    EXPECT_EQ(Tracking::FormatProcessName(nullptr), "normal");
}

TEST_F(CardAlbumTrackingTest, WithoutTheAnalyticsLayerNothingIsSent) {
    // Guards the precondition: if the layer were left over from another test, the empty results
    // below would prove nothing.
    ASSERT_FALSE(Metricove::Exists());
    Tracking::TrackFeatureOpen();
    Tracking::TrackFeatureShowStart();
    Tracking::TrackChestCheck();
    Tracking::TrackFeatureClose();
    // The show request is dropped, not kept pending for a time when the layer exists.
    EXPECT_FALSE(Tracking::IsFeatureShowPending());
    EXPECT_TRUE(platform::Services::EmbeddedAnalytics().Events("feature_open").empty());
    EXPECT_TRUE(platform::Services::EmbeddedAnalytics().Events("feature_close").empty());
}

}  // namespace
}  // namespace test
