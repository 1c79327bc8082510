// The leaderboard row: what the shipped row carries, how a rank, an entry, the moving look, the
// lift and the finish effect show on it, and what a chest tap shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "events/nightmare/DizivUdedaruveRewards.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLeaderboardView.h"
#include "events/nightmare/ui/NightmareLeaderboardRow.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using platform::GameObject;

// Builds one row from its template under a bare canvas, calls its public methods and reads the
// results off its child objects: which are active, and which texts, sprites and scale they carry.
// Most tests reuse that row for several entries or ranks in turn, so they also check that each
// call undoes what the one before it showed. The engine member supplies the resources and moves
// time on for the finish effect. The template registry and the time scale belong to the whole
// process, so SetUp notes whether the template was there and TearDown puts both back.
class NightmareLeaderboardRowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Asked before the row is built, since building it can register the template; afterwards
        // the answer would say nothing about the state to restore.
        hadTemplate = platform::Templates::Has(NightmareLeaderboardRow::TemplateName);
        parent = UiTemplate::Child(*GameObject::CreateWith<platform::RectTransform>("Canvas"), "List");
        row = NightmareLeaderboardRow::BuildTemplateRow(*parent, "Row");
        ASSERT_NE(row, nullptr);
    }
    void TearDown() override {
        // Done here rather than at the end of the test that stops time, so that it also happens
        // when a check there ends the test early.
        platform::Time::SetTimeScale(1.f);
        if (!hadTemplate) platform::Templates::Unregister(NightmareLeaderboardRow::TemplateName);
    }

    // Tokens follow from the rank, so a test can tell the two texts apart: rank 5 gives 207
    // tokens. The player's id is "me", and others get "u" and their rank.
    static DizivUdedaruveLeaderboardEntry Entry(int32_t rank, std::string name, bool player = false) {
        DizivUdedaruveLeaderboardEntry entry;
        entry.Rank = rank;
        entry.Name = std::move(name);
        entry.Tokens = 40 * rank + 7;
        entry.IsPlayer = player;
        entry.UserId = player ? "me" : "u" + std::to_string(rank);
        return entry;
    }
    // Looks at the object's own flag and not at its parents. A missing part counts as not shown,
    // so a negative check alone does not prove that the part exists; the first test covers that.
    static bool Shown(const platform::Component* component) {
        return component && component->gameObject().activeSelf();
    }
    static bool Shown(const GameObject* object) { return object && object->activeSelf(); }

    platform::Engine engine;  // the shipped resources: profile catalogue and reward tiers
    GameObject* parent = nullptr;
    NightmareLeaderboardRow* row = nullptr;
    bool hadTemplate = false;
};

