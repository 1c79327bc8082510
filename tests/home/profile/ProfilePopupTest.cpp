// The profile popup (its apply button, the save of all three previews, coin and ad unlocks, the
// avatar order, badges), the name-change popup and the catalogue's validation.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "boot/wiring/Wiring.h"
#include "ads/RuzIRE.h"
#include "ads/support/MediationRoad.h"
#include "boot/wiring/Wiring.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/leaderboard/DizivUdedaruveProfileSync.h"
#include "events/nightmare/leaderboard/FakeLbApi.h"
#include "events/streaks/MasterPassPayloadStore.h"
#include "events/streaks/season_pass/MasterPassService.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/profile/BadgeInforPopup.h"
#include "home/profile/ChangeNamePopup.h"
#include "home/profile/CurrentAvatarProfileImage.h"
#include "home/profile/ProfileConfig.h"
#include "home/profile/ProfileItem.h"
#include "home/profile/ProfilePopup.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using platform::GameObject;

// Catalogue positions matter: the change events carry them, and the avatar order reverses them.
constexpr const char* kCatalogue = R"({
  "listAvatarRewards": [
    {"name": "typo", "avatarType": 0, "avatarSprite": "avatar_default"},
    {"avatarType": 2, "profileRewardCatalog": 1, "amountToUnlock": 100},
    {"avatarType": 4, "profileRewardCatalog": 2, "amountToUnlock": 2},
    {"avatarType": 11, "profileRewardCatalog": 3, "description": "not shown"},
    {"avatarType": 6, "profileRewardCatalog": 4, "amountToUnlock": 100},
    {"avatarType": 8, "profileRewardCatalog": 0, "avatarSprite": "avatar_rabbit"},
    {"avatarType": 3, "profileRewardCatalog": 3, "description": "Win the beaver event"}],
  "listFrameRewards": [
    {"frameType": 0},
    {"frameType": 2, "profileRewardCatalog": 1, "amountToUnlock": 50},
    {"frameType": 9, "profileRewardCatalog": 3},
    {"frameType": 6}],
  "listBadgeRewards": [
    {"badgeType": 0, "spriteSelected": "badge_snow_selected"},
    {"badgeType": 1}]})";

// Stands for the shop, which the coin button opens when coins are short.
class FakeShopPopup : public FrameBase {};

// Indexes into the catalogue's avatar list and the popup's cells, not AvatarType values: kRabbit
// is 5 while its avatarType is 8. Reordering kCatalogue means reordering these as well.
enum Avatar { kDefault, kBear, kDog, kWinStreak, kOwl, kRabbit, kBeaver };
// Indexes into the frame list in the same way: kYellow is 3 while its frameType is 6.
enum Frame { kFrameDefault, kBlue, kGolden, kYellow };

