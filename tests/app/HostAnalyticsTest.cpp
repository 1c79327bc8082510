// What the tanglory binary leaves in the analytics journal, and the campaign segment it resolves
// from given conversion data and remote rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../platform/support/TempDir.h"
#include "HostRunSupport.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"

namespace {

using host_test::RunCommand;
using host_test::RunResult;
using platform::AnalyticsRecord;

// The default limit of 600 seconds covers whole played levels. The arguments are joined on
// unchanged after one space, so a caller writes them exactly as the command line is to read them.
RunResult RunTanglory(const std::string& args, int timeoutSeconds = 600) {
    return RunCommand(host_test::Host() + " " + args, timeoutSeconds);
}

// Takes the directory given to the run as --data-dir, and is called once that run has ended. The
// tests read the list from first to last as the order in which things were sent.
std::vector<AnalyticsRecord> Journal(const std::filesystem::path& data) {
    return platform::EmbeddedAnalyticsService::ReadLog(data / platform::EmbeddedAnalyticsService::kFileName);
}

// The kind is compared as well as the name because user properties come in the same record type,
// so a property with an event's name must not count as that event.
bool IsEvent(const AnalyticsRecord& r, const std::string& name) {
    return r.kind == AnalyticsRecord::Kind::Event && r.name == name;
}

// A parameter as text ("?" when absent): integers plain, texts as they are.
std::string ValueOf(const AnalyticsRecord& r, const char* name) {
    const platform::AnalyticsParameter* p = r.Find(name);
    if (!p) return "?";
    if (p->IsLong()) return std::to_string(p->Long());
    if (p->IsText()) return p->Text();
    // The prefix keeps the type visible: a level sent as the double 1 would read "double
    // 1.000000", and the comparison with "level_start 1" would fail.
    return "double " + std::to_string(p->Double());
}

void Write(const std::filesystem::path& file, const std::string& text) {
    // The data directory does not exist yet when a test puts a file in it ahead of the first run;
    // a directory already there is no error.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the binary is started to read it.
    std::ofstream(file, std::ios::binary) << text;
}

TEST(HostAnalytics, PlayLeavesTheUserPropertiesThenEachLevelsEventsInOrder) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    RunResult run = RunTanglory("play --levels 2 --seed 7 --log-level off --data-dir " + data.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<AnalyticsRecord> journal = Journal(data);
    ASSERT_FALSE(journal.empty());

    // The user properties reach the backend before the first level event.
    const auto firstStart =
        std::find_if(journal.begin(), journal.end(), [](const auto& r) { return IsEvent(r, "level_start"); });
    // Has to stop the test: with no level_start the loop below would run to the end of the journal
    // and accept properties sent at any time.
    ASSERT_NE(firstStart, journal.end());
    std::vector<std::string> propertiesBefore;
    for (auto it = journal.begin(); it != firstStart; ++it)
        if (it->kind == AnalyticsRecord::Kind::UserProperty) propertiesBefore.push_back(it->name);
    for (const char* property : {"current_level", "balance_coin_n", "active_days_n", "user_tier"})
        EXPECT_NE(std::find(propertiesBefore.begin(), propertiesBefore.end(), property), propertiesBefore.end())
            << property << " not sent before the first level_start";

    // Per level, in order: its start, the progress milestones 10 ... 100, its end.
    std::vector<std::string> levelEvents;
    // One pass over all three event names keeps their order relative to each other. A progress
    // entry carries no level number here, so only its place between a start and an end ties it to
    // a level.
    for (const AnalyticsRecord& r : journal) {
        if (IsEvent(r, "level_start") || IsEvent(r, "level_end"))
            levelEvents.push_back(r.name + " " + ValueOf(r, "level"));
        else if (IsEvent(r, "level_progress"))
            levelEvents.push_back("progress " + ValueOf(r, "level_progress"));
    }
    std::vector<std::string> expected;
    // Each level adds 1 start, 10 milestones and 1 end, so two levels make 24 entries.
    for (int level = 1; level <= 2; ++level) {
        expected.push_back("level_start " + std::to_string(level));
        for (int milestone = 10; milestone <= 100; milestone += 10)
            expected.push_back("progress " + std::to_string(milestone));
        expected.push_back("level_end " + std::to_string(level));
    }
    // The win popup of level 2 loads level 3 in place before the run ends: its start may follow.
    if (levelEvents.size() == expected.size() + 1) expected.push_back("level_start 3");
    // The whole lists are compared, so a missing, repeated or swapped event fails. A 25th entry
    // passes only if it is the last one and reads "level_start 3".
    EXPECT_EQ(levelEvents, expected);
}

TEST(HostAnalytics, ABootOfTwoAndAHalfMinutesSendsTheTwoMinuteSessionEvent) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    RunResult run = RunTanglory("boot --seconds 150 --log-level off --data-dir " + data.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<AnalyticsRecord> journal = Journal(data);
    // 150 seconds lie past the 120 of the first event and short of the 300 of the second. The
    // count must be exactly one, so an event sent twice fails too.
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const auto& r) { return IsEvent(r, "session_2m"); }), 1);
    EXPECT_EQ(std::count_if(journal.begin(), journal.end(), [](const auto& r) { return IsEvent(r, "session_5m"); }), 0);
}

