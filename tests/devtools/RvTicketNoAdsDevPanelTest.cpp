/*
 * Presses the page's buttons by name and reads the outcome back from the player record, the
 * feedback line, the status card and the recorded resource events. The clock is frozen at T, so
 * expiry times are compared as exact sums. The record, the pass state and its config, the event
 * and the services are global: setup installs what a test needs before the page is made, and
 * teardown releases it so that nothing carries over. The duration format is tested alone, without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/NoAdsTime.h"
#include "devtools/RvTicketNoAdsDevPanel.h"
#include "devtools/kit/DevPanelKit.h"
#include "framework/events/IapLogicId.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/services/Services.h"
#include "platform/time/DateTime.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"

namespace {

using platform::GameObject;

constexpr int64_t T = 1'767'225'600;  // 2026-01-01 00:00:00 UTC

// The page shown on a player record of its own, the device clock standing still, and every
// resource grant it causes written down.
class RvTicketNoAdsDevPanelTest : public ::testing::Test {
  protected:
    // The clock is fixed first, so whatever reads the time during the later steps already sees T.
    // The record and the grant listener are in place before the panel component is added.
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(platform::DateTime::FromUnixTimeSeconds(T));
        engine = test::EngineWithTable(data.path(), resources.path(), "");
        GameData::Install(GameData::CreateGameData());
        ResourceEvents::OnResource.Add(onResource);
        GameObject* pages = GameObject::CreateWith<platform::RectTransform>("Pages");
        go = GameObject::CreateWith<platform::RectTransform>("RvTicketNoAdsDevPanel", &pages->transform());
        panel = go->AddComponent<RvTicketNoAdsDevPanel>();
    }
    void TearDown() override {
        // The delegate captures this fixture and the event is static, so it has to be removed
        // before the fixture is destroyed; a later grant would otherwise write into a dead vector.
        ResourceEvents::OnResource.Remove(onResource);
        NoAdsVipPass::ResetState();
        NoAdsVipPass::SetConfig(nullptr);
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
        platform::DeviceClock::Reset();
    }
    // A missing child yields a text that names it, so the comparison fails with a readable message
    // instead of a null dereference.
    std::string Text(const std::string& name) {
        platform::Transform* found = go->transform().Find(name);
        return found ? found->gameObject().GetComponent<platform::Text>()->text() : "<missing " + name + ">";
    }
    void Press(const std::string& name) {
        platform::Transform* button = go->transform().Find(name);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_NE(button, nullptr) << name;
        button->gameObject().GetComponent<platform::Button>()->Press();
    }
    // Matches a substring of the whole card. A pattern with line breaks therefore also checks that
    // those lines follow each other directly.
    bool StatusHas(const std::string& line) { return Text("StatusCard").find(line) != std::string::npos; }
    GameData& Record() { return *GameData::Instance(); }

    // Members are destroyed in reverse order, so both directories outlive the engine that was
    // given their paths.
    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    platform::ScopedLogCapture log;
    GameObject* go = nullptr;
    RvTicketNoAdsDevPanel* panel = nullptr;
    std::vector<std::string> grants;
    platform::Delegate<const ResourceEvent&> onResource{[this](const ResourceEvent& e) {
        // Stored as name, amount, reason and placement, so a search for " 5 devtool devtool"
        // checks the last three without fixing the resource's name.
        grants.push_back(e.name + " " + std::to_string(e.amount) + " " + e.reason + " " + e.placement);
    }};
};

TEST(RvTicketNoAdsDevPanelFormat, DurationsReadDaysThenClockTime) {
    // 7 * 86400 + 3661 is seven days plus 1 h, 1 min and 1 s, hence 7.01:01:01. 86399 is the last
    // second before the day digit turns, and a negative duration reads as zero.
    const std::pair<int64_t, const char*> table[] = {
        {0, "0.00:00:00"}, {1800, "0.00:30:00"}, {86399, "0.23:59:59"}, {7 * 86400 + 3661, "7.01:01:01"}, {-5, "0.00:00:00"},
    };
    for (const auto& [seconds, text] : table) EXPECT_EQ(RvTicketNoAdsDevPanel::FormatDuration(seconds), text) << seconds;
}

// Tickets and timed no-ads go through their owners with "devtool" as reason and placement; a
// ticket at the largest count stays there and is still answered; a minute of no-ads extends the
// running period from its end.
TEST_F(RvTicketNoAdsDevPanelTest, TicketAndNoAdsButtonsGrantThroughTheOwners) {
    Press("BtnRvTicket5");
    EXPECT_EQ(Record().RvTicketCount(), 5);
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>+5 RV ticket</color>");
    EXPECT_TRUE(StatusHas("<b><color=#4FE0CC>RV TICKET</color></b>\nOwned: 5\n\n"));
    // ASSERT, because back() on an empty vector is undefined.
    ASSERT_FALSE(grants.empty());
    EXPECT_NE(grants.back().find(" 5 devtool devtool"), std::string::npos) << grants.back();

    // The field is written directly to reach the limit in one step; one more than this would not
    // fit an int32_t.
    Record().rvTicket = std::numeric_limits<int32_t>::max();
    Press("BtnRvTicket1");
    EXPECT_EQ(Record().RvTicketCount(), std::numeric_limits<int32_t>::max()) << "saturates";
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>+1 RV ticket</color>");
    Press("BtnRvTicketClear");
    EXPECT_EQ(Record().RvTicketCount(), 0);
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>RV tickets cleared</color>");

    Press("BtnNoAds30");
    EXPECT_EQ(Record().NoAdTimeExpiryUtc(), NoAdsTime::Now() + 1800);
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>+30 min timed No-Ads</color>");
    // Kept before the second press: 1800 s are running, 60 s are added, and the 1860 s left read
    // 0.00:31:00. Counting from now would leave one minute.
    const int64_t end = Record().NoAdTimeExpiryUtc();
    Press("BtnNoAds1");
    EXPECT_EQ(Record().NoAdTimeExpiryUtc(), end + 60) << "from the running end, not from now";
    EXPECT_TRUE(StatusHas("Active: " + DevPanelKit::YesNo(true) + "\nRemaining: 0.00:31:00\nTrusted time: "))
        << Text("StatusCard");
    // The grant's amount is in minutes: 1 here, while the expiry moved by 60 seconds.
    EXPECT_NE(grants.back().find(" 1 devtool devtool"), std::string::npos) << grants.back();
    Press("BtnNoAdsClear");
    EXPECT_FALSE(NoAdsTime::IsActive());
    EXPECT_TRUE(StatusHas("Active: " + DevPanelKit::YesNo(false) + "\nRemaining: 0.00:00:00\n"));

    Press("BtnRemoveAds");
    EXPECT_TRUE(Record().IsRemoveAds());
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>Permanent No-Ads (IAP) granted</color>");
    EXPECT_TRUE(StatusHas("Removed ads: " + DevPanelKit::YesNo(true) + "\n"));
}

// The seven-day pass grants its no-ads time, coins and tickets whether or not a pack of that
// purchase is configured; a missing pack is answered as a warning, not as success.
TEST_F(RvTicketNoAdsDevPanelTest, VipPass7DGrantsItsRewardsAndReportsAMissingPack) {
    const int32_t coins = Record().Coin();
    Press("BtnVipPass7D");
    // 10080 minutes are seven days. No period was running, so they count from T.
    EXPECT_EQ(Record().NoAdTimeExpiryUtc(), T + 10080 * 60);
    EXPECT_EQ(Record().Coin(), coins + 100);
    EXPECT_EQ(Record().RvTicketCount(), 3);
    EXPECT_EQ(grants.size(), 3u);
    for (const std::string& grant : grants) EXPECT_NE(grant.find(" devtool devtool"), std::string::npos) << grant;
    // The red tag marks a failure and the cyan one a success; the wording after the tag is left
    // open.
    EXPECT_NE(Text("Feedback").find("<color=#F87171>"), std::string::npos) << Text("Feedback");
    EXPECT_EQ(Text("Feedback").find("Vip Pass 7D granted"), std::string::npos);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "NoAdsVipPass7D"));
    EXPECT_TRUE(StatusHas("Pack: -  Gifts left: 0\n"));

    auto* config = platform::ScriptableObject::CreateInstance<NoAdsVipPassConfigSO>();
    config->packs.resize(1);
    config->packs[0].days = 7;
    config->packs[0].logicId = IapLogicId::NoAdsVipPass7D;
    // From here the lookup finds a seven-day pack, so the same button now reports success.
    NoAdsVipPass::SetConfig(config);
    Press("BtnVipPass7D");
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>Vip Pass 7D granted</color>");
    // The first press counted in spite of its warning, so the second seven days start at its end:
    // T plus 14 days.
    EXPECT_EQ(Record().NoAdTimeExpiryUtc(), T + 2 * 10080 * 60);
    EXPECT_TRUE(StatusHas("Pack: 7D  Gifts left: ")) << Text("StatusCard");

    const int64_t expiry = Record().VipPassExpiryUtc();
    Press("BtnVipPassDay");
    // The button moves the expiry back by 86400 s while the clock stands still, which shortens the
    // pass as a passing day would.
    EXPECT_EQ(Record().VipPassExpiryUtc(), expiry - 86400);
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>Vip Pass: -1 day (back to Home to claim)</color>");

    Press("BtnVipPassClear");
    EXPECT_EQ(Text("Feedback"), "<color=#67E8F9>Vip Pass cleared</color>");
    EXPECT_TRUE(StatusHas("Pack: -  Gifts left: 0\nRemaining: 0.00:00:00  Claim today: " + DevPanelKit::YesNo(false) +
                          "\n"));
}

TEST_F(RvTicketNoAdsDevPanelTest, WithoutAPlayerRecordNothingChanges) {
    // Removed after the page was built, so the page has to look for the record at each press and
    // cannot rely on having seen one earlier.
    GameData::Install(nullptr);
    for (const char* button : {"BtnRvTicket1", "BtnNoAds30", "BtnRemoveAds", "BtnVipPass7D", "BtnVipPassDay",
                               "BtnVipPassClear"}) {
        Press(button);
        EXPECT_EQ(Text("Feedback"), "<color=#F87171>GameData not ready</color>") << button;
    }
    EXPECT_TRUE(grants.empty());
    panel->RefreshStatus();
    EXPECT_EQ(Text("StatusCard"), "<color=#F87171>GameData not ready</color>");
}

}  // namespace
