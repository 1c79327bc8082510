// The developer's profile preview board: every avatar, every frame, an unknown cosmetic and the
// player, and the in-memory switch that shows it instead of the real board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveServiceFixture.h"
#include "events/nightmare/DizivUdedaruveDebug.h"

namespace {

// Builds the developer's preview rows from the player's record and drives the switch that turns
// the preview on. One test fills the record, then checks the rows by position, by token formula
// and by the single logged message. The other takes the switch through a new launch, a release
// build and back to a development build. The switch is static, so teardown resets it before the
// base fixture is taken down and no test starts with the preview on.
class DizivUdedaruvePreviewBoardTest : public test::DizivUdedaruveServiceFixture {
  protected:
    void TearDown() override {
        DizivUdedaruveDebug::ResetForTests();
        test::DizivUdedaruveServiceFixture::TearDown();
    }
};

TEST_F(DizivUdedaruvePreviewBoardTest, ListsEveryAvatarThenEveryFrameThenAnUnknownOneThenThePlayerLast) {
    GameData* record = GameData::Instance();
    record->playerName = "Mia";
    record->currentAvatar = "Owl";
    record->currentFrame = "Golden";
    Joined(true, 345);

    const std::vector<DizivUdedaruveLeaderboardEntry> rows = DizivUdedaruveDebug::BuildProfilePreviewBoard();
    // The two rows beyond the avatars and frames are the unknown cosmetic and the player: 16 + 14
    // + 2 = 32.
    constexpr size_t Avatars = 16, Frames = 14;
    ASSERT_EQ(rows.size(), Avatars + Frames + 2);
    const auto count = static_cast<int32_t>(rows.size());
    for (int32_t i = 0; i < count; ++i) {
        const auto& row = rows[static_cast<size_t>(i)];
        EXPECT_EQ(row.Rank, i + 1);
        EXPECT_EQ(row.IsPlayer, i == count - 1) << i;
        // Tokens fall by ten per row: index 0 has (32 - 0) * 10 = 320 and index 30 has 20. The
        // player at index 31 would get 10 by this formula but has 0.
        EXPECT_EQ(row.Tokens, row.IsPlayer ? 0 : (count - i) * 10) << i;
    }
    // An avatar row pairs its avatar with the default frame and a frame row does the reverse, so
    // the Default pair stands twice, at 0 and at 16.
    struct Expected {
        size_t at;
        const char* name;
        const char* avatar;
        const char* frame;
    } expected[] = {
        {0, "Default", "Default", "Default"},
        {2, "Bear", "Bear", "Default"},
        {Avatars - 1, "ThanksGiving", "ThanksGiving", "Default"},
        {Avatars, "Default", "Default", "Default"},
        {Avatars + 9, "Golden", "Default", "Golden"},
        {Avatars + Frames - 1, "NightmareCopper", "Default", "NightmareCopper"},
        {Avatars + Frames, "Unknown", "Unknown", "Unknown"},
        {Avatars + Frames + 1, "Mia", "Owl", "Golden"},
    };
    for (const Expected& e : expected) {
        EXPECT_EQ(rows[e.at].Name, e.name) << e.at;
        EXPECT_EQ(rows[e.at].Avatar, e.avatar) << e.at;
        EXPECT_EQ(rows[e.at].Frame, e.frame) << e.at;
    }
    EXPECT_EQ(rows[0].Tokens, 320);
    EXPECT_EQ(rows[Avatars + Frames].Tokens, 20);

    // One message, a line per row, the player's marked.
    ASSERT_EQ(log->CountContaining("[DizivUdedaruve] Preview avatar / frame:"), 1);
    EXPECT_TRUE(log->Contains("[DizivUdedaruve] Preview avatar / frame:\n#1 avatar=Default frame=Default\n"
                              "#2 avatar=Halloween frame=Default\n"));
    EXPECT_TRUE(log->Contains("\n#31 avatar=Unknown frame=Unknown\n#32 avatar=Owl frame=Golden (user)"));
}

TEST_F(DizivUdedaruvePreviewBoardTest, TheSwitchIsOffAtLaunchKeptInMemoryAndOnlyForADevelopmentBuild) {
    EXPECT_FALSE(DizivUdedaruveDebug::PreviewProfileAssets());
    DizivUdedaruveDebug::SetPreviewProfileAssets(true);
    EXPECT_TRUE(DizivUdedaruveDebug::PreviewProfileAssets());
    DizivUdedaruveDebug::ResetForTests();  // a new launch
    EXPECT_FALSE(DizivUdedaruveDebug::PreviewProfileAssets());

    DizivUdedaruveDebug::SetPreviewProfileAssets(true);
    platform::Application::SetDevelopmentBuild(false);
    EXPECT_FALSE(DizivUdedaruveDebug::PreviewProfileAssets()) << "a release build never previews";
    // Clears the request made before the build changed, so the last check can be answered only by
    // the refused one.
    DizivUdedaruveDebug::SetPreviewProfileAssets(false);
    DizivUdedaruveDebug::SetPreviewProfileAssets(true);
    EXPECT_TRUE(log->Contains(platform::LogType::Warning, "profile preview board is a developer switch"));
    // The getter is false in a release build whatever was stored, so the development build must be
    // back before the read can show the refusal.
    platform::Application::SetDevelopmentBuild(true);
    EXPECT_FALSE(DizivUdedaruveDebug::PreviewProfileAssets()) << "the release build's request was refused";
}

}  // namespace