TEST_F(NightmareLeaderboardRowTest, TheShippedRowCarriesEveryPartAndACopyIsWiredToItsOwn) {
    // Objects that are not components go in through their transforms, so that one list can hold
    // all the parts and the copy can be checked with the same code.
    const auto parts = [](NightmareLeaderboardRow* r) {
        return std::vector<const platform::Component*>{
            r->txtRank.Get(),     r->imgRankTop.Get(),  r->imgAvatar.Get(),    r->imgFrame.Get(),
            r->txtName.Get(),     r->txtTokens.Get(),   r->txtNameYou.Get(),   r->txtRankYou.Get(),
            r->txtTokensYou.Get(), r->btnChest.Get(),   r->imgChest.Get(),
            &r->frameToken->transform(), &r->frameTokenYou->transform(), &r->objPlayerHighlight->transform(),
            &r->objRankUpFx->transform(), &r->objRankFinishFx->transform()};
    };
    EXPECT_EQ(row->gameObject().name(), "Row");
    for (const platform::Component* part : parts(row)) {
        ASSERT_NE(part, nullptr);
        EXPECT_TRUE(part->transform().IsChildOf(&row->transform())) << part->gameObject().name();
    }
    for (const std::string& medal : row->topRankSprites) EXPECT_FALSE(medal.empty());
    // One chest for each reward tier, 0 to 6; the rank test indexes this array with the tier.
    ASSERT_EQ(row->chestSprites.size(), 7u);
    for (const std::string& chest : row->chestSprites) EXPECT_FALSE(chest.empty());
    EXPECT_FALSE(row->sprHighlightMoving.empty());
    ASSERT_NE(row->objPlayerHighlight->GetComponent<platform::Image>(), nullptr) << "the moving look swaps it";
    EXPECT_FALSE(Shown(row->objPlayerHighlight.Get()));
    EXPECT_FALSE(Shown(row->objRankUpFx.Get()));
    EXPECT_FALSE(Shown(row->objRankFinishFx.Get()));

    // Copying has to redirect the references from the original's children to the copy's own, or
    // both rows would write to the same texts.
    NightmareLeaderboardRow* copy = platform::Instantiate(row, &parent->transform());
    ASSERT_NE(copy, nullptr);
    for (const platform::Component* part : parts(copy))
        EXPECT_TRUE(part && part->transform().IsChildOf(&copy->transform())) << "a copy drives its own children";
    copy->Bind(Entry(7, "Copy"));
    // Bound after the copy on purpose: with shared children this call would overwrite the copy's
    // name and rank, and the two checks below would read "Original" and "2".
    row->Bind(Entry(2, "Original"));
    EXPECT_EQ(copy->txtName->text(), "Copy");
    EXPECT_EQ(copy->txtRank->text(), "7");

    // Built inside a popup's own template, as the boards and the win popup do: each popup
    // instance gets a row it can copy.
    const char* board = "NightmareLeaderboardRowTest.Board";
    UiTemplate::RegisterOnce(board, [](GameObject& root) {
        // Switched off inside the template, so it serves as a pattern to copy and does not show as
        // a row itself.
        NightmareLeaderboardRow::BuildTemplateRow(root, "RowTemplate")->gameObject().SetActive(false);
    });
    GameObject* popup = platform::Templates::Build(board);
    // Unregistered as soon as the one instance exists and before the checks that can end the test,
    // so the name does not stay behind.
    platform::Templates::Unregister(board);
    ASSERT_NE(popup, nullptr);
    // The argument includes inactive objects; the pattern row is inactive and would not be found
    // otherwise.
    auto* inner = popup->GetComponentInChildren<NightmareLeaderboardRow>(true);
    ASSERT_NE(inner, nullptr);
    NightmareLeaderboardRow* made = platform::Instantiate(inner, &popup->transform());
    ASSERT_NE(made, nullptr);
    // Two copies lie between the template and this row, popup first and row second, and the
    // references must have followed both.
    EXPECT_TRUE(made->txtName->transform().IsChildOf(&made->transform()));
}

TEST_F(NightmareLeaderboardRowTest, ARankShowsItsMedalOrNumberAndAChestOutsideElevenToFifty) {
    // The ranks sit on both sides of each change: 0 and 1, 3 and 4, 10 and 11, 50 and 51. A rank
    // below 1 shows dashes and no chest.
    struct Case {
        int32_t rank;
        bool medal;
        std::string text;
        bool chest;
    } cases[] = {
        {-2, false, "--", false}, {0, false, "--", false}, {1, true, "1", true},    {2, true, "2", true},
        {3, true, "3", true},     {4, false, "4", true},   {10, false, "10", true}, {11, false, "11", false},
        {50, false, "50", false}, {51, false, "51", true}, {900, false, "900", true},
    };
    // One row takes all the ranks in order, so 4 also checks that the medal of 3 goes away, and 51
    // that the chest hidden at 11 comes back.
    for (const Case& c : cases) {
        row->SetRank(c.rank);
        EXPECT_EQ(row->Rank(), c.rank);
        EXPECT_EQ(Shown(row->imgRankTop.Get()), c.medal) << c.rank;
        if (c.medal) {
            EXPECT_EQ(row->imgRankTop->sprite(), row->topRankSprites[c.rank - 1]) << c.rank;
        }
        EXPECT_EQ(Shown(row->txtRank.Get()), !c.medal) << c.rank;
        // The row was never bound to the player, so the player's rank text has to stay hidden at
        // every rank.
        EXPECT_FALSE(Shown(row->txtRankYou.Get())) << c.rank;
        // The text is written even while a medal hides it, so medal ranks are compared as well.
        EXPECT_EQ(row->txtRank->text(), c.text) << c.rank;
        EXPECT_EQ(Shown(row->btnChest.Get()), c.chest) << c.rank;
        // Also checked for 11 to 50, where the chest is hidden: its sprite still follows the tier.
        // Ranks below 1 are left out.
        if (c.rank >= 1) {
            EXPECT_EQ(row->imgChest->sprite(), row->chestSprites[DizivUdedaruveRewards::GetRankTier(c.rank)])
                << c.rank;
        }
    }
    // The shipped tiers give the top three a chest of their own, and ranks past the tiers the last.
    row->SetRank(2);
    EXPECT_EQ(row->imgChest->sprite(), row->chestSprites[1]);
    row->SetRank(51);
    EXPECT_EQ(row->imgChest->sprite(), row->chestSprites[6]);

    // A medal slot left empty, or an array too short, shows the number instead.
    row->topRankSprites[1].clear();
    row->SetRank(2);
    EXPECT_FALSE(Shown(row->imgRankTop.Get()));
    EXPECT_TRUE(Shown(row->txtRank.Get()));
    // Leaves the medal of rank 1 alone, so rank 3 would need index 2 of an array of one; the row
    // has to check the length before it reads.
    row->topRankSprites.resize(1);
    row->SetRank(3);
    EXPECT_FALSE(Shown(row->imgRankTop.Get()));
    EXPECT_EQ(row->txtRank->text(), "3");
    row->SetRank(1);
    EXPECT_TRUE(Shown(row->imgRankTop.Get()));
}