// Runs the real popup on real game data, with a catalogue written for these tests in a temporary
// resource folder. Ads, card season, shop and leaderboard are replaced through hooks. Many of
// those hooks and recorders are static, so what SetUp or a test installs has to be taken back in
// TearDown.
class ProfilePopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The card album's, the season pass's and the leaderboard's answers to the popup, as the boot
        // wires them.
        wiring::HomeFlow();
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        // The catalogue must be on disk before the engine starts, because the engine is given this
        // folder as its resources.
        auto file = resources.path() / "Configs" / "ProfileConfig.json";
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << kCatalogue;
        // The shipped English table: the tooltips carry the texts a player reads.
        std::filesystem::create_directories(resources.path() / "Localization");
        std::filesystem::copy_file(
            std::filesystem::path(TANGLORY_RESOURCE_DIR) / "Localization" / "English.json",
            resources.path() / "Localization" / "English.json");
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        wiring::LevelFlow();  // the season pass's side of the golden-frame reconciliation
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        GameData::Install(std::move(record));
        // The pass is cleared before the profile loads, because loading checks the golden frame
        // against it.
        passStore.Clear();
        Data().LoadProfileData();
        ProfilePopup::RegisterTemplate();
        frames = FrameManager::Instance();
        ASSERT_NE(frames, nullptr);
        // The same delegate member is used to add and to remove the listener. It captures the
        // fixture, so it must not stay registered after the test.
        GameConst::OnChangeProfile.Add(onProfile);
    }
    // Undoes the static state first, then drops the game data and the engine. The level-flow
    // wiring, made after the engine in SetUp, is undone only once the engine is gone.
    void TearDown() override {
        wiring::UnwireFoundation();
        GameConst::OnChangeProfile.Remove(onProfile);
        wiring::UnwireHomeFlow();
        ProfilePopup::ProfileSync = nullptr;
        DizivUdedaruveProfileSync::Reset();
        RuzIRE::ResetRewardedForTests();
        RuzIRE::ClearSentEvents();
        KitTooltipManager::ResetForTests();
        TooltipContainer::ResetForTests();
        passStore.Clear();
        GameData::Install(nullptr);
        engine.reset();
        wiring::UnwireLevelFlow();
    }

    GameData& Data() { return *GameData::Instance(); }
    // Fetches the popup by name without showing it, installs the rules, and then pushes the same
    // name. Both hooks read fixture members when called, so a test can change `cardSeason_`
    // between two openings.
    ProfilePopup* Open(bool adsAllowed = true) {
        // The rule is set before the push: opening already decides the button.
        auto* popup = frames->GetFrame<ProfilePopup>(ProfilePopup::TemplateName);
        EXPECT_NE(popup, nullptr);
        popup->canShowRewarded = [this](const std::string&) { return adsAllowed_; };
        popup->oldCardSeasonStarted = [this] { return cardSeason_; };
        adsAllowed_ = adsAllowed;
        return frames->Push<ProfilePopup>(ProfilePopup::TemplateName);
    }
    // Names the visible parts of the apply button, joined with "+". Two showing at once would read
    // "coin+ads" and fail a comparison with either name, so each check also proves that the others
    // are hidden.
    static std::string Shown(const ProfilePopup& p) {
        std::string shown;
        const std::pair<const char*, const platform::Ref<GameObject>*> infos[] = {{"apply", &p.infoApply},
                                                                                  {"gray", &p.infoApplyGray},
                                                                                  {"used", &p.infoUsed},
                                                                                  {"coin", &p.infoCoin},
                                                                                  {"ads", &p.infoAds}};
        for (const auto& [name, object] : infos)
            if ((*object)->activeSelf()) shown += shown.empty() ? name : std::string("+") + name;
        return shown;
    }
    std::vector<std::string> Events() const { return RuzIRE::SentFirebaseEvents(); }
    // Counts a frame as 1/60 second, so 0.6 seconds gives 36 ticks. The tiny margin keeps rounding
    // in the repeated addition from adding a 37th.
    void RunSeconds(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) engine->Tick();
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    test::MasterPassPayloadStore passStore;
    FrameManager* frames = nullptr;
    bool adsAllowed_ = true;
    bool cardSeason_ = false;
    int profileChanges = 0;
    platform::Delegate<ChangeProfileArgs> onProfile{[this](ChangeProfileArgs) { ++profileChanges; }};
};

