/*
 * Checks how changes to the player's record reach code outside it, through replaceable static
 * callbacks and the resource event. The tests fill a callback, change the record or push an event,
 * and compare the list of what was heard with the expected order; then they empty the callback and
 * expect the change itself to go on working. The callbacks are shared by the whole process and
 * capture locals of the test, so they have to be removed before those locals go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "player_data/record/RecordHooks.h"
#include "player_data/record/ResourceEventsReporter.h"

namespace {

// The record's hooks start empty here; each case fills the ones it listens on.
class RecordHooksTest : public test::GameDataTest {
  protected:
    void SetUp() override {
        GameDataTest::SetUp();
        // Cleared after the base SetUp, so that no callback set there is left. The record is then
        // built directly and not loaded from the store.
        RecordHooks::Clear();
        GameData::Install(GameData::CreateGameData());
    }
    GameData& Data() { return *GameData::Instance(); }
};

TEST_F(RecordHooksTest, FilledHooksHearTheRecordAndEmptyOnesLeaveOnlyTheRecordChanged) {
    std::vector<std::string> heard;
    RecordHooks::OnCoinsCollected = [&](int32_t delta) { heard.push_back("coins " + std::to_string(delta)); };
    RecordHooks::OnAdsRemoved = [&] { heard.push_back("ads removed"); };
    // Unlike the two callbacks above, this one answers a question: the Golden frame counts as
    // unlocked while it returns true.
    RecordHooks::HasGoldenFrameAccess = [] { return true; };
    const int32_t before = Data().Coin();
    Data().AddCoin(30, "test", "test");
    Data().RemoveAds();
    EXPECT_EQ(heard, (std::vector<std::string>{"coins 30", "ads removed"}));
    EXPECT_TRUE(Data().IsFrameUnlock("Golden"));

    // Clearing first also drops the lambdas that hold a reference to the local list.
    RecordHooks::Clear();
    heard.clear();
    Data().AddCoin(5, "test", "test");
    Data().RemoveAds();
    EXPECT_TRUE(heard.empty());
    // The 30 coins granted with the callbacks and the 5 granted without them are both in the
    // count.
    EXPECT_EQ(Data().Coin(), before + 35);
    EXPECT_TRUE(Data().IsRemoveAds());
    EXPECT_FALSE(Data().IsFrameUnlock("Golden"));
}

// Analytics' reporter hears each grant before the event's listeners; without one only they do.
TEST_F(RecordHooksTest, TheResourceReporterComesFirstAndWithoutItOnlyTheEventIsRaised) {
    // The reporter lambda captures nothing, so it reaches this test's list through a static
    // pointer.
    static std::vector<std::string>* order = nullptr;
    std::vector<std::string> heard;
    order = &heard;
    // Set returns the reporter it replaces, which is put back at the end.
    const ResourceEventsReporter::Reporter before =
        ResourceEventsReporter::Set([](const ResourceEvent& e) { order->push_back("report " + e.name); });
    // Kept in a variable because Remove has to be given the same delegate that was added.
    const platform::Delegate<const ResourceEvent&> listener{
        [&](const ResourceEvent& e) { heard.push_back("event " + e.name); }};
    ResourceEvents::OnResource.Add(listener);
    ResourceEvents::PushEventResourceEarn(ResourceType::currency, "coin", 3, "test", "test");
    ResourceEventsReporter::Set(nullptr);
    ResourceEvents::PushEventResourceSpend(ResourceType::item, "rv_ticket", 1, "use", "test");
    ResourceEvents::OnResource.Remove(listener);
    ResourceEventsReporter::Set(before);
    order = nullptr;
    // The coin is heard twice, by the reporter and then by the listener; the ticket, pushed after
    // the reporter was taken away, is heard once.
    EXPECT_EQ(heard, (std::vector<std::string>{"report coin", "event coin", "event rv_ticket"}));
}

}  // namespace
