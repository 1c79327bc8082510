/*
 * Drives the purchase-success popup inside a live engine and checks what it shows, where its items
 * sit, when its steps run and what its close leaves behind. The fixture writes a card config into
 * a temporary directory, starts the engine, installs scripted sources and the screen hooks, and
 * registers three small scenes. A test then pushes the popup, calls Init, runs frames until it
 * waits for the tap, and ends the showing with a tap or an instant hide. Much of the state
 * involved is static (TempData flags, hooks, close continuations), so setup and teardown have to
 * mirror each other. Several tests run showings back to back to prove that one leaves nothing for
 * the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/cards/CardConfig.h"
#include "events/cards/CardPurchaseSuccessHooks.h"
#include "events/cards/MoreCardPackManager.h"
#include "events/cards/MoreCardPackPurchaseSuccessIcon.h"
#include "player_data/record/CardPackType.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameUIController.h"
#include "gameplay/level/PurchaseSuccessLevelHooks.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/screen/HomeFrame.h"
#include "home/widgets/PurchaseSuccessHomeHooks.h"
#include "ui_kit/widgets/ResourcesBar.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "player_data/record/GameData.h"
#include "shop/presentation/PurchaseCustomItem.h"
#include "shop/presentation/PurchaseSuccessCloseHooks.h"
#include "shop/presentation/PurchaseSuccessItem.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "shop/presentation/PurchaseSuccessPopupSources.h"
#include "support/TempDir.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/widgets/SplashItem.h"
#include "ui_kit/widgets/TMPCharacterScaleBounce.h"
#include "ui_kit/widgets/TitleAnimation.h"

namespace {

using T = Reward::Type;
using Shown = PurchaseSuccessPopup::ShownItem;

// Answers the popup's availability questions from two plain flags. A test sets a flag before Init,
// and the Christmas and Halloween answers stay false throughout.
class ScriptedSources : public PurchaseSuccessPopupSources {
  public:
    bool tokens = false;
    bool season = false;
    bool IsTokenCollectionAvailable() override { return tokens; }
    bool CanShowChristmasMinigame() override { return false; }
    bool IsHalloweenUnlocked() override { return false; }
    // Ignores the config it is given, so the season is whatever the test says, whatever packs the
    // config file lists.
    bool IsAlbumSeason(const CardConfigSO*) override { return season; }
};

// SetUp order matters: the config file exists before the engine starts, the sources and hooks are
// in place before any popup is pushed, and the scenes are registered before the first Enter.
class PurchaseSuccessPopupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto cards = resources.path() / "Configs" / "CardConfigSO.json";
        // An ofstream does not create missing directories, so the parent has to exist first. The
        // stream below is a temporary that closes at the end of its statement, so the file is
        // complete before the engine is built.
        std::filesystem::create_directories(cards.parent_path());
        // Pack data for every type: the card door counts granted packs only in a type it knows.
        std::ofstream(cards) << R"({"packCardDatas": [{"type": 0}, {"type": 1}, {"type": 2}, {"type": 3}, {"type": 4}, {"type": 5}, {"type": 6}, {"type": 7}, {"type": 8}, {"type": 9}]})";
        platform::EngineOptions options;
        options.dataDir = data.path();
        options.resourceDir = resources.path();
        engine = std::make_unique<platform::Engine>(options);
        GameData::Load();
        PurchaseSuccessPopup::RegisterTemplate();
        // Hands out the address of a fixture member, so TearDown has to install nullptr before the
        // fixture goes away.
        PurchaseSuccessPopupSources::Install(&sources);
        // The screens and the card album the popup reaches, as the boot installs them.
        InstallPurchaseSuccessHomeHooks();
        InstallPurchaseSuccessLevelHooks();
        InstallCardPurchaseSuccessHooks();
        auto* sound = platform::GameObject::Create("Sound");
        // Keeps the sound object across the scene loads in Enter. Without this the settings
        // pointer would not survive a test that changes scene.
        platform::Object::DontDestroyOnLoad(sound);
        settings = sound->AddComponent<SettingManager>();
        // Each scene carries the spawn point of reward flights and a coin bar where a player
        // would see one.
        platform::SceneManager::RegisterScene("Home", [this] {
            auto* root = platform::GameObject::CreateWith<platform::RectTransform>("HomeRoot");
            platform::GameObject::CreateWith<platform::RectTransform>("SplashItem", &root->transform())
                ->AddComponent<SplashItem>();
            auto* home = platform::GameObject::CreateWith<platform::RectTransform>("Home", &root->transform())
                             ->AddComponent<HomeFrame>();
            // The home frame and the fixture share one pointer, which lets a test compare the bar
            // the popup flew coins to with the bar of the current scene.
            home->coinInfo = bar = ResourcesBar::BuildPopupCoinBar(*root);
        });
        platform::SceneManager::RegisterScene("Gameplay", [this] {
            auto* root = platform::GameObject::CreateWith<platform::RectTransform>("LevelRoot");
            platform::GameObject::CreateWith<platform::RectTransform>("SplashItem", &root->transform())
                ->AddComponent<SplashItem>();
            auto* ui = platform::GameObject::CreateWith<platform::RectTransform>("UI", &root->transform())
                           ->AddComponent<GameUIController>();
            // The level's counterpart of the home bar: here the bar is reached through
            // GameUIController instead of HomeFrame.
            ui->coinBar = bar = ResourcesBar::BuildPopupCoinBar(*root);
        });
        // An empty scene, with no home frame, no level controller, no SplashItem and no bar. It
        // stands for a showing that ends anywhere other than home or level.
        platform::SceneManager::RegisterScene("Loading", [] {});
        Enter("Home");
    }

    // Resets the static state that would otherwise leak into the next test, including after an
    // assertion ends a test early. The hooks come off in the reverse of their install order, and
    // the engine is destroyed while the game data is still installed.
    void TearDown() override {
        PurchaseSuccessCloseHooks::AfterTap().Clear();
        PurchaseSuccessCloseHooks::AfterFlight().Clear();
        PurchaseSuccessPopupSources::Install(nullptr);
        UninstallCardPurchaseSuccessHooks();
        UninstallPurchaseSuccessLevelHooks();
        UninstallPurchaseSuccessHomeHooks();
        SplashItem::ClearSplashItem();
        SplashItem::ResetState();
        TempData::IsPauseUpdateCoinBar = false;
        TempData::IsPauseUpdateDoubleKeyUi = false;
        TempData::IsBlockRewardPopUp = false;
        TempData::ShouldStartPlayLevelSequence = true;
        engine.reset();
        GameData::Install(nullptr);
    }

    // Clears the bar first because the Loading scene builds none. Otherwise the pointer would
    // still refer to the bar of the scene just left.
    void Enter(const std::string& scene) {
        bar = nullptr;
        platform::SceneManager::LoadScene(scene);
        engine->RunFrames(2);
    }

    PurchaseSuccessPopup* Push() {
        auto* popup = FrameManager::Instance()->Push<PurchaseSuccessPopup>();
        // EXPECT rather than ASSERT, because the fatal gtest assertions can be used only in
        // functions that return void. A null popup is therefore still returned to the caller.
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    // Pushes, shows the rewards and plays until the popup waits for the tap.
    PurchaseSuccessPopup* ShowList(std::vector<Reward> rewards, bool ordered = false, bool single = false,
                                   std::function<void()> finish = nullptr, bool overrideCoin = true) {
        PurchaseSuccessPopup* popup = Push();
        // Passes "shop" as the placement, the string that a showing with card packs records in the
        // game data.
        popup->Init(std::move(rewards), BigRewardType::Iap, nullptr, overrideCoin, std::move(finish), "shop",
                    ordered, single);
        WaitForTap(popup);
        return popup;
    }

    // The wait is bounded, so a popup that never reaches its tap fails the test instead of hanging
    // it.
    void WaitForTap(PurchaseSuccessPopup* popup) {
        EXPECT_TRUE(engine->RunUntil([popup] { return popup->IsWaitingForTap(); }, 600));
    }

    // Taps the mask and plays until the popup has hidden and any coin flight has landed.
    void Close(PurchaseSuccessPopup* popup) {
        popup->TryClose();
        // Waits for the hide before looking at the flight. Asked too early, IsSplashing could be
        // false simply because no coin had started yet. The last two frames leave room for work
        // that follows the landing.
        EXPECT_TRUE(engine->RunUntil([popup] { return !popup->gameObject().activeSelf(); }, 600));
        EXPECT_TRUE(engine->RunUntil([] { return !SplashItem::IsSplashing(); }, 600));
        engine->RunFrames(2);
    }

    // Names the direct children that are active, in sibling order, which is the order a horizontal
    // row lays them out. Inactive ones are skipped because a row also holds the items this showing
    // does not use.
    static std::vector<std::string> ChildNames(platform::RectTransform* row) {
        std::vector<std::string> names;
        for (int i = 0; i < row->childCount(); ++i)
            if (row->GetChild(i)->gameObject().activeSelf()) names.push_back(row->GetChild(i)->gameObject().name());
        return names;
    }

    // Members are destroyed in reverse order, so the directories declared here outlive the engine
    // that reads and writes in them.
    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    ScriptedSources sources;
    SettingManager* settings = nullptr;
    // Bar of the scene entered last, null in the Loading scene. Each load of Home or Gameplay
    // replaces it, so it must not be kept across an Enter.
    ResourcesBar* bar = nullptr;
};

// ---- content ----

TEST_F(PurchaseSuccessPopupTest, ListFormSumsEachSlotAndShowsOnlyWhatCanShow) {
    // One list of rewards with what it should show, as type and amount pairs in screen order, and
    // the key tokens it should count. The tokens flag says whether the token collection is
    // available for that case.
    struct Case {
        const char* name;
        std::vector<Reward> rewards;
        bool tokens;
        std::vector<Shown> shown;
        int32_t keyTokens;
    };
    // An Event reward finds its slot by its string. With the collection on, "token_collection"
    // shows and counts 5 keys; "birthday_box" shows but counts none; "other" has no slot and
    // disappears. Two coin rewards of 100 merge into a single entry of 200.
    const Case cases[] = {
        {"coins sum", {{T::Coins, 100}, {T::Coins, 100}}, false, {{T::Coins, 200}}, 0},
        {"no-ads over no-ad time", {{T::NoAd, 1}, {T::NoAdTime, 1440}}, false, {{T::NoAd, 1}}, 0},
        {"no-ad time alone", {{T::NoAdTime, 1440}}, false, {{T::NoAdTime, 1440}}, 0},
        {"keys while collection is off", {{T::Event, 5, "token_collection"}}, false, {}, 0},
        {"keys while collection runs", {{T::Event, 5, "token_collection"}}, true, {{T::Event, 5}}, 5},
        {"no slot", {{T::Avatar, 2}, {T::Frame, 9}, {T::Star, 1}, {T::Event, 3, "other"}}, false, {}, 0},
        {"birthday tokens", {{T::Event, 2, "birthday_box"}}, false, {{T::Event, 2}}, 0},
        // Screen order: the card row above the others.
        {"card row first", {{T::Coins, 50}, {T::CASilver, 2}}, false, {{T::CASilver, 2}, {T::Coins, 50}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sources.tokens = c.tokens;
        PurchaseSuccessPopup* popup = ShowList(c.rewards);
        EXPECT_EQ(popup->ShowOrder(), c.shown);
        EXPECT_EQ(popup->TokenKeyCollectionReward(), c.keyTokens);
        // An instant hide skips the tap and its close path, since these cases check content and
        // need no coin flight between them.
        popup->Hide(nullptr, /*instant=*/true);
    }
}