// Pushes by text name and base type, without using the popup's class, so it fails if the template
// is registered under another name or builds another type.
TEST_F(ProfilePopupTest, TheHomeAvatarsPushByNameOpensTheProfilePopupOnTheAppliedItems) {
    Data().SetCurrentAvatar("Rabbit");
    // Putting on the avatar may have sent events of its own; after this only those of the opening
    // are left.
    RuzIRE::ClearSentEvents();
    FrameBase* pushed = frames->Push<FrameBase>("ProfilePopup");
    auto* popup = dynamic_cast<ProfilePopup*>(pushed);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->VisibleTab(), ProfilePopup::Tab::Avatar);
    EXPECT_EQ(Events(), std::vector<std::string>{"profile_popup_open"});
    EXPECT_EQ(popup->nameText->text(), Data().PlayerName());
    ASSERT_EQ(popup->listAvatarItem.size(), 7u);
    // The marker and the check start on the applied avatar, and the button says it is in use.
    ProfileItem* rabbit = popup->listAvatarItem[kRabbit].Get();
    // The marker is a single object that moves between cells, so its parent tells which cell is
    // marked.
    EXPECT_EQ(popup->avatarSelected->transform().parent(), &rabbit->transform());
    EXPECT_TRUE(rabbit->IsSelected());
    EXPECT_FALSE(rabbit->IsLocked());
    // Rabbit carries no unlock rule in the catalogue and is owned from the start, while Bear costs
    // 100 coins and starts locked.
    EXPECT_TRUE(popup->listAvatarItem[kBear]->IsLocked());
    EXPECT_EQ(Shown(*popup), "used");
    EXPECT_FALSE(popup->btnApply->interactable());
}

// The cells stand apart, three to a row from the tab's top, where a finger can reach each one (the
// worn one under its marker too); a tab taller than its view scrolls (cells piled on one spot left
// a single one reachable).
TEST_F(ProfilePopupTest, TheTabsLayTheirCellsOutInAGridAFingerReaches) {
    GameObject::Create("EventSystem")->AddComponent<platform::EventSystem>();
    ProfilePopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    // Lets a second of frames pass, so the cells are measured after the popup has opened and laid
    // itself out.
    RunSeconds(1);
    ASSERT_EQ(popup->listAvatarItem.size(), 7u);
    std::vector<platform::Vector2> centres;
    for (const auto& cell : popup->listAvatarItem) {
        const auto centre = platform::UIPointer::ScreenCenterOf(cell->btnItem->gameObject());
        ASSERT_TRUE(centre.has_value());
        EXPECT_TRUE(platform::UIPointer::IsReachable(cell->btnItem->gameObject()));
        centres.push_back(*centre);
    }
    // In sibling order: owned first (the default), then the locked ones newest first.
    std::vector<platform::Vector2> bySibling(centres.size());
    // The item list is in catalogue order while the grid fills by sibling order, so the centres
    // are sorted by sibling index before neighbours are compared. The seven cells make rows of
    // three, three and one.
    for (size_t i = 0; i < centres.size(); ++i)
        bySibling[size_t(popup->listAvatarItem[i]->transform().GetSiblingIndex())] = centres[i];
    // One step between neighbours, across and down (a cell and its spacing).
    const float step = bySibling[1].x - bySibling[0].x;
    EXPECT_GT(step, 0.f);
    // Cell 4, for example, is in row 1, column 1: its x must equal that of cell 1, its y that of
    // cell 3, and it must stand one step right of cell 3. Heights grow upwards, so cell 0 lies one
    // step above cell 3.
    for (size_t i = 0; i < bySibling.size(); ++i) {
        const size_t row = i / 3, column = i % 3;
        EXPECT_NEAR(bySibling[i].x, bySibling[column].x, 0.01f) << i;
        EXPECT_NEAR(bySibling[row * 3].y - bySibling[i].y, 0.f, 0.01f) << i;
        if (column > 0) EXPECT_NEAR(bySibling[i].x - bySibling[i - 1].x, step, 0.01f) << i;
        if (row > 0) EXPECT_NEAR(bySibling[(row - 1) * 3].y - bySibling[i].y, step, 0.01f) << i;
    }
    EXPECT_NE(popup->avatarContent->GetComponentInParent<platform::ScrollRect>(), nullptr);
}