TEST_F(NightmareLeaderboardRowTest, OnlyThePlayersRowUsesThePlayerVariants) {
    // Rank 5 earns no medal, so the rank text is visible and its two variants can be told apart.
    row->Bind(Entry(5, "Rival"));
    EXPECT_FALSE(row->IsPlayer());
    EXPECT_EQ(row->UserId(), "u5");
    EXPECT_FALSE(Shown(row->objPlayerHighlight.Get()));
    EXPECT_TRUE(Shown(row->txtName.Get()) && Shown(row->txtTokens.Get()) && Shown(row->txtRank.Get()) &&
                Shown(row->frameToken.Get()));
    EXPECT_FALSE(Shown(row->txtNameYou.Get()) || Shown(row->txtTokensYou.Get()) || Shown(row->txtRankYou.Get()) ||
                 Shown(row->frameTokenYou.Get()));

    row->Bind(Entry(5, "Me", true));
    EXPECT_TRUE(row->IsPlayer());
    EXPECT_TRUE(Shown(row->objPlayerHighlight.Get()));
    EXPECT_TRUE(Shown(row->txtNameYou.Get()) && Shown(row->txtTokensYou.Get()) && Shown(row->txtRankYou.Get()) &&
                Shown(row->frameTokenYou.Get()));
    EXPECT_FALSE(Shown(row->txtName.Get()) || Shown(row->txtTokens.Get()) || Shown(row->txtRank.Get()) ||
                 Shown(row->frameToken.Get()));
    // Both texts of a pair carry the value, whichever shows.
    EXPECT_EQ(row->txtNameYou->text(), "Me");
    EXPECT_EQ(row->txtName->text(), "Me");
    EXPECT_EQ(row->txtTokensYou->text(), "207");
    EXPECT_EQ(row->txtRankYou->text(), "5");
    // Changes the rank without a new Bind, so the row still counts as the player's; the medal has
    // to win over the player's rank text as well as the plain one.
    row->SetRank(1);
    EXPECT_FALSE(Shown(row->txtRankYou.Get())) << "a medal replaces either rank text";
    EXPECT_TRUE(Shown(row->imgRankTop.Get()));

    // Reused for someone else, the row drops the player's look.
    row->Bind(Entry(6, "Next"));
    EXPECT_FALSE(Shown(row->objPlayerHighlight.Get()) || Shown(row->txtNameYou.Get()) ||
                 Shown(row->txtRankYou.Get()));
    EXPECT_TRUE(Shown(row->txtRank.Get()));

    // A template without the variants shows the plain texts on the player's row.
    row->txtNameYou = nullptr;
    row->txtRankYou = nullptr;
    row->txtTokensYou = nullptr;
    row->frameTokenYou = nullptr;
    row->Bind(Entry(8, "Me", true));
    EXPECT_TRUE(Shown(row->txtName.Get()) && Shown(row->txtTokens.Get()) && Shown(row->txtRank.Get()) &&
                Shown(row->frameToken.Get()));
    EXPECT_TRUE(Shown(row->objPlayerHighlight.Get()));
}