TEST_F(PurchaseSuccessPopupTest, CardPacksRecordTheirPlacementAndDoubleTokensPauseTheKeyDisplay) {
    // A marker value: it must survive the first showing, which has no card pack, and be replaced
    // by "shop" in the second, which has one.
    GameData::Instance()->SetPlaceClaimCardPack("before");
    PurchaseSuccessPopup* popup = ShowList({{T::Coins, 10}, {T::DoubleToken, 1}});
    EXPECT_EQ(GameData::Instance()->PlaceClaimCardPack(), "before");
    EXPECT_FALSE(popup->IsRewardHasCardPack());
    // The double token pauses the key display but has no entry of its own, so the coins are the
    // whole order.
    EXPECT_EQ(popup->ShowOrder(), (std::vector<Shown>{{T::Coins, 10}}));
    EXPECT_TRUE(TempData::IsPauseUpdateDoubleKeyUi);
    popup->Hide(nullptr, true);

    popup = ShowList({{T::CASilver, 2}});
    EXPECT_TRUE(popup->IsRewardHasCardPack());
    EXPECT_EQ(GameData::Instance()->PlaceClaimCardPack(), "shop");
    popup->Hide(nullptr, true);

    // Without overrideCoin the coins show but do not fly.
    popup = ShowList({{T::Coins, 70}}, false, false, nullptr, /*overrideCoin=*/false);
    EXPECT_EQ(popup->ShowOrder(), (std::vector<Shown>{{T::Coins, 70}}));
    Close(popup);
    // Reads the result after the popup has hidden, which works because a closed popup is kept
    // rather than destroyed.
    EXPECT_EQ(popup->CoinsFlownByLastClose(), 0);
}