// Walks the preview through the ways an item can be obtained. A click only previews: it moves the
// marker and changes the button, while the saved profile stays as it is.
TEST_F(ProfilePopupTest, TheApplyButtonFollowsThePreviewedItem) {
    // Records one ad already watched for Dog. The catalogue asks for two, which gives the label
    // "1/2" below.
    Data().UpdateAvatarData(AvatarType::Dog, 1);
    struct Case {
        int avatar;
        bool adsAllowed;
        const char* shown;
        bool enabled;
        const char* label;  // txtCoin or txtAds, when shown
        std::string tooltip;
    };
    // Dog is listed twice because its button depends on more than the item: with ads allowed it
    // offers one, without them it turns gray and cannot be pressed. The three event and level
    // avatars are gray too, but explain themselves in a tooltip.
    const Case cases[] = {
        {kDefault, true, "used", false, "", ""},
        {kRabbit, true, "apply", true, "", ""},
        {kBear, true, "coin", true, "100", ""},
        {kDog, true, "ads", true, "1/2", ""},
        {kDog, false, "gray", false, "", ""},
        // An event avatar with a term of its own, one with its written description, a level one.
        {kWinStreak, true, "gray", false, "", "Earn it with a win streak."},
        {kBeaver, true, "gray", false, "", "Win the beaver event"},
        {kOwl, true, "gray", false, "", "Unlocks at level 100"},
    };
    for (const Case& c : cases) {
        // A tooltip left by the row before would otherwise count as this row's.
        TooltipContainer::ResetForTests();
        ProfilePopup* popup = Open(c.adsAllowed);
        ProfileItem* item = popup->listAvatarItem[c.avatar].Get();
        item->OnClickItem();
        EXPECT_EQ(Shown(*popup), c.shown) << c.avatar;
        EXPECT_EQ(popup->btnApply->interactable(), c.enabled) << c.avatar;
        EXPECT_EQ(popup->btnApply->GetComponent<platform::Image>()->sprite(),
                  c.enabled ? popup->buttonGreen : popup->buttonGray);
        // The coin and ad labels are compared only when their part is showing, so the other rows
        // leave `label` empty.
        if (std::string(c.shown) == "coin") {
            EXPECT_EQ(popup->txtCoin->text(), c.label);
        }
        if (std::string(c.shown) == "ads") {
            EXPECT_EQ(popup->txtAds->text(), c.label);
        }
        EXPECT_EQ(TooltipContainer::IsShowing(), !c.tooltip.empty()) << c.avatar;
        if (!c.tooltip.empty()) {
            EXPECT_EQ(TooltipContainer::CurrentText(), c.tooltip);
            // The tooltip has to hang on the clicked cell, not merely carry the right text.
            EXPECT_EQ(TooltipContainer::CurrentAnchor(), &item->gameObject());
        }
        EXPECT_EQ(popup->avatarSelected->transform().parent(), &item->transform());
        // Closing makes the next Open() a real opening, which decides the button again under that
        // row's ad rule.
        popup->OnClose();
    }
}

// Each tab keeps its own preview, and one press saves them together. The frame is chosen first and
// the tab then left, so Apply is pressed while only the avatar tab is in view.
TEST_F(ProfilePopupTest, ApplySavesTheFramePreviewedOnAnotherTabButChangesNoBadge) {
    ProfilePopup* popup = Open();
    popup->ShowTabFrame();
    popup->listFrameItem[kYellow]->OnClickItem();
    popup->ShowTabAvatar();
    popup->listAvatarItem[kRabbit]->OnClickItem();
    RuzIRE::ClearSentEvents();
    // Opening or earlier changes may have raised the count; only the press below is to be
    // measured.
    profileChanges = 0;
    popup->OnClickButtonOnApply();

    EXPECT_EQ(Data().CurrentAvatar(), "Rabbit");
    EXPECT_EQ(Data().CurrentFrame(), "Yellow");
    EXPECT_EQ(Data().CurrentBadge(), "");
    // The ids are the catalogue positions, counted from 1.
    EXPECT_EQ(Events(), (std::vector<std::string>{"profile_change_avatar_6", "profile_change_frame_4"}));
    // Avatar and frame change together, yet listeners are told once.
    EXPECT_EQ(profileChanges, 1);
    EXPECT_TRUE(popup->listAvatarItem[kRabbit]->IsSelected());
    EXPECT_FALSE(popup->listAvatarItem[kDefault]->IsSelected());
    EXPECT_EQ(Shown(*popup), "used");
    // A reopened popup starts on what was saved.
    popup->OnClose();
    popup = Open();
    popup->ShowTabFrame();
    EXPECT_TRUE(popup->listFrameItem[kYellow]->IsSelected());
    EXPECT_EQ(popup->frameSelected->transform().parent(), &popup->listFrameItem[kYellow]->transform());
}