TEST_F(NightmareLeaderboardRowTest, NamesShowLiterallyAndPicturesComeOnlyFromTheCatalogue) {
    auto entry = Entry(9, "<color=red>Bob</color>");
    // The entry carries catalogue keys, and the row turns them into sprite names: "Bear" becomes
    // "profile_avatar_bear".
    entry.Avatar = "Bear";
    entry.Frame = "Blue";
    row->Bind(entry);
    EXPECT_FALSE(row->txtName->richText()) << "a service name is never markup";
    EXPECT_FALSE(row->txtNameYou->richText());
    // Compared with the formatter's result and not with the raw name, as long names are shortened,
    // and this one has 22 characters with its tags.
    EXPECT_EQ(row->txtName->text(), DizivUdedaruveLeaderboardView::FormatDisplayName(entry.Name));
    // With markup read, the parsed text would lose its tags and differ from the text that was set.
    EXPECT_EQ(row->txtName->parsedText(), row->txtName->text());
    EXPECT_EQ(row->imgAvatar->sprite(), "profile_avatar_bear");
    EXPECT_TRUE(row->imgAvatar->enabled());
    EXPECT_EQ(row->imgFrame->sprite(), "profile_frame_blue");
    EXPECT_TRUE(row->imgFrame->enabled());

    entry.Name = "Bartholomew the Bold";
    entry.Avatar = "profile_avatar_bear";  // a picture's name is not an avatar's
    entry.Frame = "";
    // The same row is bound again, so the pictures of the first entry have to go: an unknown or
    // empty key clears the sprite and switches the image off.
    row->Bind(entry);
    // The 20 characters are cut to the first 12, the space included, and three dots follow.
    EXPECT_EQ(row->txtName->text(), "Bartholomew ...");
    EXPECT_EQ(row->imgAvatar->sprite(), "");
    EXPECT_FALSE(row->imgAvatar->enabled());
    EXPECT_EQ(row->imgFrame->sprite(), "");
    EXPECT_FALSE(row->imgFrame->enabled());
}

TEST_F(NightmareLeaderboardRowTest, TheMovingLookSwapsTheHighlightAndGivesItsOwnLookBack) {
    auto* highlight = row->objPlayerHighlight->GetComponent<platform::Image>();
    auto& rect = static_cast<platform::RectTransform&>(highlight->transform());
    // Unusual values, set before the first Bind because that is when the highlight's look is
    // recorded; defaults would not show whether the look was really given back.
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetAnchoredPosition({3, -4});
    rect.SetSizeDelta({8, 8});
    row->Bind(Entry(12, "Me", true));  // the highlight's own look is taken on first use
    const std::string own = highlight->sprite();
    // A sprite of the test's own: the catalogue is process-wide.
    row->sprHighlightMoving = "NightmareLeaderboardRowTest.Moving";
    platform::SpriteCatalog::Register(row->sprHighlightMoving, {640, 120});

    row->SetRankMoving(true, true);
    EXPECT_EQ(highlight->sprite(), row->sprHighlightMoving);
    // With both anchors on the centre point, the size delta is the size itself. On the stretched
    // anchors set above, 640 by 120 would be added to the parent's size.
    EXPECT_EQ(rect.anchorMin(), platform::Vector2(0.5f, 0.5f));
    EXPECT_EQ(rect.anchorMax(), platform::Vector2(0.5f, 0.5f));
    EXPECT_EQ(rect.anchoredPosition(), platform::Vector2(0, 0));
    EXPECT_EQ(rect.sizeDelta(), platform::Vector2(640, 120)) << "the moving picture's own size";
    EXPECT_TRUE(Shown(row->objRankUpFx.Get()));
    row->SetRankMoving(true, false);
    EXPECT_FALSE(Shown(row->objRankUpFx.Get())) << "the climb effect only while moving up";

    // Half a lift towards 1.1 gives 1 + 0.5 * 0.1 = 1.05. The full lift that follows must give
    // 1.1; scaling the current 1.05 again would give 1.155.
    row->SetLift(0.5f, 1.1f);
    EXPECT_NEAR(row->transform().localScale().x, 1.05f, 1e-5f);
    row->SetLift(1.f, 1.1f);
    EXPECT_NEAR(row->transform().localScale().y, 1.1f, 1e-5f) << "lifts scale the recorded scale, not the last";
    EXPECT_TRUE(row->IsLifted());

    // Ending the move also ends the lift, with no SetLift(0) before it, and restores the highlight
    // even though the second argument still says up.
    row->SetRankMoving(false, true);
    EXPECT_FALSE(row->IsLifted());
    EXPECT_EQ(row->transform().localScale(), platform::Vector3(1, 1, 1));
    EXPECT_EQ(highlight->sprite(), own);
    EXPECT_EQ(rect.anchorMin(), platform::Vector2(0, 0));
    EXPECT_EQ(rect.anchorMax(), platform::Vector2(1, 1));
    EXPECT_EQ(rect.anchoredPosition(), platform::Vector2(3, -4));
    EXPECT_EQ(rect.sizeDelta(), platform::Vector2(8, 8));
}

