// The weekly offers end to end on one save: the one-plus-one offer opens in the odd base week, its
// paid pack is bought through the store road and its free pack becomes claimable, and a week later
// the one-or-all offer takes its turn while the owed free pack is granted by the follow-up step,
// and its all-in-one product is bought.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/json/Json.h"
#include "platform/store/DeviceStore.h"

namespace {

using host_test::RunResult;

RunResult Tanglory(const std::string& args, int timeoutSeconds = 300) {
    return host_test::RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

std::vector<std::string> OfferLines(const std::string& out) {
    return host_test::LinesStarting(out, {"offer recurring", "home flow: ", "purchase ", "success popup: "});
}

platform::JsonDocument Payload(const std::filesystem::path& data, const char* eventId) {
    auto store = platform::DeviceStore::Open(data);
    if (!store) return {};
    auto payload = platform::TryParseJson(store->GetString(std::string("event_") + eventId, ""));
    return payload ? *payload : platform::JsonDocument{};
}

TEST(HostRecurring, TheWeeklyOffersTakeTurnsAndABoughtPaidPackOwesItsFreePack) {
    test::TempDir dir;
    const std::string common = "--seed 5 --log-level off --tz +07:00 --data-dir " + (dir.path() / "save").string();

    // The base week is odd: the one-plus-one offer starts with a 24-hour window (the home entry comes
    // ten seconds into the run) and the home flow shows it once.
    RunResult run = Tanglory("play " + common + " --level 20 --start-time 2026-02-03T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(OfferLines(run.out), (std::vector<std::string>{
                                       "offer recurring_1plus1: started, pack 0, window to 2026-02-04T10:00:10+07:00",
                                       "home flow: Recurring1Plus1StepSO",
                                       "home flow: closed Recurring1Plus1Popup",
                                   }))
        << run.out;
    EXPECT_TRUE(Payload(dir.path() / "save", "recurring_1_or_all").is_null()) << "not the one-or-all offer's week";

    // An hour later the paid pack is bought with no popup open: the service grants it, and the
    // free pack is owed.
    run = Tanglory("buy puzzle.tanglory.mirthwind.1plus1_1 --store-answer success " + common +
                   " --start-time 2026-02-03T11:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(OfferLines(run.out), (std::vector<std::string>{
                                       "home flow: Recurring1Plus1StepSO",
                                       "home flow: closed Recurring1Plus1Popup",
                                       "offer recurring_1plus1: paid pack bought, free pack claimable true",
                                       "purchase puzzle.tanglory.mirthwind.1plus1_1: route 17, granted Coins 1000, "
                                       "HeartTime 30, Clean 1, MagicBox 1",
                                       "success popup: IAP1PLUS1_MW",
                                   }))
        << run.out;
    auto onePlusOne = Payload(dir.path() / "save", "recurring_1plus1");
    ASSERT_TRUE(onePlusOne.is_object()) << run.out;
    EXPECT_TRUE(onePlusOne["isPurchasePack"].get<bool>());
    EXPECT_FALSE(onePlusOne["isClaimFree"].get<bool>());

    // A week later (even): the one-or-all offer starts; the window of the one-plus-one offer is over
    // with its free pack still owed, so the follow-up step grants it and its session lives on.
    run = Tanglory("play " + common + " --start-time 2026-02-10T10:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(OfferLines(run.out), (std::vector<std::string>{
                                       "offer recurring_1_or_all: started, pack 0, window to 2026-02-11T10:00:10+07:00",
                                       "home flow: Recurring1Plus1FollowUpStepSO",
                                       "success popup: IAP1PLUS1_MW",
                                       // The special deal of the first day is long over: its last chance.
                                       "home flow: SpecialDealStepSO",
                                       "home flow: closed SpecialDealPopup",
                                       "home flow: RecurringOneOrAllStepSO",
                                       "home flow: closed RecurringOneOrAllPopup",
                                   }))
        << run.out;
    onePlusOne = Payload(dir.path() / "save", "recurring_1plus1");
    ASSERT_TRUE(onePlusOne.is_object()) << run.out;
    EXPECT_TRUE(onePlusOne["isClaimFree"].get<bool>()) << run.out;
    EXPECT_TRUE(onePlusOne["isClosedSession"].get<bool>());
    EXPECT_EQ(host_test::SavedRecord(dir.path() / "save").value_or(platform::JsonDocument{})["coin"], 1740)
        << "the paid pack's 1000 coins and the free pack's 500, once each";

    // The all-in-one product of the session's package grants the three packs the popup shows
    // (800 + 1200 + 2000 coins and the rest), once, and closes the session.
    run = Tanglory("buy puzzle.tanglory.mirthwind.oneorall_df_all --store-answer success " + common +
                   " --start-time 2026-02-10T11:00:00+07:00");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<std::string> lines = OfferLines(run.out);
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "purchase puzzle.tanglory.mirthwind.oneorall_df_all: route 16, granted Coins 4000, Clean 3, "
                        "MagicBox 3, HeartTime 60, AddSlot 2, AddBoxTime 60"),
              lines.end())
        << run.out;
    EXPECT_NE(run.out.find("success popup items: AddBoxTime 60, HeartTime 60, Coins 4000, AddSlot 2, Clean 3, "
                           "MagicBox 3\n"),
              std::string::npos)
        << run.out;
    EXPECT_EQ(host_test::SavedRecord(dir.path() / "save").value_or(platform::JsonDocument{})["coin"], 1740 + 4000);
    EXPECT_TRUE(Payload(dir.path() / "save", "recurring_1_or_all")["isClosedSession"].get<bool>()) << run.out;
}

// The first showing of a session used to leave the launch's reminder due: the popup opened again
// at the next home visit of the same launch.
TEST(HostRecurring, TheOnePlusOneOfferOpensOncePerLaunch) {
    test::TempDir dir;
    const RunResult run = Tanglory(
        "play --levels 3 --level 19 --seed 3 --log-level off --tz +07:00 "
        "--start-time 2026-02-03T10:00:00+07:00 --data-dir " +
        (dir.path() / "save").string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    int shown = 0;
    for (const std::string& line : OfferLines(run.out)) shown += line == "home flow: Recurring1Plus1StepSO";
    EXPECT_EQ(shown, 1) << run.out;
    EXPECT_NE(run.out.find("offer recurring_1plus1: started"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("level 21 (id 21): won"), std::string::npos) << "three home visits: " << run.out;
}

}  // namespace