// Bear costs 100. The same preview is pressed with too few coins, with enough, and once more after
// the purchase.
TEST_F(ProfilePopupTest, CoinsBuyAndApplyOnceAndTooFewOpenTheShop) {
    // Registered under the name the popup itself pushes, so the fake appears in the shop's place
    // and can be found by its type.
    platform::Templates::Register(
        ProfilePopup::ShopPopupName, [](GameObject& root) { root.AddComponent<FakeShopPopup>(); },
        platform::Templates::TransformOf<platform::RectTransform>());
    // One coin short of the price, the nearest amount that must be refused.
    Data().coin = 99;
    ProfilePopup* popup = Open();
    popup->listAvatarItem[kBear]->OnClickItem();
    popup->OnClickButtonOnApply();
    EXPECT_EQ(Data().Coin(), 99);
    EXPECT_FALSE(Data().IsAvatarUnlock(AvatarType::Bear));
    EXPECT_NE(frames->CheckShowingFrame<FakeShopPopup>(), nullptr);

    // The preview outlives the refusal, so no new click on Bear is needed. 250 less 100 leaves
    // 150; a second charge would leave 50.
    Data().coin = 250;
    popup->OnClickButtonOnApply();
    popup->OnClickButtonOnApply();  // now in use: nothing more is bought
    EXPECT_EQ(Data().Coin(), 150);
    EXPECT_TRUE(Data().IsAvatarUnlock(AvatarType::Bear));
    EXPECT_EQ(Data().CurrentAvatar(), "Bear");
    EXPECT_FALSE(popup->listAvatarItem[kBear]->IsLocked());
    EXPECT_EQ(Shown(*popup), "used");
}

// Dog needs two ads. One is watched, the popup is reopened, a second is broken off, and a third
// completes the count.
TEST_F(ProfilePopupTest, AdsCountAcrossReopeningAndTheLastOneUnlocksAndApplies) {
    test::MediationRoad road(*engine);
    ASSERT_TRUE(road.Started());
    ProfilePopup* popup = Open();
    popup->listAvatarItem[kDog]->OnClickItem();
    popup->OnClickButtonOnApply();
    ASSERT_TRUE(road.FinishAd());
    // In the player's record this field counts the ads watched, while the catalogue's field of the
    // same name holds the number needed: 1 here against 2 there.
    EXPECT_EQ(Data().GetAvatar(AvatarType::Dog)->amountToUnlock, 1);
    EXPECT_EQ(popup->txtAds->text(), "1/2");
    EXPECT_NE(Data().CurrentAvatar(), "Dog");

    popup->OnClose();
    RunSeconds(0.6);  // past the rewarded re-entry guard
    popup = Open();
    popup->listAvatarItem[kDog]->OnClickItem();
    EXPECT_EQ(popup->txtAds->text(), "1/2") << "the count is saved, not the popup's";
    // The ad is shown and ends without a reward, so the count has to stay at 1 instead of reaching
    // 2 and unlocking the avatar.
    road.Set(test::MediationRoad::Outcome::NoReward);
    popup->OnClickButtonOnApply();  // not watched to the end: nothing changes
    ASSERT_TRUE(road.FinishAd());
    EXPECT_EQ(Data().GetAvatar(AvatarType::Dog)->amountToUnlock, 1);
    // The guard against rewarded ads in quick succession applies after an unrewarded ad too, so
    // time has to pass again before the next press.
    RunSeconds(0.6);
    road.Set(test::MediationRoad::Outcome::Earned);
    popup->OnClickButtonOnApply();
    ASSERT_TRUE(road.FinishAd());
    EXPECT_TRUE(Data().IsAvatarUnlock(AvatarType::Dog));
    EXPECT_EQ(Data().CurrentAvatar(), "Dog");
    EXPECT_FALSE(popup->listAvatarItem[kDog]->IsLocked());
    EXPECT_TRUE(popup->listAvatarItem[kDog]->IsSelected());
    EXPECT_EQ(Shown(*popup), "used");
    // Three requests for two rewards: the ad that was broken off is listed as well.
    EXPECT_EQ(road.RewardedPlacements(), std::vector<std::string>(3, "unlock_avatar"));
}