// The shipped card-pack items carry the card album's More look: a pack shown while More packs are
// on takes its More artwork, and the base picture again once they are off.
TEST_F(PurchaseSuccessPopupTest, CardPackItemsShowTheMoreArtworkWhileMorePacksAreOn) {
    struct Case {
        bool more;
        const char* sprite;
    };
    // The true case runs first, so the second pass also proves that the artwork returns to the
    // base picture after a showing that had changed it.
    for (const Case c : {Case{true, "ic_card_pack_silver_more"}, Case{false, "ic_card_pack_silver"}}) {
        // Set before the showing starts, so the icon already finds the flag in place when the item
        // is shown.
        MoreCardPackManager::SetFlag(c.more);
        PurchaseSuccessPopup* popup = ShowList({{T::CASilver, 1}});
        PurchaseSuccessItem* item = popup->caSilverItem.Get();
        ASSERT_TRUE(item);
        EXPECT_NE(item->GetComponentInChildren<MoreCardPackPurchaseSuccessIcon>(true), nullptr);
        EXPECT_EQ(item->imgIcon->sprite(), c.sprite) << c.more;
        popup->Hide(nullptr, true);
    }
    // The flag is static and TearDown does not touch it, so the test puts it back itself.
    MoreCardPackManager::Reset();
}

// Regression: the count form used to keep the key tokens of the showing before it, so a key
// flight could follow an unrelated purchase.
TEST_F(PurchaseSuccessPopupTest, CountFormCountsCardPacksInSeasonOnlyAndForgetsEarlierKeyTokens) {
    sources.tokens = true;
    PurchaseSuccessPopup* popup = ShowList({{T::Event, 4, "token_collection"}});
    // Fatal on purpose: unless this showing really counted 4 keys, the zero expected below would
    // prove nothing.
    ASSERT_EQ(popup->TokenKeyCollectionReward(), 4);
    popup->Hide(nullptr, true);

    for (bool season : {false, true}) {
        SCOPED_TRACE(season ? "in season" : "out of season");
        sources.season = season;
        popup = Push();
        // In this positional form the second argument is the coins (300) and the fourth the extra
        // slot (1). No argument carries token collection keys, so the 4 counted before must drop
        // to 0.
        popup->Init(0, 300, 0, 1, 0, 0, 0, BigRewardType::Iap, nullptr, 0, 0, 0, 0, /*caRuby=*/1, 0, 0, 0, 0);
        WaitForTap(popup);
        EXPECT_EQ(popup->TokenKeyCollectionReward(), 0);
        EXPECT_EQ(popup->IsRewardHasCardPack(), season);
        std::vector<Shown> shown{{T::Coins, 300}, {T::AddSlot, 1}};
        // The ruby pack goes to the front because the card row comes first on screen. Out of
        // season the count form drops it, whereas the list form shows packs even then: the "card
        // row first" case above runs with season false.
        if (season) shown.insert(shown.begin(), Shown{T::CARuby, 1});
        EXPECT_EQ(popup->ShowOrder(), shown);
        EXPECT_EQ(popup->Coin(), 300);  // the count form always flies its coins
        popup->Hide(nullptr, true);
    }
}