TEST(HostAnalytics, ConversionDataAndRemoteRulesResolveTheCampaignSegmentAtBoot) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    // Rule 1 matches by campaign name, rule 2 by network: the network pass runs first.
    Write(data / "remote_values.json", R"({
        "all_campaign_info": "{\"campaign_segment_info\": [{\"id\": \"5\", \"name\": \"Blended\", \"script_key\": 1, \"campaign_name_list\": [\"summer_push_2\"]}, {\"id\": \"7\", \"name\": \"Search\", \"script_key\": 2, \"network_list\": [\"GoogleAdwords\"]}]}",
        "all_campaign_script": "{\"campaign_segment_script\": [{\"script_key\": 2, \"script_detail\": {\"revive_cost\": 80}}]}"
    })");
    const auto conversion = dir.path() / "conversion.json";
    // The media source "googleadwords_int" has to meet rule 2's "GoogleAdwords", so segment 7
    // comes out only if the two are not compared letter for letter.
    Write(conversion, R"({"af_status": "Non-organic", "is_first_launch": true, "media_source": "googleadwords_int",
                          "campaign": "Summer Push-2", "campaign_id": 123})");
    RunResult run = RunTanglory("boot --log-level off --data-dir " + data.string() + " --conversion-data " +
                                conversion.string());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("campaign segment: 7 (Search)\n"), std::string::npos) << run.out;
    const std::vector<AnalyticsRecord> journal = Journal(data);
    // The printed line shows what was resolved; this shows that the id also went out as a user
    // property, held as the text "7".
    EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [](const auto& r) {
        return r.kind == AnalyticsRecord::Kind::UserProperty && r.name == "user_scenario" && r.value == "7";
    }));

    // The next boot finds it stored, without conversion data.
    RunResult again = RunTanglory("boot --log-level off --data-dir " + data.string());
    EXPECT_EQ(again.exitCode, 0) << again.out;
    // Only the conversion data is gone in this run: the remote rules still lie in the same data
    // directory.
    EXPECT_NE(again.out.find("campaign segment: 7 (Search)\n"), std::string::npos) << again.out;
}

TEST(HostAnalytics, UnusableConversionDataIsABadArgument) {
    test::TempDir dir;
    const auto data = dir.path() / "save";
    Write(dir.path() / "broken.json", "{\"media_source\": ");
    Write(dir.path() / "list.json", "[\"googleadwords_int\"]");
    Write(dir.path() / "nested.json", R"({"media_source": {"name": "x"}})");
    // The cases go from the path to the content: nothing there, a directory, text cut off in
    // mid-object, a root that is a list, and a field holding an object.
    const struct {
        std::string file;
        std::string says;
    } cases[] = {
        {(dir.path() / "missing.json").string(), "is no regular file"},
        {dir.path().string(), "is no regular file"},
        {(dir.path() / "broken.json").string(), "is no JSON"},
        {(dir.path() / "list.json").string(), "must hold a JSON object"},
        {(dir.path() / "nested.json").string(), "\"media_source\" must be a text, a number, a boolean or null"},
    };
    for (const auto& c : cases) {
        RunResult run = RunTanglory("boot --data-dir " + data.string() + " --conversion-data " + c.file, 60);
        EXPECT_EQ(run.exitCode, 2) << c.file << "\n" << run.out;
        // Exit code 2 alone could come from another argument, so the output must name this option
        // and then give the case's own reason.
        EXPECT_NE(run.out.find("--conversion-data: "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
    }
    // The five runs share this directory and the input files lie beside it, so if it exists, one
    // of the runs made it.
    EXPECT_FALSE(std::filesystem::exists(data)) << "refused before the save is touched";
}

}  // namespace