// Default and Rabbit are owned, at positions 0 and 5, so they appear as Rabbit, Default. The
// locked ones at 1, 2, 3, 4 and 6 follow from 6 down to 1: Beaver, Owl, WinStreak, Dog, Bear.
TEST_F(ProfilePopupTest, OwnedAvatarsComeFirstEachGroupInReverseCatalogueOrder) {
    ProfilePopup* popup = Open();
    std::vector<GameObject*> order;
    platform::Transform& content = *popup->avatarContent;
    // Reads the order from the transform's children, because the item list keeps the catalogue
    // order however the cells are arranged.
    for (int i = 0; i < content.childCount(); ++i) order.push_back(&content.GetChild(i)->gameObject());
    auto cell = [&](int avatar) { return &popup->listAvatarItem[avatar]->gameObject(); };
    EXPECT_EQ(order, (std::vector<GameObject*>{cell(kRabbit), cell(kDefault), cell(kBeaver), cell(kOwl),
                                               cell(kWinStreak), cell(kDog), cell(kBear)}));
}

// The golden frame belongs to the season pass, which SetUp leaves cleared. It may be neither worn
// nor unlocked, but its cell still has to be shown, locked and with a gray button.
TEST_F(ProfilePopupTest, LoadingAndOpeningTakeOffTheGoldenFrameWithoutThePassAndShowItLocked) {
    // Loading the profile data reconciles, and so does every opening.
    Data().currentFrame = "Golden";
    Data().LoadProfileData();
    EXPECT_NE(Data().CurrentFrame(), "Golden");
    // Loading has just taken the frame off, so it is put back to show that opening does the same
    // by itself.
    Data().currentFrame = "Golden";
    ProfilePopup* popup = Open();
    EXPECT_NE(Data().CurrentFrame(), "Golden");
    EXPECT_EQ(Data().GetFrame(FrameType::Golden), nullptr) << "the golden frame never gets a record";
    popup->ShowTabFrame();
    EXPECT_TRUE(popup->listFrameItem[kGolden]->IsLocked());
    EXPECT_FALSE(popup->listFrameItem[kGolden]->IsSelected());
    popup->listFrameItem[kGolden]->OnClickItem();
    EXPECT_EQ(Shown(*popup), "gray");
}