TEST_F(PurchaseSuccessPopupTest, TitleComesFromTheConfigsElseTheUpperCaseName) {
    // Separates arguments set before Init from those set after it, because Init discards the
    // earlier ones.
    struct Case {
        const char* name;
        BigRewardType type;
        std::vector<std::string> argsBefore, argsAfter;
        std::string title;
    };
    // "RANK {0}" with the argument "3" becomes "RANK 3". "STAMP {1}" with the single argument "x"
    // has nothing at index 1, so the raw text stays. A type without a config falls back to its
    // enum name in upper case, such as "WINSTREAKCOMMON".
    const Case cases[] = {
        {"config", BigRewardType::Survey, {}, {}, "THANK YOU"},
        {"args after Init", BigRewardType::DizivUdedaruveTop, {}, {"3"}, "RANK 3"},
        {"args before Init are lost", BigRewardType::DizivUdedaruveTop, {"3"}, {}, "RANK {0}"},
        {"format error", BigRewardType::StampCard, {}, {"x"}, "STAMP {1}"},
        {"no config", BigRewardType::Iap, {}, {}, "IAP"},
        {"no config, long name", BigRewardType::WinStreakCommon, {}, {}, "WINSTREAKCOMMON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseSuccessPopup* popup = Push();
        popup->titleConfigs = {{BigRewardType::Survey, "THANK YOU"},
                               {BigRewardType::DizivUdedaruveTop, "RANK {0}"},
                               {BigRewardType::StampCard, "STAMP {1}"}};
        if (!c.argsBefore.empty()) popup->SetTitleArgs(c.argsBefore);
        popup->Init({{T::Coins, 1}}, c.type, nullptr, false, nullptr, "");
        // No frame runs between Init and this call, so the arguments arrive before the title is
        // put on screen.
        if (!c.argsAfter.empty()) popup->SetTitleArgs(c.argsAfter);
        WaitForTap(popup);
        EXPECT_EQ(popup->ShownTitle(), c.title);
        // Checks the text the animation component holds as well as the popup's own record, so the
        // two cannot drift apart.
        EXPECT_EQ(popup->titleAnimation->CurrentText(), c.title);
        popup->Hide(nullptr, true);
    }
}

// The shown title's characters bounce: the bounce component rides on the title's text and its
// last character swings in size over one cycle (a still text keeps one width).
TEST_F(PurchaseSuccessPopupTest, TheShownTitleBouncesItsCharacters) {
    PurchaseSuccessPopup* popup = ShowList({{T::Coins, 1}});
    ASSERT_FALSE(popup->titleAnimation->texts.empty());
    platform::Text* text = popup->titleAnimation->texts.front().Get();
    ASSERT_NE(text, nullptr);
    auto* bounce = text->gameObject().GetComponent<TMPCharacterScaleBounce>();
    ASSERT_NE(bounce, nullptr);
    EXPECT_TRUE(bounce->isPlaying);
    // Measures the last visible character: it walks back from the end, finds that character's
    // four-vertex quad in the mesh of its material, and subtracts the x of corner 1 from that of
    // corner 2, which lie on opposite sides.
    auto lastWidth = [text] {
        const platform::TextInfo& info = text->textInfo();
        for (int i = static_cast<int>(info.characterInfo.size()) - 1; i >= 0; --i) {
            const platform::TextCharacterInfo& c = info.characterInfo[static_cast<size_t>(i)];
            // Characters such as spaces are not drawn, so their vertex data says nothing about a
            // width.
            if (!c.isVisible) continue;
            const auto& v = info.meshInfo.at(static_cast<size_t>(c.materialReferenceIndex)).vertices;
            return v.at(static_cast<size_t>(c.vertexIndex) + 2).x - v.at(static_cast<size_t>(c.vertexIndex) + 1).x;
        }
        // No visible character at all. As a real width is not negative, a single such frame pulls
        // the minimum below zero and fails the first check after the loop.
        return -1.f;
    };
    // Starting values beyond any real width, so the first frame measured replaces both.
    float least = 1e9f, most = -1e9f;
    for (int frame = 0; frame < 60; ++frame) {
        // The frame has to run before the measurement, since the bounce changes the mesh while the
        // engine updates.
        engine->RunFrames(1);
        least = std::min(least, lastWidth());
        most = std::max(most, lastWidth());
    }
    EXPECT_GE(least, 0.f) << "a visible character";
    EXPECT_GT(most - least, 1.f) << "its size swings with the bounce";
    popup->Hide(nullptr, true);
}

TEST_F(PurchaseSuccessPopupTest, CustomItemListFillsTheRowEndSkippingInfosWithoutPicture) {
    platform::SpriteCatalog::Register("avatar_a", {400, 200});
    platform::SpriteCatalog::Register("avatar_c", {100, 100});
    PurchaseSuccessPopup* popup = Push();
    popup->Init({{T::Coins, 5}}, BigRewardType::Halloween, nullptr, false, nullptr, "");
    // The middle info has an empty picture name. It still takes a place in the list, which keeps
    // indexes in step with the infos passed in, but its item stays inactive.
    popup->AddCustomItemList({CustomItemInfo("avatar_a"), CustomItemInfo(""), CustomItemInfo("avatar_c")},
                             CustomItemRow::Top);
    WaitForTap(popup);
    ASSERT_EQ(popup->CustomItemList().size(), 3u);
    const auto top = ChildNames(popup->rowTop.Get());
    ASSERT_GE(top.size(), 2u);
    // The pictures come after the row's own items, so the last two active children are infos 0 and
    // 2, in that order.
    EXPECT_EQ(top[top.size() - 2], popup->CustomItemList()[0]->gameObject().name());
    EXPECT_EQ(top.back(), popup->CustomItemList()[2]->gameObject().name());
    EXPECT_FALSE(popup->CustomItemList()[1]->gameObject().activeSelf());
    // A custom picture appears in the order as type Unknown, amount 0 and the custom flag set. Two
    // of the three infos have a picture, hence 2.
    EXPECT_EQ(std::count(popup->ShowOrder().begin(), popup->ShowOrder().end(), Shown{T::Unknown, 0, true}), 2);
    Close(popup);
    // The popup is reused, so pictures left active here would turn up in a later showing.
    for (const auto& item : popup->CustomItemList()) EXPECT_FALSE(item->gameObject().activeSelf());
}

// Regression: in the ordered and single-row modes a picture added after Init came after the layout
// and never popped in.
TEST_F(PurchaseSuccessPopupTest, PictureAddedAfterInitShowsInTheSingleRowMode) {
    platform::SpriteCatalog::Register("double_token", {200, 200});
    PurchaseSuccessPopup* popup = Push();
    popup->Init({{T::Coins, 5}, {T::AddSlot, 1}}, BigRewardType::NightmareIapPickYourPoison, nullptr, true,
                nullptr, "", false, /*useSingleRow=*/true);
    // Asks for the bottom row although the showing uses a single row. The picture must still join
    // that showing, after the two rewards.
    popup->AddCustomItemList({CustomItemInfo("double_token", "", 0, 207, true)}, CustomItemRow::Bottom);
    WaitForTap(popup);
    EXPECT_EQ(popup->ShowOrder(), (std::vector<Shown>{{T::Coins, 5}, {T::AddSlot, 1}, {T::Unknown, 0, true}}));
    PurchaseCustomItem* picture = popup->CustomItemList()[0].Get();
    // Gives the pop-in time to play. The check then accepts anything above 0.9 instead of exactly
    // 1, so it does not depend on the end of the easing.
    engine->RunSeconds(0.5);
    EXPECT_GT(picture->VisualTarget().localScale().x, 0.9f);
}

// ---- layouts ----

TEST_F(PurchaseSuccessPopupTest, LegacyLayoutPutsPriorityItemsRightToLeftAndLeavesTheSeventh) {
    PurchaseSuccessPopup* popup =
        ShowList({{T::Coins, 1}, {T::HeartTime, 1}, {T::HeartBonus, 1}, {T::AddBoxTime, 1}, {T::NoAd, 1},
                  {T::RvTicket, 1}, {T::Event, 1, "birthday_box"}, {T::AddSlot, 1}});
    // The first three priority items fill the middle row from the right: coin at the right end,
    // then infinite heart, then heart bonus. Read from left to right, the names therefore come out
    // reversed.
    EXPECT_EQ(ChildNames(popup->rowMiddle.Get()),
              (std::vector<std::string>{"ItemHeartBonus", "ItemInfiHeart", "ItemCoin"}));
    // Items four to six (box bonus, no-ads, ticket) fill the top row in the same right-to-left
    // way. The token, as the seventh, stays in the bottom row beside the hole.
    EXPECT_EQ(ChildNames(popup->rowTop.Get()),
              (std::vector<std::string>{"ItemRvTicket", "ItemNoAds", "ItemAddBoxBonus"}));
    EXPECT_EQ(ChildNames(popup->rowBottom.Get()), (std::vector<std::string>{"ItemToken", "ItemHole"}));
    EXPECT_FALSE(popup->rowCard->gameObject().activeSelf());  // no card pack: the row is off
}

TEST_F(PurchaseSuccessPopupTest, OrderedRowsTakeThreeEachWithBoostersAtTheBottomAndAreUndone) {
    PurchaseSuccessPopup* popup =
        ShowList({{T::Coins, 1}, {T::HeartTime, 1}, {T::CABronze, 1}, {T::CASilver, 1}, {T::CAGold, 1},
                  {T::AddSlot, 1}, {T::Clean, 1}},
                 /*ordered=*/true);
    // In the ordered mode rowCard is simply the first row and takes any item. The five rewards
    // that are not boosters split 3 + 2 over the card and top rows, in the caller's order.
    EXPECT_EQ(ChildNames(popup->rowCard.Get()), (std::vector<std::string>{"ItemCoin", "ItemInfiHeart", "CaBronze"}));
    EXPECT_EQ(ChildNames(popup->rowTop.Get()), (std::vector<std::string>{"CaSilver", "CaGold"}));
    // Nothing is left for a third row, so it is switched off instead of leaving an empty band.
    EXPECT_FALSE(popup->rowMiddle->gameObject().activeSelf());
    // AddSlot and Clean are boosters, so they go to the bottom row even though the top row still
    // has room for one item.
    EXPECT_EQ(ChildNames(popup->rowBottom.Get()), (std::vector<std::string>{"ItemHole", "ItemClean"}));
    EXPECT_EQ(popup->ShowOrder(), (std::vector<Shown>{{T::Coins, 1}, {T::HeartTime, 1}, {T::CABronze, 1},
                                                      {T::CASilver, 1}, {T::CAGold, 1}, {T::AddSlot, 1},
                                                      {T::Clean, 1}}));
    Close(popup);
    // The close undid the layout: every item is back in its template row.
    EXPECT_EQ(popup->itemCoin->transform().parent(), &popup->rowBottom->transform());
    EXPECT_EQ(popup->caBronzeItem->transform().parent(), &popup->rowCard->transform());
    EXPECT_EQ(popup->caSilverItem->transform().parent(), &popup->rowCard->transform());
    // The right parent is not enough: the item must also regain its position within the row, or
    // the next legacy showing would present the packs in another order.
    EXPECT_EQ(popup->caBronzeItem->transform().GetSiblingIndex(), 0);
}

TEST_F(PurchaseSuccessPopupTest, SingleRowFitsNineHundredEightyWithTheMinimumGap) {
    // Five items need 5 * 250 + 4 * 40 = 1410, more than 980, so each gets a slot of 980 / 5 =
    // 196. The spacing becomes 196 - 250 = -54 and the scale (196 - 30) / 250 = 0.664, which
    // leaves a visible gap of 30. Three items need 830, so they keep spacing 40 and scale 1.
    struct Case {
        std::vector<Reward> rewards;
        float spacing;
        float scale;
    };
    // Items are 250 wide with a spacing of 40 in the template.
    const Case cases[] = {
        {{{T::Coins, 1}, {T::HeartTime, 1}, {T::HeartBonus, 1}, {T::NoAd, 1}, {T::AddSlot, 1}}, -54.f, 0.664f},
        {{{T::Coins, 1}, {T::HeartTime, 1}, {T::AddSlot, 1}}, 40.f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rewards.size());
        PurchaseSuccessPopup* popup = ShowList(c.rewards, false, /*single=*/true);
        auto* layout = popup->rowMiddle->gameObject().GetComponent<platform::HorizontalLayoutGroup>();
        EXPECT_NEAR(layout->spacing(), c.spacing, 1e-3);
        EXPECT_EQ(ChildNames(popup->rowMiddle.Get()).size(), c.rewards.size());
        // The coin is the first reward and the hole the last in both cases, so the two checks
        // cover both ends of the row.
        EXPECT_NEAR(popup->itemCoin->ShowScale(), c.scale, 1e-4);
        EXPECT_NEAR(popup->itemHole->ShowScale(), c.scale, 1e-4);
        Close(popup);
        // The close must restore spacing and scale. The next case expects the template's 40, not
        // the -54 left by the five items.
        EXPECT_NEAR(layout->spacing(), 40.f, 1e-4);
        EXPECT_FLOAT_EQ(popup->itemCoin->ShowScale(), 1.f);
    }
}

TEST_F(PurchaseSuccessPopupTest, CardRowCompactsFromFourPacksOnlyInTheLegacyLayout) {
    const std::vector<Reward> three{{T::CABronze, 1}, {T::CASilver, 1}, {T::CAGold, 1}};
    std::vector<Reward> four = three;
    four.emplace_back(T::CARuby, 1);
    // Scale is that of the bronze pack, spacing that of the card row, so a case shows whether the
    // packs shrank and whether the row itself was tightened.
    struct Case {
        const char* name;
        std::vector<Reward> rewards;
        bool ordered, single;
        float scale, spacing;
    };
    const Case cases[] = {
        {"three", three, false, false, 1.f, 100.f},
        {"four", four, false, false, 0.8f, -50.f},
        // Not compacted; four items of 250 at 40 overflow the single row, whose fit gives each a
        // 245 slot: (245 - 30) / 250.
        {"four, single row", four, false, true, 0.86f, 100.f},
        {"four, ordered", four, true, false, 1.f, 100.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PurchaseSuccessPopup* popup = ShowList(c.rewards, c.ordered, c.single);
        EXPECT_FLOAT_EQ(popup->caBronzeItem->ShowScale(), c.scale);
        // In the single-row case the packs sit in another row, so the card row keeps its 100 even
        // though the packs are scaled down.
        EXPECT_FLOAT_EQ(popup->rowCard->gameObject().GetComponent<platform::HorizontalLayoutGroup>()->spacing(),
                        c.spacing);
        Close(popup);
    }
}

// ---- sequences ----

TEST_F(PurchaseSuccessPopupTest, HeldWithoutBackgroundOrContentWhileRewardPopupsAreBlocked) {
    // Set before the push, so the popup meets the block from its very first frame.
    TempData::IsBlockRewardPopUp = true;
    PurchaseSuccessPopup* popup = Push();
    popup->Init({{T::Coins, 1}, {T::HeartTime, 1}}, BigRewardType::Iap, nullptr, true, nullptr, "");
    // Long enough to tell held from slow: even the two-item showing with a chest, tested below,
    // waits for its tap after about 1.8 s, some 109 frames at 60 per second.
    engine->RunFrames(120);
    EXPECT_FALSE(popup->safeArea->activeSelf());
    EXPECT_FALSE(popup->bgImage->enabled());
    EXPECT_EQ(popup->itemCoin->transform().parent(), &popup->rowBottom->transform());  // nothing laid out
    // The title is not merely hidden: it has not been chosen yet.
    EXPECT_EQ(popup->ShownTitle(), "");
    // Clearing the flag is enough. The popup picks up the rewards it was given and needs no second
    // Init.
    TempData::IsBlockRewardPopUp = false;
    WaitForTap(popup);
    EXPECT_TRUE(popup->safeArea->activeSelf());
    EXPECT_TRUE(popup->bgImage->enabled());
    EXPECT_EQ(popup->itemCoin->transform().parent(), &popup->rowMiddle->transform());
}

// Callers that Init inside the push option do so before the popup is activated.
TEST_F(PurchaseSuccessPopupTest, InitInsideThePushOptionPlaysOnceThePopupShows) {
    auto* popup = FrameManager::Instance()->Push<PurchaseSuccessPopup>([](PurchaseSuccessPopup* p) {
        // Runs while the popup is still inactive, so Init can only store the showing here, and
        // playback has to start on activation.
        p->Init(0, 100, 0, 0, 0, 0, 0, BigRewardType::Community, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    });
    ASSERT_NE(popup, nullptr);
    WaitForTap(popup);
    EXPECT_EQ(popup->ShowOrder(), (std::vector<Shown>{{T::Coins, 100}}));
    EXPECT_EQ(popup->ShownTitle(), "COMMUNITY");
}

TEST_F(PurchaseSuccessPopupTest, ChestSoundsBeforeItsEndAndItemsFollowItsWait) {
    platform::SpriteCatalog::Register("gift_box", {300, 200});
    PurchaseSuccessPopup* popup = Push();
    platform::AnimatorControllerDescription chest;
    // One state lasting 1.5 s. This is the length L from which the timings below are derived.
    chest.layers.push_back({{platform::AnimatorControllerDescription::State::WithLength("Open", 1.5f)}});
    popup->chestAnimator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::Create(chest));
    popup->SetChestRectScale("gift_box", 0.4f);
    // The size is the sprite's own width times the scale: 300 * 0.4 = 120.
    EXPECT_FLOAT_EQ(popup->chestImage->rectTransform()->sizeDelta().x, 120.f);
    // Taken before Init, so both timings below include the one frame spent on layout.
    const float start = platform::Time::time();
    popup->Init({{T::Coins, 1}, {T::AddSlot, 1}}, BigRewardType::SpringGiftIap, nullptr, true, nullptr, "");
    // The chest is already active when Init returns, before any frame has run.
    EXPECT_TRUE(popup->chestAnimator->gameObject().activeSelf());
    auto played = [this](EnumAudio audio) {
        const auto& sounds = settings->PlayedSounds();
        return std::find(sounds.begin(), sounds.end(), audio) != sounds.end();
    };
    // Fatal, because the time measured next means something only if the sound has just been
    // played.
    ASSERT_TRUE(engine->RunUntil([&] { return played(EnumAudio::open_chest); }, 300));
    // One frame of layout, then L - 0.4 s.
    EXPECT_NEAR(platform::Time::time() - start, 1.1f + 1.f / 60, 2.5f / 60);
    // Two items 0.2 s apart after the chest's L - 0.2 s and 0.1 s: the mask shows at about 1.8 s
    // (each of the five waits ends on a frame boundary).
    WaitForTap(popup);
    // The sum is 0.017 + 1.3 + 0.1 + 0.4, about 1.82 s, with five frames of tolerance, one for
    // each wait.
    EXPECT_NEAR(platform::Time::time() - start, 1.f / 60 + 1.3f + 0.1f + 2 * 0.2f, 5.f / 60);
    // The chest setting is used up by the showing, so a later one without a chest does not play
    // it.
    EXPECT_FALSE(popup->IsChestReward());
}

// The closing paths by coins, scene and card packs (in season, with a pack waiting to open).
TEST_F(PurchaseSuccessPopupTest, OnCloseTable) {
    // The expectations depend on three things together: coins, card packs and the scene where the
    // showing ends. Flown is the number of coins sent to the bar.
    struct Case {
        const char* name;
        const char* scene;
        int32_t coins;
        bool cardPacks;
        bool deferred;
        int flown;
        bool finishRuns;       // by the end of the close (flight landed)
        bool finishWithCards;  // waits on the card model's claim chain
    };
    // Coins fly only at home or in the level, and only without card packs. With packs at home the
    // finish waits for the claim chain, unless the claim is deferred. Outside both screens, and in
    // the level with neither coins nor packs, the finish callback is dropped without running.
    const Case cases[] = {
        {"coins, home", "Home", 500, false, false, 10, true, false},
        {"coins, level", "Gameplay", 500, false, false, 10, true, false},
        {"coins, elsewhere", "Loading", 500, false, false, 0, false, false},
        {"coins and packs, elsewhere", "Loading", 500, true, false, 0, false, false},
        {"coins and packs, home", "Home", 500, true, false, 0, false, true},
        {"coins and packs, home, deferred", "Home", 500, true, true, 0, true, false},
        // The chain starts at once and, with nothing it can present yet, ends at once.
        {"coins and packs, level", "Gameplay", 500, true, false, 0, true, false},
        {"packs, home", "Home", 0, true, false, 0, false, true},
        {"packs, level", "Gameplay", 0, true, false, 0, true, false},
        {"nothing, home", "Home", 0, false, false, 0, true, false},
        {"nothing, level", "Gameplay", 0, false, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Enter(c.scene);
        sources.season = c.cardPacks;
        // Gives the claim chain a pack to work through. In the home cases this is what holds the
        // finish back until the chain ends.
        if (c.cardPacks) CardConfig::AddCardPackWaitOpen(CardPackType::Silver, 1, "test", false, false);
        // Both flags start at the opposite of what the close should leave, so the checks cannot
        // pass on a value nobody wrote.
        TempData::IsPauseUpdateCoinBar = true;
        TempData::ShouldStartPlayLevelSequence = false;
        int finished = 0;
        // The double token pauses the double-key display during the showing, which gives the check
        // at the end something to undo.
        std::vector<Reward> rewards{{T::Coins, c.coins}, {T::DoubleToken, 1}};
        if (c.cardPacks) rewards.emplace_back(T::CASilver, 1);
        PurchaseSuccessPopup* popup = Push();
        // The callback refers to a local of this loop pass, which is one more reason why the popup
        // must not keep it past the close.
        popup->Init(rewards, BigRewardType::Iap, nullptr, true, [&finished] { ++finished; }, "shop");
        if (c.deferred) popup->DeferCardPackClaim();
        WaitForTap(popup);
        // The bar's counter keeps growing over its life, so the test compares differences. The
        // Loading scene has no bar and counts as 0.
        const int bumps = bar ? bar->VfxPlayed() : 0;
        Close(popup);
        EXPECT_EQ(popup->CoinsFlownByLastClose(), c.flown);
        if (c.flown) {
            EXPECT_EQ(popup->LastCoinBar(), bar);
            EXPECT_EQ(bar->VfxPlayed() - bumps, 10);
            EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
        }
        // The bar resumes wherever the coins are not flown in ("elsewhere" has no bar).
        if (c.cardPacks && std::string(c.scene) != "Loading") { EXPECT_FALSE(TempData::IsPauseUpdateCoinBar); }
        // Checked before the chain is ended by hand, so a finish that should wait for the cards is
        // still at 0 here.
        EXPECT_EQ(finished, c.finishRuns ? 1 : 0);
        CardConfig::Config()->CheckClaimReward();  // the card model's chain ends
        // The condition reads as (finishRuns || finishWithCards) ? 1 : 0. It also catches a
        // callback that has already run and runs again when the chain ends.
        EXPECT_EQ(finished, c.finishRuns || c.finishWithCards ? 1 : 0);
        // Whatever the path, nothing of this showing is kept: the callback is gone from the popup
        // and the double-key display runs again.
        EXPECT_FALSE(popup->ActionOnFinishSplash());
        EXPECT_FALSE(TempData::IsPauseUpdateDoubleKeyUi);
        EXPECT_TRUE(TempData::ShouldStartPlayLevelSequence);
        EXPECT_FALSE(popup->IsRewardHasCardPack());
    }
}

// Regression: the cached popup kept the finish callback on the paths that did not run it, and a
// later showing ran it as its own.
TEST_F(PurchaseSuccessPopupTest, FinishCallbackOfAClosedShowingNeverRunsAtALaterOne) {
    Enter("Gameplay");
    int first = 0, second = 0;
    // Only hearts and in the level: this is a path whose close does not run the callback, so a
    // copy kept by mistake would still be there for the next showing.
    PurchaseSuccessPopup* popup = ShowList({{T::HeartTime, 30}}, false, false, [&first] { ++first; }, false);
    Close(popup);
    EXPECT_EQ(first, 0);

    Enter("Home");
    popup = Push();
    // Has no callback of its own, so any call counted in first could come only from the earlier
    // showing.
    popup->Init({{T::Coins, 20}}, BigRewardType::Iap, nullptr, true, nullptr, "");
    WaitForTap(popup);
    Close(popup);
    EXPECT_EQ(first, 0);

    // A showing put away without its close leaves nothing for the next one either.
    popup = ShowList({{T::Coins, 20}}, false, false, [&first] { ++first; });
    // Ends the showing without a tap, so none of the close path's own cleanup takes place.
    FrameManager::Instance()->TurnOffAllFrames();
    popup = ShowList({{T::Coins, 20}}, false, false, [&second] { ++second; });
    Close(popup);
    EXPECT_EQ(first, 0);
    // Shows that dropping the old callback does not cost the new showing its own.
    EXPECT_EQ(second, 1);
}

// The steps paused behind a showing are the features' to resume: each moment walks its own
// entries in their order, only when the showing ends in the home screen, and a feature that did
// not register leaves nothing to run.
TEST_F(PurchaseSuccessPopupTest, CloseContinuationsRunInTheirOrderWhenTheShowingEndsAtHome) {
    std::vector<std::string> ran;
    auto& afterTap = PurchaseSuccessCloseHooks::AfterTap();
    auto& afterFlight = PurchaseSuccessCloseHooks::AfterFlight();
    // Installing the screen hooks must not have added entries, otherwise the exact lists expected
    // below would not hold.
    ASSERT_TRUE(afterTap.Empty());
    ASSERT_TRUE(afterFlight.Empty());
    // Added in the reverse of their order numbers, 20 before 10, so the expected result can come
    // only from sorting and not from the order of the calls.
    afterTap.Add("second", [&ran] { ran.push_back("tap second"); }, 20);
    afterTap.Add("first", [&ran] { ran.push_back("tap first"); }, 10);
    afterFlight.Add("flight", [&ran] { ran.push_back("flight"); });

    // Without coins there is no flight, so the close walks the after-tap entries and leaves the
    // flight entry alone.
    Close(ShowList({{T::HeartTime, 30}}));
    EXPECT_EQ(ran, (std::vector<std::string>{"tap first", "tap second"}));
    ran.clear();
    // With coins it is the other way round: only the entry for the end of the flight runs, and the
    // after-tap entries do not.
    Close(ShowList({{T::Coins, 500}}));
    EXPECT_EQ(ran, std::vector<std::string>{"flight"});
    ran.clear();
    Enter("Gameplay");
    // Both kinds of showing are repeated in the level, where neither list may run.
    Close(ShowList({{T::Coins, 500}}));
    Close(ShowList({{T::HeartTime, 30}}));
    EXPECT_TRUE(ran.empty());

    // With both lists empty, the same two showings at home must still close normally and record
    // nothing.
    afterTap.Clear();
    afterFlight.Clear();
    Enter("Home");
    Close(ShowList({{T::HeartTime, 30}}));
    Close(ShowList({{T::Coins, 500}}));
    EXPECT_TRUE(ran.empty());
}

TEST_F(PurchaseSuccessPopupTest, CoinBarResumesAtTheFirstLandingCoinAndTheFinishAtTheLast) {
    TempData::IsPauseUpdateCoinBar = true;
    int finished = 0;
    PurchaseSuccessPopup* popup = ShowList({{T::Coins, 500}}, false, false, [&finished] { ++finished; });
    const int bumps = bar->VfxPlayed();
    // Calls TryClose directly because the Close helper would play past the landings this test has
    // to stop between.
    popup->TryClose();
    // The bar plays its effect once per landing coin, so the first increase marks the first
    // landing.
    ASSERT_TRUE(engine->RunUntil([&] { return bar->VfxPlayed() > bumps; }, 600));
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    // At this moment the bar already updates again while the other coins are still in the air, so
    // the finish must not have run.
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(SplashItem::IsSplashing());
    ASSERT_TRUE(engine->RunUntil([&] { return finished == 1; }, 600));
    // By the time the finish runs, the whole flight has landed and each coin has bumped the bar
    // once.
    EXPECT_EQ(bar->VfxPlayed() - bumps, PurchaseSuccessPopup::CoinsFlown);
}

// The screens reach the popup only through the hooks they fill: without them the coins fly to no
// bar, in the home screen and in the level, and every showing still finishes.
TEST_F(PurchaseSuccessPopupTest, WithoutTheScreensHooksCoinsFlyToNoBarAndTheShowingFinishes) {
    // Removed before the scenes are entered, so neither screen can offer its bar. TearDown
    // uninstalls the same hooks again, so a repeated uninstall has to be harmless.
    UninstallPurchaseSuccessHomeHooks();
    UninstallPurchaseSuccessLevelHooks();
    for (const char* scene : {"Home", "Gameplay"}) {
        Enter(scene);
        int finished = 0;
        PurchaseSuccessPopup* popup = ShowList({{T::Coins, 500}}, false, false, [&finished] { ++finished; });
        // The scene still builds a bar without the hooks, so there is a real counter that must
        // stay unchanged.
        const int bumps = bar->VfxPlayed();
        Close(popup);
        EXPECT_EQ(popup->LastCoinBar(), nullptr) << scene;
        EXPECT_EQ(bar->VfxPlayed(), bumps) << scene;
        EXPECT_EQ(finished, 1) << scene;
    }
}

}  // namespace