TEST_F(NightmareLeaderboardRowTest, TheFinishEffectLastsItsLongestParticleInRealTime) {
    GameObject* fx = UiTemplate::Child(*parent, "Finish");
    auto* sparks = fx->AddComponent<platform::ParticleSystem>();
    // A range counts with its upper end: 0.5 s delay, 1 s duration and 0.5 s lifetime make 2 s for
    // this system.
    sparks->main().startDelay = platform::MinMaxCurve(0.2f, 0.5f);
    sparks->main().duration = 1.f;
    sparks->main().startLifetime = 0.5f;
    GameObject* late = UiTemplate::Child(*fx, "Late");
    auto* trail = late->AddComponent<platform::ParticleSystem>();
    trail->main().startDelay = 0.f;
    trail->main().duration = 2.5f;
    // The longest life is 0.3 s, so this child needs 0 + 2.5 + 0.3 = 2.8 s and sets the length of
    // the whole effect. Taking the lower end would give 2.6 s, which the check after 2.7 s would
    // catch.
    trail->main().startLifetime = platform::MinMaxCurve(0.1f, 0.3f);
    late->SetActive(false);  // counted although inactive: 2.8 s
    GameObject* rise = UiTemplate::Child(*parent, "Rise");
    // Attaching moves the effect under the row and switches it off, so it has to be played to be
    // seen.
    row->AttachRankFx(rise, fx);
    EXPECT_EQ(row->objRankFinishFx.Get(), fx);
    EXPECT_EQ(row->objRankUpFx.Get(), rise);
    EXPECT_EQ(fx->transform().parent(), &row->transform());
    EXPECT_FALSE(fx->activeSelf());
    row->AttachRankFx(nullptr, nullptr);
    EXPECT_EQ(row->objRankFinishFx.Get(), fx) << "a missing effect keeps the current one";

    // At time scale 0 a timer on game time would not advance, and the effect would stay on.
    platform::Time::SetTimeScale(0.f);  // the effect runs on real time
    row->PlayRankFinishFx();
    EXPECT_TRUE(fx->activeSelf());
    engine.Tick(1.5);
    // Played again after 1.5 s, the effect has to last until 4.3 s from the first start. It is
    // still on at 4.2 s, where the first run alone would have ended at 2.8 s, and off at 4.4 s.
    row->PlayRankFinishFx();  // starts its length again
    engine.Tick(2.7);
    EXPECT_TRUE(fx->activeSelf());
    engine.Tick(0.2);
    EXPECT_FALSE(fx->activeSelf());

    // Without particles inside, two seconds; binding stops it at once.
    GameObject* plain = UiTemplate::Child(*parent, "Plain");
    // Replaces the finish effect alone; the null leaves the rising one in place.
    row->AttachRankFx(nullptr, plain);
    row->PlayRankFinishFx();
    engine.Tick(1.9);
    EXPECT_TRUE(plain->activeSelf());
    engine.Tick(0.2);
    EXPECT_FALSE(plain->activeSelf());
    row->PlayRankFinishFx();
    // No time passes between this call and the check, so Bind itself has to switch the effect off
    // and not leave that to the timer. A reused row would otherwise show the last entry's effect.
    row->Bind(Entry(3, "Next"));
    EXPECT_FALSE(plain->activeSelf());
}

TEST_F(NightmareLeaderboardRowTest, AChestTapShowsThatRanksRewardsAtTheChest) {
    TooltipContainer* tooltip = TooltipContainer::GetOrCreate();
    ASSERT_NE(tooltip, nullptr);
    // The inner button is pressed as a tap would press it, so the test also covers the wiring from
    // the button to the row.
    platform::Button* chest = row->btnChest->UiButton();
    ASSERT_NE(chest, nullptr);

    // Rank 0 hides the chest. Press then checks the hidden button, and the direct call checks the
    // row's own test of the rank.
    row->SetRank(0);
    chest->Press();
    row->OnChestClicked();  // the hidden chest takes no press: the guard itself
    EXPECT_FALSE(tooltip->Showing()) << "no rewards below rank 1";

    row->SetRank(1);
    chest->Press();
    EXPECT_TRUE(tooltip->Showing());
    // The tooltip is tied to the chest picture and not to the button or the row.
    EXPECT_EQ(tooltip->Source(), &row->imgChest->gameObject());
    size_t cells = 0;
    // Cells that are empty or inactive do not count, so the number is that of the rewards really
    // on show.
    for (const auto& line : tooltip->Rows())
        for (const auto& item : line.objects) cells += item && item->gameObject().activeSelf() ? 1 : 0;
    // Merged first, because the tooltip is expected to show one cell for each merged reward, not
    // one for each entry of the raw list.
    EXPECT_EQ(cells, DizivUdedaruveRewards::Merge(DizivUdedaruveRewards::GetRankRewards(1)).size());
    tooltip->Hide();
}

}  // namespace
