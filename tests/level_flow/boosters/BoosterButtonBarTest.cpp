/*
 * Checks booster buttons on their own and then as a row, against a player record, level manager,
 * booster manager and popup manager created for each test. Stock changes reach a button through
 * the record's change event, so the tests alter the record and then read the button's state,
 * badges and count. A tap is judged by the stock left, the session's use counter, the tooltips and
 * the buy popup. For the row, the template places must be remembered before a layout is applied,
 * because positions and scales are derived from them. The spacing arithmetic is checked last,
 * without the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "gameplay/GameplayWiring.h"
#include "analytics/SessionPlayData.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "ui_kit/frames/FrameManager.h"
#include "gameplay/boosters/BoosterItem.h"
#include "level_flow/boosters/BoosterManager.h"
#include "level_flow/boosters/MoreBoosterPopup.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/FirebaseManager.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;
using Layout = BoosterButtonBar::RowLayout;

// The order matters: the row fixture pairs each index with the x at the same index.
constexpr BoosterType kAll[] = {BoosterType::AddSlot, BoosterType::Clean, BoosterType::MagicBox,
                                BoosterType::KnitPicker, BoosterType::PaintBrush};

// The level screen's pieces a booster button talks to: the player record, the level manager (taking
// input), the booster manager, the popup manager with a hidden buy-booster popup, and the remote
// switches. Buttons are built like the screen template builds them.
class BoosterButtonTest : public ::testing::Test {
  protected:
    // Declared first, so it is in place before SetUp runs and is destroyed after the other
    // members.
    gameplay_test::ScopedGameplayWiring wiring;
    void SetUp() override {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        engine = std::make_unique<platform::Engine>(options);
        GameObject::Create("Remote")->AddComponent<FirebaseManager>();
        // A fresh record for each test, so stock, level and tutorial marks start from the same
        // state.
        GameData::Install(GameData::CreateGameData());
        level = GameObject::Create("GameManager")->AddComponent<GameManager>();
        boosters = GameObject::Create("Boosters")->AddComponent<BoosterManager>();
        frames = GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        auto* popup = GameObject::CreateWith<platform::RectTransform>("Booster")->AddComponent<MoreBoosterPopup>();
        popup->gameObject().SetActive(false);
        // The popup is inactive but listed with the frame manager, so a tap without stock can
        // bring it up by type.
        frames->lstFrameReleases.emplace_back(popup);
        KitTooltipManager::ResetForTests();
    }
    // Tooltips, remembered row layouts, the flying flag and session counters are static state that
    // would reach the next test. The record is removed before the engine, and the services are
    // reset after it.
    void TearDown() override {
        KitTooltipManager::ResetForTests();
        BoosterButtonBar::ResetForTests();
        TempData::IsBoosterFlying = false;
        SessionPlayData::Current().Reset();
        GameData::Install(nullptr);
        engine.reset();
        platform::Services::Reset();
    }

    BoosterItem* MakeButton(BoosterType type, Vector2 at = {0, -120}, Vector3 scale = {1, 1, 1}) {
        // The scope covers the whole build because the type, icon and badges are assigned after
        // the component is added.
        platform::ConstructionScope scope;
        auto* root = GameObject::CreateWith<platform::RectTransform>("Booster" + std::to_string(int(type)));
        UiTemplate::RectOf(*root)->SetAnchoredPosition(at);
        root->transform().SetLocalScale(scale);
        auto* item = root->AddComponent<BoosterItem>();
        item->type = type;
        item->buttonBooster = UiTemplate::ButtonChild(*root, "Button");
        item->iconActive = UiTemplate::Child(*root, "Icon")->AddComponent<platform::Image>();
        GameObject* lock = UiTemplate::Child(*root, "Lock");
        item->objLock = lock;
        auto* padlock = UiTemplate::Child(*lock, "Padlock")->AddComponent<platform::Animator>();
        // The controller has a single state and no transition, so nothing consumes the trigger and
        // a test can still read it as set after a tap.
        padlock->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::FromJson(
            R"({"parameters": [{"name": "shake", "type": "Trigger"}], "states": [{"name": "Idle"}],
                "defaultState": "Idle"})"));
        GameObject* noti = UiTemplate::Child(*root, "Noti");
        item->objNoti = noti;
        item->countText = UiTemplate::TextChild(*noti, "Count");
        item->objPlus = UiTemplate::Child(*root, "Plus");
        return item;
    }
    GameData& Data() { return *GameData::Instance(); }
    // The stock is moved by a difference through AddCount, which raises the change event that
    // buttons listen to. Going from 2 to 0 adds -2; when the stock already matches, nothing is
    // called and no event is raised.
    void SetStock(BoosterType type, int32_t count) {
        const int32_t delta = count - Data().GetCount(type);
        if (delta != 0) {
            ASSERT_TRUE(Data().AddCount(type, delta, "test", "test"));
        }
    }
    static bool Shown(const platform::Ref<GameObject>& object) { return object->activeSelf(); }
    static GameObject& Padlock(BoosterItem& item) { return item.GetLockAnimator()->gameObject(); }
    // Null while the popup is not showing, which is how the tests tell that no purchase was
    // offered.
    MoreBoosterPopup* BuyPopup() { return frames->CheckShowingFrame<MoreBoosterPopup>(); }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine;
    GameManager* level = nullptr;
    BoosterManager* boosters = nullptr;
    FrameManager* frames = nullptr;
};

TEST_F(BoosterButtonTest, LocksFollowTheUnlockLevelAndTheIntroductionTutorial) {
    struct Case {
        BoosterType type;
        int32_t level;
        bool tutorialShown;
        bool locked;
        bool padlock;  // the animated padlock shows (when locked)
    };
    // Two rules are mixed here. AddSlot (3), Clean (8) and MagicBox (5) open at their level once
    // the tutorial was shown, and above it regardless. KnitPicker (3) and PaintBrush (12) need
    // both the level and the tutorial, however high the level is. Their padlock shows below the
    // unlock level and is off from that level on, even while they stay locked.
    const Case cases[] = {
        {BoosterType::AddSlot, 2, false, true, true},
        {BoosterType::AddSlot, 3, false, true, true},  // the unlock level waits for the tutorial
        {BoosterType::AddSlot, 3, true, false, true},
        {BoosterType::AddSlot, 4, false, false, true},  // later levels open without it
        {BoosterType::Clean, 7, true, true, true},
        {BoosterType::Clean, 8, false, true, true},
        {BoosterType::Clean, 9, false, false, true},
        {BoosterType::MagicBox, 4, true, true, true},
        {BoosterType::MagicBox, 5, true, false, true},
        {BoosterType::MagicBox, 6, false, false, true},
        {BoosterType::KnitPicker, 2, false, true, true},
        {BoosterType::KnitPicker, 3, false, true, false},
        {BoosterType::KnitPicker, 4, false, true, false},  // waits on every later level, no padlock
        {BoosterType::KnitPicker, 4, true, false, false},
        {BoosterType::PaintBrush, 11, true, true, true},
        {BoosterType::PaintBrush, 12, false, true, false},
        {BoosterType::PaintBrush, 40, false, true, false},
        {BoosterType::PaintBrush, 40, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " level " << c.level << " tutorial "
                                        << c.tutorialShown);
        // A new record for each case, because a tutorial marked as shown in one row would unlock
        // the same type in the next.
        GameData::Install(GameData::CreateGameData());
        Data().SetLevel(c.level);
        if (c.tutorialShown) Data().MarkBoosterTutShown(c.type);
        BoosterItem* item = MakeButton(c.type);
        item->Setup();
        EXPECT_EQ(item->IsUnlocked(), !c.locked);
        EXPECT_EQ(item->GetButtonState() == ButtonBoosterState::Lock, c.locked);
        EXPECT_EQ(Shown(item->objLock), c.locked);
        // This reads the padlock's own flag, not whether it can be seen, so it is true even in
        // unlocked cases where the lock object around it is off.
        EXPECT_EQ(Padlock(*item).activeSelf(), c.padlock);
        // A lock takes precedence over the stock: neither the count badge nor the plus may show
        // with it.
        if (c.locked) {
            EXPECT_FALSE(Shown(item->objNoti));
            EXPECT_FALSE(Shown(item->objPlus));
        }
        GameObject::DestroyImmediate(&item->gameObject());
    }
}

TEST_F(BoosterButtonTest, BadgesFollowTheStockThroughTheChangeEvent) {
    // Level 10 is above this booster's unlock level of 5, so it is open without its tutorial and
    // the stock alone decides the badge.
    Data().SetLevel(10);
    SetStock(BoosterType::MagicBox, 0);
    BoosterItem* item = MakeButton(BoosterType::MagicBox);
    item->Setup();
    EXPECT_EQ(item->GetButtonState(), ButtonBoosterState::Plus);
    EXPECT_TRUE(Shown(item->objPlus));
    EXPECT_FALSE(Shown(item->objNoti));

    SetStock(BoosterType::MagicBox, 12);  // raises the change: no Setup call needed
    EXPECT_EQ(item->GetButtonState(), ButtonBoosterState::Noti);
    EXPECT_TRUE(Shown(item->objNoti));
    EXPECT_FALSE(Shown(item->objPlus));
    EXPECT_FALSE(Shown(item->objLock));
    EXPECT_EQ(item->countText->text(), "12");

    // A disabled button hears nothing; enabled again, it follows once more.
    item->gameObject().SetActive(false);
    SetStock(BoosterType::MagicBox, 0);
    // The state still says Noti although the stock is now 0, because the event passed the disabled
    // button by.
    EXPECT_EQ(item->GetButtonState(), ButtonBoosterState::Noti);
    item->gameObject().SetActive(true);
    SetStock(BoosterType::MagicBox, 1);
    // The text goes from "12" straight to "1": the 0 in between was not heard, and the first
    // change after enabling brings the button up to date.
    EXPECT_EQ(item->countText->text(), "1");
    // A destroyed button leaves the event.
    GameObject::DestroyImmediate(&item->gameObject());
    // Nothing is expected of this call but that it returns: a listener left behind would be called
    // on a destroyed button.
    SetStock(BoosterType::MagicBox, 3);
}

TEST_F(BoosterButtonTest, TheIconRectangleIsTakenWhenTheButtonIsCreated) {
    BoosterItem* item = MakeButton(BoosterType::AddSlot);
    // Setup was not called, so the rectangle must have been taken during creation, and after the
    // icon was assigned.
    ASSERT_NE(item->IconRectTransform(), nullptr);
    EXPECT_EQ(item->IconRectTransform(), item->iconActive->rectTransform());
}

TEST_F(BoosterButtonTest, ALockedTapTellsTheUnlockLevelAndShakesThePadlock) {
    // One level below the hammer's unlock level of 3.
    Data().SetLevel(2);
    BoosterItem* hammer = MakeButton(BoosterType::AddSlot);
    hammer->Setup();
    hammer->buttonBooster->Press();  // through the button's own listener
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown().back(), TMPLocalizeUtils::GetLocalizedString("UNLOCK", "3"));
    // The comparison above would also pass if the localized text had no place for the number, so
    // the digit is looked for as well.
    EXPECT_NE(KitTooltipManager::Shown().back().find('3'), std::string::npos);
    EXPECT_TRUE(hammer->GetLockAnimator()->GetBool("shake"));

    // A button waiting for its tutorial past the unlock level ignores taps.
    KitTooltipManager::ResetForTests();
    // Level 4 is past the picker's unlock level of 3, but its tutorial was not shown, so it is
    // still locked. There is no level left to announce, hence no tooltip and no shake.
    Data().SetLevel(4);
    BoosterItem* picker = MakeButton(BoosterType::KnitPicker);
    picker->Setup();
    picker->OnClick();
    EXPECT_TRUE(KitTooltipManager::Shown().empty());
    EXPECT_FALSE(picker->GetLockAnimator()->GetBool("shake"));
}

TEST_F(BoosterButtonTest, ATapSpendsOneBeforeTheBoosterRunsOrOpensTheBuyPopup) {
    Data().SetLevel(10);
    BoosterItem* scissors = MakeButton(BoosterType::MagicBox);
    // The session counter serves as the sign that the booster ran. It is read afresh on each call
    // and compared with the value before the tap.
    auto uses = [] { return SessionPlayData::Current().BoosterMagicBox; };

    // Owned: one is spent and the booster runs.
    SetStock(BoosterType::MagicBox, 2);
    // Setup comes after the stock is set, so the button starts out in the owned state.
    scissors->Setup();
    int before = uses();
    scissors->OnClick();
    EXPECT_EQ(Data().GetCount(BoosterType::MagicBox), 1);
    EXPECT_EQ(uses() - before, 1);
    EXPECT_EQ(BuyPopup(), nullptr);
    EXPECT_EQ(scissors->countText->text(), "1");

    // Ignored: the level takes no input, or a booster runs.
    struct Ignored {
        const char* name;
        bool gameOver, tutorialLock, boosterLock;
    };
    // One blocking flag is set per round while one booster is owned, so a tap that got through
    // would show both in the stock and in the counter.
    for (const Ignored& c : {Ignored{"level over", true, false, false}, Ignored{"tutorial", false, true, false},
                             Ignored{"booster running", false, false, true}}) {
        SCOPED_TRACE(c.name);
        // All three flags are written in each round, which also clears the one set in the round
        // before.
        level->isGameOver = c.gameOver;
        level->isLockByTut = c.tutorialLock;
        boosters->isLockByUsingBooster = c.boosterLock;
        before = uses();
        scissors->OnClick();
        EXPECT_EQ(Data().GetCount(BoosterType::MagicBox), 1);
        EXPECT_EQ(uses(), before);
    }
    level->isGameOver = level->isLockByTut = boosters->isLockByUsingBooster = false;

    // None owned: the buy popup for the type, not used at once; nothing runs.
    SetStock(BoosterType::MagicBox, 0);
    // The button turned to the plus state through the change event alone; without that, the tap
    // would take the owned path.
    ASSERT_EQ(scissors->GetButtonState(), ButtonBoosterState::Plus);
    TempData::IsBoosterFlying = true;  // a bought booster still flies to its button
    before = uses();
    scissors->OnClick();
    // With the flag set, the tap must not open the popup even though the stock is 0. The same tap
    // opens it once the flag is cleared.
    EXPECT_EQ(BuyPopup(), nullptr);
    TempData::IsBoosterFlying = false;
    scissors->OnClick();
    ASSERT_NE(BuyPopup(), nullptr);
    EXPECT_EQ(BuyPopup()->CurrentBoosterType(), BoosterType::MagicBox);
    EXPECT_FALSE(BuyPopup()->useImmediately);
    EXPECT_EQ(uses(), before);
    // The popup is closed here because the checks below expect none to be showing.
    frames->TurnOffAllFrames();

    // A booster the manager refuses now is neither spent nor sold: the hammer without a waiting
    // area to add to shows only the manager's tooltip.
    BoosterItem* hammer = MakeButton(BoosterType::AddSlot);
    // Stock 2 shows that a refused booster is not spent, stock 0 that it is not offered for sale.
    // Both give the same single tooltip, so the refusal has to come before the stock is looked at.
    for (int32_t stock : {2, 0}) {
        SCOPED_TRACE(stock);
        SetStock(BoosterType::AddSlot, stock);
        KitTooltipManager::ResetForTests();
        hammer->OnClick();
        EXPECT_EQ(Data().GetCount(BoosterType::AddSlot), stock);
        EXPECT_EQ(BuyPopup(), nullptr);
        EXPECT_EQ(KitTooltipManager::Shown().size(), 1u);
    }
}

// ---------------------------------------------------------------- row layout

class BoosterRowTest : public BoosterButtonTest {
  protected:
    // The five buttons as a template places them (deliberately not in type order), remembered.
    void MakeRow() {
        // Sorted by x the row reads AddSlot, KnitPicker, Clean, PaintBrush, MagicBox, which
        // differs from the type order and so shows which of the two a layout follows. Each button
        // also gets its own y, from -150 to -154, and a scale of 1.1, so that a lost original
        // value stands out.
        const float xs[] = {-300, 40, 300, -120, 160};
        for (size_t i = 0; i < 5; ++i)
            items.push_back(MakeButton(kAll[i], {xs[i], -150.f - float(i)}, {1.1f, 1.1f, 1}));
        // This has to follow the placing and come before any layout, since what is remembered here
        // is the base for later positions and scales.
        BoosterButtonBar::RememberOriginalLayouts(items);
    }
    // Keys left out keep their defaults: hammer, broom and scissors_old are on, knit_picker and
    // paint_brush are off.
    void Switches(const std::string& json) { engine->Store()->SetString("booster_config", json); }
    static Vector2 At(BoosterItem* item) { return UiTemplate::RectOf(item->gameObject())->anchoredPosition(); }

    std::vector<BoosterItem*> items;
};

TEST_F(BoosterRowTest, VisibleButtonsSpreadOverTheRowInTemplateOrder) {
    MakeRow();
    struct Case {
        const char* name;
        const char* switches;
        std::vector<Layout> layouts;
        std::vector<BoosterType> order;  // the visible buttons, left to right
        std::vector<float> xs;
        float scale;  // of the template's 1.1
    };
    const auto defaults = BoosterButtonBar::CreateDefaultRowLayouts();
    // The middle of the row is at 0. Four buttons at spacing 210 start at -1.5 * 210 = -315. Five
    // without a layout get 880 / 4 = 220 and the scale 220 / 230, about 0.957. When two layouts
    // name the same count the first is used, so 150 gives -300 to 300 and the 999 entry has no
    // effect.
    const std::vector<Case> cases = {
        {"1: centred",
         R"({"hammer":false,"broom":false,"scissors_old":false,"knit_picker":true})",
         defaults,
         {BoosterType::KnitPicker},
         {0},
         1.f},
        {"3 mixed: the default three-button layout",
         R"({"broom":false,"knit_picker":true})",
         defaults,
         {BoosterType::AddSlot, BoosterType::KnitPicker, BoosterType::MagicBox},
         {-262.5f, 0, 262.5f},
         1.f},
        {"3 mixed without layouts: the computed spacing",
         R"({"broom":false,"paint_brush":true})",
         {},
         {BoosterType::AddSlot, BoosterType::PaintBrush, BoosterType::MagicBox},
         {-262.5f, 0, 262.5f},
         1.f},
        {"4: the default four-button layout",
         R"({"knit_picker":true})",
         defaults,
         {BoosterType::AddSlot, BoosterType::KnitPicker, BoosterType::Clean, BoosterType::MagicBox},
         {-315, -105, 105, 315},
         0.95f},
        {"5 without a matching layout: 880 over four gaps",
         R"({"knit_picker":true,"paint_brush":true})",
         defaults,
         {BoosterType::AddSlot, BoosterType::KnitPicker, BoosterType::Clean, BoosterType::PaintBrush,
          BoosterType::MagicBox},
         {-440, -220, 0, 220, 440},
         220.f / 230.f},
        {"5 with a layout of the template's",
         R"({"knit_picker":true,"paint_brush":true})",
         {Layout{5, 150, 0.5f}, Layout{5, 999, 9}},
         {BoosterType::AddSlot, BoosterType::KnitPicker, BoosterType::Clean, BoosterType::PaintBrush,
          BoosterType::MagicBox},
         {-300, -150, 0, 150, 300},
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Switches(c.switches);
        // The same buttons go through all the cases, already moved and scaled by the one before.
        // Order and scale must therefore come from the remembered layout; scaling the current
        // values would build up from case to case.
        BoosterButtonBar::ApplyVisibilityAndLayout(items, c.layouts);
        std::vector<BoosterItem*> visible;
        for (BoosterItem* item : items)
            if (item->gameObject().activeSelf()) visible.push_back(item);
        // Sorting by the resulting x turns the list into the order seen on screen, which is then
        // compared with the template's order.
        std::sort(visible.begin(), visible.end(), [](auto* a, auto* b) { return At(a).x < At(b).x; });
        ASSERT_EQ(visible.size(), c.order.size());
        for (size_t i = 0; i < visible.size(); ++i) {
            EXPECT_EQ(visible[i]->type, c.order[i]) << i;
            EXPECT_NEAR(At(visible[i]).x, c.xs[i], 1e-3) << i;
            // The template's own y and z scale stay; x and y scale by the row.
            const BoosterButtonBar::OriginalLayout* original = BoosterButtonBar::FindOriginal(*visible[i]);
            // The expected values start from the remembered layout. The row's factor applies to x
            // and z alike: with four buttons 1.1 becomes 1.045 and 1 becomes 0.95.
            ASSERT_NE(original, nullptr);
            EXPECT_FLOAT_EQ(At(visible[i]).y, original->Position.y);
            EXPECT_NEAR(visible[i]->transform().localScale().x, 1.1f * c.scale, 1e-5) << i;
            EXPECT_NEAR(visible[i]->transform().localScale().z, 1.f * c.scale, 1e-5) << i;
        }
    }
}

TEST_F(BoosterRowTest, TheThreeClassicButtonsKeepTheTemplatePlaces) {
    MakeRow();
    // First spread out by another row, then the defaults come back.
    Switches(R"({"knit_picker":true,"paint_brush":true})");
    // Five visible buttons move and shrink the row first, so the checks below show places being
    // restored and not merely left untouched.
    BoosterButtonBar::ApplyVisibilityAndLayout(items, {});
    Switches(R"({})");
    // A three-button layout is passed on purpose. It would put the outer buttons at -100 and 100
    // at half scale, but this particular trio goes back to its template places, -300, 40 and 300.
    // Another set of three does use such a layout.
    BoosterButtonBar::ApplyVisibilityAndLayout(items, {Layout{3, 100, 0.5f}});
    for (BoosterItem* item : items) {
        SCOPED_TRACE(int(item->type));
        const bool classic = item->type == BoosterType::AddSlot || item->type == BoosterType::Clean ||
                             item->type == BoosterType::MagicBox;
        EXPECT_EQ(item->gameObject().activeSelf(), classic);
        if (!classic) continue;
        const auto* original = BoosterButtonBar::FindOriginal(*item);
        // Exact equality is expected because the remembered values are put back as they are, with
        // no arithmetic in between.
        EXPECT_EQ(At(item), original->Position);
        EXPECT_EQ(item->transform().localScale(), original->Scale);
    }
}

TEST_F(BoosterRowTest, ButtonsWithoutATemplateLayoutAreLeftAlone) {
    MakeRow();
    // It shares its type with a remembered button, so a lookup by type instead of by button would
    // wrongly find a layout for it.
    BoosterItem* stray = MakeButton(BoosterType::KnitPicker, {777, 5});
    std::vector<BoosterItem*> withStray = items;
    withStray.push_back(stray);
    // A null entry in the list must be skipped.
    withStray.push_back(nullptr);
    Switches(R"({"hammer":false,"broom":false,"scissors_old":false})");  // every remembered one hidden
    BoosterButtonBar::ApplyVisibilityAndLayout(withStray, BoosterButtonBar::CreateDefaultRowLayouts());
    // The switch for its type is off, yet the stray stays visible: without a remembered layout
    // neither visibility nor place is touched.
    EXPECT_TRUE(stray->gameObject().activeSelf());
    EXPECT_EQ(At(stray), (Vector2{777, 5}));
    for (BoosterItem* item : items) EXPECT_FALSE(item->gameObject().activeSelf()) << int(item->type);

    // Remembering again forgets the earlier buttons.
    BoosterButtonBar::RememberOriginalLayouts({stray});
    // The new list replaces the old one; adding to it would give six entries.
    EXPECT_EQ(BoosterButtonBar::Originals().size(), 1u);
    EXPECT_EQ(BoosterButtonBar::FindOriginal(*items[0]), nullptr);
}

TEST(BoosterRowFormulaTest, SpacingScaleAndPlaces) {
    struct Case {
        int32_t count;
        float spacing, scale;
    };
    // Spacing is 880 divided by the number of gaps, capped at 262.5. Four buttons would get 880 /
    // 3 = 293.3 and are capped, five get 220, nine get 110. Counts 0 and 1 have no gap to divide
    // by and take the cap. Scale is spacing / 230, at most 1, so 262.5 gives 1 and 110 gives about
    // 0.478.
    for (const Case& c : {Case{0, 262.5f, 1}, Case{1, 262.5f, 1}, Case{2, 262.5f, 1}, Case{4, 262.5f, 1},
                          Case{5, 220, 220.f / 230.f}, Case{9, 110, 110.f / 230.f}}) {
        SCOPED_TRACE(c.count);
        EXPECT_FLOAT_EQ(BoosterButtonBar::ComputeSpacing(c.count), c.spacing);
        EXPECT_FLOAT_EQ(BoosterButtonBar::ComputeScale(BoosterButtonBar::ComputeSpacing(c.count)), c.scale);
        // Without layouts to choose from, the row falls back to the computed spacing and scale.
        const Layout resolved = BoosterButtonBar::ResolveRow(c.count, {});
        EXPECT_FLOAT_EQ(resolved.spacing, c.spacing);
        EXPECT_FLOAT_EQ(resolved.scale, c.scale);
    }
    // The first layout of the count wins.
    const Layout chosen = BoosterButtonBar::ResolveRow(4, {Layout{3, 1, 1}, Layout{4, 200, 0.9f}, Layout{4, 5, 5}});
    // The entry for three is passed over, and the second entry for four is not reached.
    EXPECT_FLOAT_EQ(chosen.spacing, 200);
    EXPECT_FLOAT_EQ(chosen.scale, 0.9f);
    // Even counts sit on half steps around 0.
    EXPECT_FLOAT_EQ(BoosterButtonBar::ComputeX(0, 2, 100), -50);
    EXPECT_FLOAT_EQ(BoosterButtonBar::ComputeX(1, 2, 100), 50);
    EXPECT_FLOAT_EQ(BoosterButtonBar::ComputeX(2, 5, 100), 0);
    const auto defaults = BoosterButtonBar::CreateDefaultRowLayouts();
    ASSERT_EQ(defaults.size(), 2u);
    EXPECT_EQ(defaults[0].count, 3);
    EXPECT_FLOAT_EQ(defaults[0].spacing, 262.5f);
    EXPECT_FLOAT_EQ(defaults[0].scale, 1);
    EXPECT_EQ(defaults[1].count, 4);
    // The four-button default is tighter than the formula, which would give 262.5 at full scale:
    // the row spans 3 * 210 = 630 instead of 787.5.
    EXPECT_FLOAT_EQ(defaults[1].spacing, 210);
    EXPECT_FLOAT_EQ(defaults[1].scale, 0.95f);
}

}  // namespace