// Badges differ from avatars and frames: a click opens an info popup, and its equip and unequip
// buttons set the preview. An empty preview is a real choice here, so taking a badge off also
// needs Apply.
TEST_F(ProfilePopupTest, BadgesUnequipToApplyAndCardBadgesWaitForTheOldSeason) {
    Data().SetCurrentBadge("GoldenSnow");
    ProfilePopup* popup = Open();
    popup->ShowTabBadge();
    // `cardSeason_` is still false, so one of the catalogue's two badges is left out.
    EXPECT_EQ(popup->listBadgeItem.size(), 1u) << "the card-album badge is not listed before its season";
    EXPECT_EQ(popup->badgeSelected->GetComponent<platform::Image>()->sprite(), "badge_snow_selected");
    EXPECT_EQ(Shown(*popup), "used");

    popup->listBadgeItem[0]->OnClickItem();
    auto* info = frames->CheckShowingFrame<BadgeInforPopup>();
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->btnUnequip->gameObject().activeSelf());
    // Closes the info popup and empties the preview. The button changes to "apply" because the
    // preview now differs from the badge still saved.
    info->OnClickUnequip();
    EXPECT_FALSE(info->gameObject().activeSelf());
    EXPECT_EQ(Shown(*popup), "apply");
    EXPECT_TRUE(popup->btnApply->interactable());
    EXPECT_FALSE(popup->listBadgeItem[0]->IsSelected());
    popup->OnClickButtonOnApply();
    // The empty name is what "no badge" looks like in the saved profile, and with the preview
    // equal to it the button reads "used" again.
    EXPECT_EQ(Data().CurrentBadge(), "");
    EXPECT_EQ(Shown(*popup), "used");

    // Equipping it again and applying puts it back.
    popup->listBadgeItem[0]->OnClickItem();
    frames->CheckShowingFrame<BadgeInforPopup>()->OnClickEquip();
    EXPECT_EQ(Shown(*popup), "apply");
    popup->OnClickButtonOnApply();
    EXPECT_EQ(Data().CurrentBadge(), "GoldenSnow");
    EXPECT_TRUE(popup->listBadgeItem[0]->IsSelected());

    popup->OnClose();
    // The season rule is asked at opening, so the popup is closed and opened again before the
    // second badge can appear.
    cardSeason_ = true;
    popup = Open();
    popup->ShowTabBadge();
    ASSERT_EQ(popup->listBadgeItem.size(), 2u);
    EXPECT_TRUE(popup->listBadgeItem[1]->gameObject().activeSelf());
}

