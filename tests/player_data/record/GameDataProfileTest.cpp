/*
 * Exercises the profile part of the player record: building entries from a catalogue, applying and
 * unlocking items, counting progress, filling the older name lists and the golden reconciliation.
 * The fixture writes a small catalogue to a temporary resource directory, starts an engine on it,
 * installs a record and then runs the wiring that brings the two together. From there the tests
 * call the record directly and judge it by its entry lists, the number of store flushes and the
 * resource events collected as text. The last test leaves the fixture aside and runs the same load
 * against the shipped catalogue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameDataTestSupport.h"
#include "boot/wiring/Wiring.h"
#include "framework/events/GameConst.h"
#include "home/profile/ProfileConfig.h"
#include "platform/engine/Debug.h"
#include "player_data/record/GoldenBenefitReconciliationPlan.h"
#include "player_data/record/ResourceEvents.h"

namespace {

// A profile catalogue of the test's own: an avatar, frame and badge given for nothing, the
// golden frame, and items earned by coins or events.
constexpr const char* kCatalogue = R"({
  "listAvatarRewards": [{"avatarType": 0, "profileRewardCatalog": 0},
                        {"avatarType": 1, "profileRewardCatalog": 3},
                        {"avatarType": 2, "profileRewardCatalog": 1}],
  "listFrameRewards": [{"frameType": 0, "profileRewardCatalog": 0},
                       {"frameType": 9, "profileRewardCatalog": 3},
                       {"frameType": 2, "profileRewardCatalog": 1},
                       {"frameType": 1, "profileRewardCatalog": 3}],
  "listBadgeRewards": [{"badgeType": 0, "profileRewardCatalog": 0},
                       {"badgeType": 1, "profileRewardCatalog": 3}]})";

// Members are destroyed in reverse order, so the subscription ends before the event list it writes
// to, and the engine goes before the directories it was started on.
class GameDataProfileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto file = resources.path() / "Configs" / "ProfileConfig.json";
        std::filesystem::create_directories(file.parent_path());
        // The unnamed stream closes at the end of this statement, so the whole catalogue is on
        // disk before the engine starts.
        std::ofstream(file) << kCatalogue;
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        auto record = GameData::CreateGameData();
        // CreateGameData marks the record as a new user; clearing the flag makes these tests run
        // on a returning player.
        record->isNewUser = false;
        GameData::Install(std::move(record));
        // The profile catalogue reaches the record through the boot's wiring.
        wiring::Foundation();
        // Set last, so that flushes made while the engine, record and wiring come up are not
        // counted and saves starts each test at 0.
        engine->Store()->SetFlushObserver([this](bool, const std::string&) { ++saves; });
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        // The observer captures this fixture, so it is taken off while the engine still exists and
        // before the record goes.
        engine->Store()->SetFlushObserver(nullptr);
        GameData::Install(nullptr);
        engine.reset();
    }
    GameData& Data() { return *GameData::Instance(); }
    // Puts name, lock state and count into one text, such as "Bear locked 2", so that a single
    // vector comparison checks content and order and a failure prints readably.
    static std::vector<std::string> Entries(const std::vector<AvatarSaveData>& list) {
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(e.type + (e.isUnlocked ? " unlocked " : " locked ") +
                          std::to_string(e.amountToUnlock));
        return out;
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    int saves = 0;
    std::vector<std::string> events;
    // Subscribed from construction on, before SetUp runs, and released with the fixture. An event
    // becomes a text such as "spend rubber_duck_avatar 1 use apply_avatar".
    test::Subscription<platform::Event<const ResourceEvent&>, platform::Delegate<const ResourceEvent&>>
        onResource{ResourceEvents::OnResource, [this](const ResourceEvent& e) {
                       events.push_back((e.earn ? "earn " : "spend ") + e.name + " " +
                                        std::to_string(e.amount) + " " + e.reason + " " + e.placement);
                   }};
};

// Each capital after the first letter gets an underscore of its own, so "CANormal" splits into
// "c_a_normal", while digits stay attached as in "halloween2026". The empty name stays empty. The
// resource names are the same conversion plus "_avatar" or "_frame".
TEST(GameDataSnakeCaseTest, NamesBecomeLowerSnakeCase) {
    const struct {
        const char* pascal;
        const char* snake;
    } cases[] = {{"RubberDuck", "rubber_duck"},
                 {"CANormal", "c_a_normal"},
                 {"Halloween2026", "halloween2026"},
                 {"Default", "default"},
                 {"WinStreakHalloween", "win_streak_halloween"},
                 {"", ""}};
    for (const auto& c : cases) EXPECT_EQ(GameData::ToSnakeCase(c.pascal), c.snake) << c.pascal;
    EXPECT_EQ(GameData::AppliedAvatarResourceName("RubberDuck"), "rubber_duck_avatar");
    EXPECT_EQ(GameData::AppliedFrameResourceName("BrightRed"), "bright_red_frame");
}

TEST_F(GameDataProfileTest, TheCatalogueBuildsTheMissingEntriesOnceAndNeverTheGoldenFrame) {
    GameData& d = Data();
    // The older avatar list. Its "Halloween" makes the new avatar entry unlocked, yet the frame of
    // the same name stays locked, because frames are looked up in listFrameData instead.
    d.listHomeData = {"Halloween"};
    d.listFrameData = {"Blue"};
    d.listAvatarSaveData = {{"Bear", 2, false}};  // already there: left as it is

    // Missing entries are appended in catalogue order behind those already there: the frames come
    // out as Default, Blue, Halloween, with the golden one between the first two left out.
    d.LoadProfileData();
    // Kept as snapshots, because the second run below must give exactly these lists again.
    const auto avatars = Entries(d.listAvatarSaveData);
    const auto frames = Entries(d.listFrameSaveData);
    const auto badges = Entries(d.listBadgeSaveData);
    EXPECT_EQ(avatars,
              (std::vector<std::string>{"Bear locked 2", "Default unlocked 0", "Halloween unlocked 0"}));
    // Blue is sold for coins, but the older list says it was owned.
    EXPECT_EQ(frames,
              (std::vector<std::string>{"Default unlocked 0", "Blue unlocked 0", "Halloween locked 0"}));
    EXPECT_EQ(badges, (std::vector<std::string>{"GoldenSnow unlocked 0", "CANormal locked 0"}));
    EXPECT_EQ(d.CurrentAvatar(), "Halloween");  // the older list holds it
    EXPECT_EQ(d.CurrentFrame(), "Default");     // the catalogue's first
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    ASSERT_EQ(d.PlayerName().rfind("Player", 0), 0u);
    // Skips the six letters of "Player", so "Player10000" would give 10000. Both bounds below are
    // inclusive and the number has five digits.
    const int number = std::stoi(d.PlayerName().substr(6));
    EXPECT_GE(number, 10000);
    EXPECT_LE(number, 99998);
    // The name has to be in the stored text already, which shows that LoadProfileData saves by
    // itself when it has filled something in.
    EXPECT_NE(engine->Store()->GetString(GameData::Key).find("\"playerName\":\"" + d.PlayerName() + "\""),
              std::string::npos);

    // A second run adds nothing and keeps the name; an item added to the catalogue in an update
    // gets its entry on the next run.
    const std::string name = d.PlayerName();
    // Cleared so that the zero expected below speaks for the second run alone: a load that changes
    // nothing must not flush.
    saves = 0;
    d.LoadProfileData();
    EXPECT_EQ(Entries(d.listAvatarSaveData), avatars);
    EXPECT_EQ(Entries(d.listFrameSaveData), frames);
    EXPECT_EQ(Entries(d.listBadgeSaveData), badges);
    EXPECT_EQ(d.PlayerName(), name);
    EXPECT_EQ(saves, 0);
    AvatarReward owl;
    owl.name = "Owl";
    owl.avatarType = AvatarType::Owl;
    owl.profileRewardCatalog = ProfileRewardCatalog::Level;
    // Adds to the live catalogue in memory rather than to the file. It comes last because the
    // comparisons above need the original catalogue.
    ProfileConfig::Instance()->listAvatarRewards.push_back(owl);
    d.LoadProfileData();
    // The new entry lands at the end and is locked, since a level reward is neither free nor in
    // the older list.
    EXPECT_EQ(Entries(d.listAvatarSaveData).back(), "Owl locked 0");
}

// An event is sent only when an avatar or frame other than the current one is applied, whereas the
// save happens on each call. Setting RubberDuck twice therefore gives one event and two saves.
TEST_F(GameDataProfileTest, ApplyingAnotherItemSendsOneSpendEventAndEveryApplySaves) {
    GameData& d = Data();
    d.SetCurrentAvatar("RubberDuck");
    d.SetCurrentAvatar("RubberDuck");
    d.SetCurrentFrame("BrightRed");
    // An empty name takes the frame off: BrightRed is no longer selected and a save follows, but
    // no event, since nothing new is put on.
    d.SetCurrentFrame("");
    // Badges are saved like the others but send no apply event.
    d.SetCurrentBadge("CANormal");
    EXPECT_EQ(events, (std::vector<std::string>{"spend rubber_duck_avatar 1 use apply_avatar",
                                                "spend bright_red_frame 1 use apply_frame"}));
    // Two avatar calls, two frame calls and one badge call, each with its own save.
    EXPECT_EQ(saves, 5);
    EXPECT_TRUE(d.IsAvatarSelected(AvatarType::RubberDuck));
    EXPECT_TRUE(d.IsBadgeSelected(BadgeType::CANormal));
    EXPECT_FALSE(d.IsFrameSelected(FrameType::BrightRed));
}

TEST_F(GameDataProfileTest, UnlocksReportTheFirstTimeAndKeepARewardGivenBeforeTheCatalogue) {
    GameData& d = Data();
    // A locked entry that the first unlock flips. The second unlock finds it open, so it saves
    // again without another event.
    d.listAvatarSaveData = {{"Owl", 0, false}};
    // The last argument is the name the event carries, while "reward" and "level_win" become its
    // reason and placement. UnlockBadge takes no such name and reports "badge".
    d.UnlockAvatar(AvatarType::Owl, "reward", "level_win", "avatar");
    d.UnlockAvatar(AvatarType::Owl, "reward", "level_win", "avatar");
    // No entry yet (the profile has not loaded): the unlock is kept as an unlocked entry.
    d.UnlockFrame(FrameType::Celadon, "gift", "welcome_back", "frame");
    d.UnlockBadge(BadgeType::FallGrand, "reward", "fall_event");
    EXPECT_EQ(saves, 4);
    saves = 0;
    // The golden frame is turned away completely: no entry, no save and no event.
    d.UnlockFrame(FrameType::Golden, "reward", "pass", "frame");
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(d.GetFrame(FrameType::Golden), nullptr);

    EXPECT_EQ(events,
              (std::vector<std::string>{"earn avatar 1 reward level_win", "earn frame 1 gift welcome_back",
                                        "earn badge 1 reward fall_event"}));
    EXPECT_TRUE(d.IsAvatarUnlock(AvatarType::Owl));
    EXPECT_TRUE(d.IsFrameUnlock(FrameType::Celadon));
    EXPECT_TRUE(d.IsBadgeUnlock(BadgeType::FallGrand));
    EXPECT_FALSE(d.IsBadgeUnlock(BadgeType::FallNormal));
    // A stored golden entry never makes the frame owned without the season pass.
    d.listFrameSaveData.push_back({"Golden", 0, true});
    EXPECT_FALSE(d.IsFrameUnlock(FrameType::Golden));
}

TEST_F(GameDataProfileTest, ProgressGoesOnlyToAnEntryThatExists) {
    GameData& d = Data();
    // The update adds to the stored count, so 3 and 2 give 5; it does not replace it.
    d.listBadgeSaveData = {{"HobbyNormal", 3, false}};
    platform::ScopedLogCapture log;
    d.UpdateBadgeData(BadgeType::HobbyNormal, 2);
    // Dog has no entry. Unlike an unlock, progress does not create one: it logs an error and skips
    // the save, which leaves the single save of the badge update.
    d.UpdateAvatarData(AvatarType::Dog, 5);
    EXPECT_EQ(d.GetBadge(BadgeType::HobbyNormal)->amountToUnlock, 5);
    EXPECT_EQ(d.GetAvatar(AvatarType::Dog), nullptr);
    EXPECT_EQ(saves, 1);
    EXPECT_TRUE(log->Contains(platform::LogType::Error, "No avatar entry \"Dog\""));
}

// The result tells whether the name was new, so the second Bear returns false and leaves the list
// with one entry. Nothing is flushed here, so the names reach the store only with a later save.
TEST_F(GameDataProfileTest, TheOlderListsGainANameOnceWithoutASave) {
    GameData& d = Data();
    EXPECT_TRUE(d.AddAvatarData(AvatarType::Bear));
    EXPECT_FALSE(d.AddAvatarData(AvatarType::Bear));
    EXPECT_TRUE(d.AddFrameData(FrameType::Yellow));
    EXPECT_TRUE(d.IsAvatarExists(AvatarType::Bear));
    EXPECT_TRUE(d.IsFrameExist(FrameType::Yellow));
    EXPECT_FALSE(d.IsFrameExist(FrameType::Blue));
    EXPECT_EQ(d.listHomeData, (std::vector<std::string>{"Bear"}));
    EXPECT_EQ(saves, 0);
}

// A listener that throws must find the change already on disk.
TEST_F(GameDataProfileTest, TheGoldenReconciliationSavesBeforeItAnnounces) {
    GameData& d = Data();
    // Heart and frame start away from the plan's 5 and "Default", so that finding those values in
    // the stored text proves they were written.
    d._heart = 7;
    d.currentFrame = "Golden";
    std::vector<std::string> heard;
    // Reads the store afresh on each call, so a listener sees what is saved at the moment it is
    // told.
    auto stored = [this] { return engine->Store()->GetString(GameData::Key); };
    test::Subscription<platform::AtomicEvent<ChangeHeartArgs>, platform::Delegate<ChangeHeartArgs>> onHeart{
        GameConst::OnChangeHeart, [&](ChangeHeartArgs) {
            heard.push_back(stored().find(R"("_heart":5)") != std::string::npos ? "heart saved"
                                                                                : "heart unsaved");
        }};
    test::Subscription<platform::AtomicEvent<ChangeProfileArgs>, platform::Delegate<ChangeProfileArgs>>
        onProfile{GameConst::OnChangeProfile, [&](ChangeProfileArgs) {
                      heard.push_back(stored().find(R"("currentFrame":"Default")") != std::string::npos
                                          ? "frame saved"
                                          : "frame unsaved");
                  }};
    // With both flags off the plan has nothing to apply: the result is false, nothing is saved and
    // no listener is called, although its heart and frame differ from the record's.
    EXPECT_FALSE(
        d.ApplyGoldenBenefitReconciliation(GoldenBenefitReconciliationPlan{5, "Default", false, false}));
    EXPECT_EQ(saves, 0);
    // Both changes go into one save, after which the heart is announced first and the frame
    // second.
    EXPECT_TRUE(
        d.ApplyGoldenBenefitReconciliation(GoldenBenefitReconciliationPlan{5, "Default", true, true}));
    EXPECT_EQ(heard, (std::vector<std::string>{"heart saved", "frame saved"}));
    EXPECT_EQ(saves, 1);
}

}  // namespace

// The catalogue the game ships: a new player's record gets an entry for every avatar, every frame
// but the golden one and every badge, starts on the free default look, and nothing is logged.
TEST(GameDataShippedCatalogueTest, ANewPlayerGetsEveryItemOfTheShippedCatalogueSilently) {
    // Player data goes to a temporary directory while the resources are the shipped ones, so the
    // run leaves no record behind.
    test::TempDir data;
    platform::EngineOptions options;
    options.dataDir = data.path();
    options.resourceDir = TANGLORY_RESOURCE_DIR;
    auto engine = std::make_unique<platform::Engine>(options);
    // The isNewUser flag is left as CreateGameData sets it, since this test is about a new player.
    GameData::Install(GameData::CreateGameData());
    wiring::Foundation();
    {
        // The scope limits the capture to the profile load; messages from the wiring before it do
        // not count.
        platform::ScopedLogCapture logs;
        GameData::Instance()->LoadProfileData();
        for (const auto& entry : logs->Entries())
            EXPECT_TRUE(entry.type != platform::LogType::Error && entry.type != platform::LogType::Warning)
                << entry.message;
    }
    const GameData& record = *GameData::Instance();
    const auto names = [](const std::vector<AvatarSaveData>& list) {
        std::vector<std::string> out;
        for (const auto& entry : list) out.push_back(entry.type);
        return out;
    };
    std::vector<std::string> avatars, frames, badges;
    // The expected names come from the enum, counted up from 0 to the first undefined value, so
    // the values must have no gaps. The lists are compared in order, which also ties the
    // catalogue's order to the enum's.
    for (int32_t value = 0; IsDefinedAvatarType(value); ++value)
        avatars.emplace_back(AvatarTypeName(static_cast<AvatarType>(value)));
    for (int32_t value = 0; IsDefinedFrameType(value); ++value)
        if (static_cast<FrameType>(value) != FrameType::Golden)
            frames.emplace_back(FrameTypeName(static_cast<FrameType>(value)));
    // Badges are counted until a value has no name, so the empty name ends the loop.
    for (int32_t value = 0; !BadgeTypeName(static_cast<BadgeType>(value)).empty(); ++value)
        badges.emplace_back(BadgeTypeName(static_cast<BadgeType>(value)));
    // Fixed counts keep the loops honest: without them an enum walk that stopped early could still
    // match a short list. Adding an item means raising the number here as well.
    EXPECT_EQ(avatars.size(), 16u);
    EXPECT_EQ(frames.size(), 13u);
    EXPECT_EQ(badges.size(), 7u);
    EXPECT_EQ(names(record.listAvatarSaveData), avatars);
    EXPECT_EQ(names(record.listFrameSaveData), frames);
    EXPECT_EQ(names(record.listBadgeSaveData), badges);
    // The golden frame has its catalogue entry, though no record.
    ASSERT_NE(ProfileConfig::Instance(), nullptr);
    EXPECT_NE(ProfileConfig::Instance()->GetFrameRewardByType(FrameType::Golden), nullptr);
    EXPECT_EQ(record.CurrentAvatar(), "Default");
    EXPECT_EQ(record.CurrentFrame(), "Default");
    EXPECT_TRUE(record.IsAvatarUnlock(AvatarType::Default));
    EXPECT_TRUE(record.IsFrameUnlock(FrameType::Default));
    // The level flow grants these two; they start locked.
    EXPECT_FALSE(record.IsAvatarUnlock(AvatarType::Owl));
    EXPECT_FALSE(record.IsAvatarUnlock(AvatarType::Pufferfish));
    // Same order as the fixture's TearDown: wiring first, then the record, the engine last.
    wiring::UnwireFoundation();
    GameData::Install(nullptr);
    engine.reset();
}