// The sync runs as part of hiding, so an exception from it must not keep the popup on screen.
TEST_F(ProfilePopupTest, HidingRunsTheLeaderboardSyncAndItsFailureIsIgnored) {
    int syncs = 0;
    // The hook is static and captures a local by reference; TearDown clears it, so it does not
    // outlive the test for long.
    ProfilePopup::ProfileSync = [&] {
        ++syncs;
        throw std::runtime_error("leaderboard busy");
    };
    ProfilePopup* popup = Open();
    popup->OnClose();
    // The popup is already hidden, so this second close must not start another sync.
    popup->OnClose();  // once
    EXPECT_EQ(syncs, 1);
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(ProfilePopupTest, HidingSendsAChangedProfileToTheLeaderboard) {
    FakeLbApi api;
    DizivUdedaruveProfileSync::Reset();
    // Replaces the network check, so the result does not depend on the machine's connection.
    DizivUdedaruveProfileSync::OnlineCheck = [] { return true; };
    engine->Store()->SetString(DizivUdedaruveLbAuth::UserIdKey, "u-1");
    // Marks the present profile as already sent. Only the avatar applied below makes a difference,
    // so the one update counted at the end must come from it.
    engine->Store()->SetString(DizivUdedaruveProfileSync::SyncedProfileKey, DizivUdedaruveProfileSync::CurrentSnapshot());
    ProfilePopup* popup = Open();
    popup->listAvatarItem[kRabbit]->OnClickItem();
    popup->OnClickButtonOnApply();
    EXPECT_EQ(api.Count("UpdateProfile"), 0) << "sent when the popup hides";
    popup->OnClose();
    ASSERT_EQ(api.Count("UpdateProfile"), 1);
    EXPECT_EQ(api.Held().player.Avatar, "Rabbit");
}

// Typing is filtered as it happens, and saving has rules of its own. The two are tested apart:
// first the field's text after each entry, then the save button.
TEST_F(ProfilePopupTest, NamesKeepAsciiLettersAndDigitsOnly) {
    ProfilePopup* profile = Open();
    auto* popup = frames->Push<ChangeNamePopup>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->inputFieldName->text(), Data().PlayerName());
    struct Case {
        const char* typed;
        const char* kept;
        bool tooltip;
    };
    // The accented letter in the fourth row is two bytes in UTF-8, and both are dropped: "Thnh"
    // remains, with no stray half of a character. The empty text loses nothing, so it brings no
    // tooltip.
    const Case cases[] = {
        {"Anna", "Anna", false},  {"Anna Lee", "AnnaLee", true},
        {"R2-D2!", "R2D2", true}, {"Th\xC3\xA1nh", "Thnh", true},
        {"", "", false},
    };
    for (const Case& c : cases) {
        KitTooltipManager::ResetForTests();
        // SetText notifies the field's listeners as typing would, which is what starts the filter.
        popup->inputFieldName->SetText(c.typed);
        EXPECT_EQ(popup->inputFieldName->text(), c.kept) << c.typed;
        EXPECT_EQ(!KitTooltipManager::Shown().empty(), c.tooltip) << c.typed;
        if (c.tooltip) {
            EXPECT_EQ(KitTooltipManager::Shown().back(), "Only letters and numbers are allowed.");
        }
    }

    // Empty is refused and the popup stays; a name is saved, told and shown on the profile.
    KitTooltipManager::ResetForTests();
    // The last row left the field empty, so this press tries to save an empty name.
    popup->OnClickSave();
    EXPECT_EQ(KitTooltipManager::Shown(), std::vector<std::string>{"Please enter a name."});
    EXPECT_TRUE(popup->gameObject().activeSelf());
    // Set without notifying, so the filter does not run and the blanks reach the save, which trims
    // "  Mai7 " to "Mai7".
    popup->inputFieldName->SetTextWithoutNotify("  Mai7 ");
    RuzIRE::ClearSentEvents();
    popup->OnClickSave();
    EXPECT_EQ(Data().PlayerName(), "Mai7");
    // The profile popup was opened before and lies under this one; its name must follow without
    // being reopened.
    EXPECT_EQ(profile->nameText->text(), "Mai7");
    EXPECT_EQ(Events(), std::vector<std::string>{"profile_change_name"});
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

// Entry names come from the type and ids from the position, counted from 1. A type that the
// catalogue does not list gets id 1, so that number alone does not prove that an entry exists.
TEST_F(ProfilePopupTest, TheCatalogueNamesEntriesByTypeAndAbsentTypesCountAsTheFirst) {
    const ProfileConfig* config = ProfileConfig::Instance();
    ASSERT_NE(config, nullptr);
    // The catalogue writes "typo" for type 0, and "Default" takes its place on loading.
    EXPECT_EQ(config->listAvatarRewards[0].name, "Default") << "validation rewrites a typed name";
    EXPECT_EQ(config->listFrameRewards[2].name, "Golden");
    // Rabbit is the sixth avatar, Yellow the fourth frame and CANormal the second badge in
    // kCatalogue.
    EXPECT_EQ(config->GetAvatarId(AvatarType::Rabbit), 6);
    EXPECT_EQ(config->GetFrameId(FrameType::Yellow), 4);
    EXPECT_EQ(config->GetBadgeId(BadgeType::CANormal), 2);
    // These three types have no entry in the lists above, so each falls back to the first.
    EXPECT_EQ(config->GetAvatarId(AvatarType::SantaJoy), 1);
    EXPECT_EQ(config->GetFrameId(FrameType::CandyWreath), 1);
    EXPECT_EQ(config->GetBadgeId(BadgeType::FallGrand), 1);
}

// The picture stands outside the popup and is never told about it directly; it has to react to the
// saved change alone.
TEST_F(ProfilePopupTest, TheAvatarPictureFollowsEverySavedProfileChange) {
    GameObject* object = GameObject::CreateWith<platform::RectTransform>("Picture");
    // The image is added before the component that draws on it, which already shows the current
    // avatar by the time it is first checked.
    object->AddComponent<platform::Image>();
    auto* picture = object->AddComponent<CurrentAvatarProfileImage>();
    EXPECT_EQ(picture->image->sprite(), "avatar_default");
    ProfilePopup* popup = Open();
    popup->listAvatarItem[kRabbit]->OnClickItem();
    popup->OnClickButtonOnApply();
    EXPECT_EQ(picture->image->sprite(), "avatar_rabbit");
    // Removed at once, while the game data and the engine it works with still exist.
    platform::Object::DestroyImmediate(object);
}

}  // namespace
