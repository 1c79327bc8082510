/*
 * Drives the tooltip box through simulated input and frames, and checks where it lands, how it
 * arranges rewards in rows and when it opens or closes. The fixture wires the features, fixes the
 * screen size and creates one container; the tests set content directly or through a reward cell
 * and read the result back from the container. The container's static state, the input state and
 * the feature registries outlive a test, so they are undone after each one. Where a test opens the
 * tooltip repeatedly, it normally hides it and lets 0.2 s pass first, because the same pivot
 * cannot reopen it straight after a close.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/RuzIRE.h"
#include "boot/wiring/Wiring.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/rewards/RewardPreview.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shop/offers/chain_offer/ChainOfferItem.h"
#include "ui_kit/widgets/ChestTooltipPlacements.h"
#include "ui_kit/widgets/EventTokenIcon.h"
#include "ui_kit/widgets/RewardSprites.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipContainer.h"
#include "ui_kit/widgets/TooltipItemUtils.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace {

using platform::GameObject;
using platform::Input;
using platform::RectTransform;
using platform::Vector2;
using Type = Reward::Type;

// The expected positions are worked out from this size. With the origin in the middle of the
// canvas, x runs from -540 to 540 and y from -960 to 960.
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

class TooltipContainerTest : public ::testing::Test {
  protected:
    // Runs after the engine member has been built, so objects can be created here. The screen size
    // is set before the container exists, and one frame passes before a test gives it content.
    void SetUp() override {
        // The features' reward pictures come through the boot's wiring.
        wiring::Cores();
        platform::Screen::SetSize(kWidth, kHeight);
        tooltip = TooltipContainer::Create();
        engine.Tick();
    }
    void TearDown() override {
        wiring::UnwireCores();
        // CurrentText and CurrentAnchor are static, so without this reset the next test could
        // start with the text and pivot of this one.
        TooltipContainer::ResetForTests();
        Input::Reset();
        // One test compares the complete list of sent events, so events from an earlier test must
        // not remain in it.
        RuzIRE::ClearSentEvents();
    }

    // A pressable graphic at a screen point of the container's overlay canvas.
    GameObject* Pivot(const char* name, float x, float y) {
        // The pivot is 100 by 100, so presses aimed at its centre land on it. The position is in
        // screen pixels: (540, 800) is horizontally centred and 160 below the middle, which is (0,
        // -160) in anchored coordinates.
        GameObject* object = GameObject::CreateWith<RectTransform>(name, &tooltip->transform());
        object->GetComponent<RectTransform>()->SetSizeDelta({100, 100});
        object->AddComponent<platform::Image>();
        object->transform().SetPosition({x, y, 0});
        return object;
    }
    // The cells each active row shows, top row first.
    std::vector<size_t> RowCounts() const {
        std::vector<size_t> counts;
        for (const auto& row : tooltip->Rows()) {
            // Rows are kept and reused between openings, so a row left over from a larger grid may
            // still be in the list. Only active ones count as part of the current layout.
            if (!row.layout || !row.layout->gameObject().activeSelf()) continue;
            size_t shown = 0;
            for (const auto& cell : row.objects)
                if (cell && cell->gameObject().activeSelf()) ++shown;
            counts.push_back(shown);
        }
        return counts;
    }
    // Flattens the grid into one list, top row first and in cell order within a row, so a test can
    // compare it index by index with the expected display order. It filters rows and cells just as
    // RowCounts does, so the sum of those counts equals this list's size.
    std::vector<const ResourcesItem*> ShownCells() const {
        std::vector<const ResourcesItem*> cells;
        for (const auto& row : tooltip->Rows())
            if (row.layout && row.layout->gameObject().activeSelf())
                for (const auto& cell : row.objects)
                    if (cell && cell->gameObject().activeSelf()) cells.push_back(cell.Get());
        return cells;
    }
    // The tick between down and up is what lets the container see the press. The button is
    // released without another tick, so a test can call SetContent next as the click that follows
    // the press in the same moment.
    void Press(Vector2 at) {
        Input::MouseDown(0, at);
        engine.Tick();
        Input::MouseUp(0);
    }

    // Members are destroyed in reverse order, so the capture, declared before the engine, also
    // outlives it. The tooltip pointer does not own the container; the fixture never deletes it.
    platform::ScopedLogCapture log;
    platform::Engine engine;
    TooltipContainer* tooltip = nullptr;
};

// Identical rewards make sorting irrelevant, so tests that use them check only how a count is
// split into rows.
std::vector<Reward> Coins(int count) {
    return std::vector<Reward>(static_cast<size_t>(count), Reward(Type::Coins, 10));
}

// The box sits above the pivot unless that would come within max(200, 20 % of the screen height)
// of the top or the call forces it below; it is pushed back into the canvas by its overhang, and
// the arrow points at the pivot from the box's near edge.
TEST_F(TooltipContainerTest, PlacementFlipsNearTheTopAndClampsIntoTheCanvas) {
    struct Case {
        const char* name;
        float x, y;
        bool grid;  // the reward grid (can be forced below) instead of a text
        // upsideDown is the argument handed to the grid call, and above is the expected outcome.
        // The text call takes no such argument, so the flag has no effect in rows where grid is
        // false.
        bool upsideDown;
        bool above;
    };
    // The flip padding is max(200, 0.2 * 1920) = 384, which puts the limit at y = 1920 - 384 =
    // 1536. The pivot at 1600 is past it and gets the box below; the one at 1535 is one pixel
    // short and keeps it above.
    const std::vector<Case> cases{
        {"centre", 540, 800, false, false, true},
        {"near the right edge", 1060, 800, false, false, true},
        {"near the left edge", 5, 800, false, false, true},
        {"within the flip padding of the top", 540, 1600, false, false, false},
        {"just below the flip padding", 540, 1535, false, false, true},
        {"forced below", 540, 800, true, true, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tooltip->Hide();
        engine.RunSeconds(0.2);
        // Each case gets a new pivot with its own name, so the rule against reopening on the same
        // pivot cannot affect the next case.
        GameObject* pivot = Pivot(("pivot" + std::to_string(index++)).c_str(), c.x, c.y);
        if (c.grid)
            tooltip->SetContent(Coins(2), pivot, c.upsideDown);
        else
            tooltip->SetContent("Tap to collect the whole chest", pivot);
        ASSERT_TRUE(tooltip->Showing());
        EXPECT_FLOAT_EQ(tooltip->CurrentPaddingYFlip(), 384.f);
        EXPECT_EQ(tooltip->PlacedAbove(), c.above);
        RectTransform* box = tooltip->BoxRect();
        const Vector2 size = box->sizeDelta();
        // The minimum height differs by content: 230 for a reward grid and 200 for a text. The
        // real size is read back because the expected position below depends on it.
        EXPECT_GE(size.y, c.grid ? 230.f : 200.f);
        const float half = size.x / 2;
        // The canvas is the screen, centred: the pivot's anchored x is x − 540.
        float expectedX = c.x - kWidth / 2.f;
        // For a box 400 wide, the pivot at x = 1060 has the anchored x 520; 520 + 200 passes 540,
        // so the box centre moves to 340. At x = 5 the anchored x is -535 and the centre moves to
        // -340 in the same way.
        if (expectedX + half > kWidth / 2.f) expectedX = kWidth / 2.f - half;
        if (expectedX - half < -kWidth / 2.f) expectedX = -kWidth / 2.f + half;
        // The box centre lies half its height plus a gap from the pivot, 50 above or 60 below.
        // With a pivot at y = 800 (anchored -160), a box 200 high goes to -160 + 100 + 50 = -10
        // above, and one 230 high to -160 - 115 - 60 = -335 below.
        const float expectedY = c.y - kHeight / 2.f + (c.above ? size.y / 2 + 50 : -(size.y / 2 + 60));
        EXPECT_NEAR(box->anchoredPosition().x, expectedX, 0.01f);
        EXPECT_NEAR(box->anchoredPosition().y, expectedY, 0.01f);
        RectTransform* arrow = tooltip->arrow.Get();
        // The arrow hangs on the box's bottom edge (0) when the box is above the pivot and on its
        // top edge (1) when it is below. The negative y scale turns the same picture over for the
        // second case.
        EXPECT_EQ(arrow->anchorMin(), (Vector2{0.5f, c.above ? 0.f : 1.f}));
        EXPECT_FLOAT_EQ(arrow->anchoredPosition().y, c.above ? 34.f : -18.f);
        EXPECT_FLOAT_EQ(arrow->transform().localScale().y, c.above ? 1.f : -1.f);
        // The arrow's x is measured from the box centre, so it makes up for the clamping: a box
        // 400 wide pushed from 520 to 340 has its arrow at 180. It is held within half the width
        // so that it cannot leave the box.
        const float arrowX = std::clamp(c.x - kWidth / 2.f - expectedX, -half, half);
        EXPECT_NEAR(arrow->anchoredPosition().x, arrowX, 0.01f);
    }
}

TEST_F(TooltipContainerTest, TextBoxIsTheTextPlusItsMarginsAndWrapsAtTheWidth) {
    GameObject* pivot = Pivot("pivot", 540, 800);
    // The text has no spaces, so it has to break inside the run of letters to keep to the given
    // width, and it is long enough to need several lines.
    const std::string longText(200, 'w');
    tooltip->SetContent(longText, pivot, 300.f, false);
    RectTransform* text = tooltip->defaultData.txtContent->gameObject().GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(text->rect().width, 300.f) << "wrapped at the given width";
    EXPECT_FLOAT_EQ(tooltip->BoxRect()->sizeDelta().x, 300.f + 125.f);
    // The margins add 125 to both directions, so a text up to 75 high still gives the minimum
    // height of 200.
    EXPECT_FLOAT_EQ(tooltip->BoxRect()->sizeDelta().y, std::max(200.f, text->rect().height + 125.f));
    EXPECT_EQ(TooltipContainer::CurrentText(), longText);
    EXPECT_EQ(TooltipContainer::CurrentAnchor(), pivot);

    // The later of two custom elements with the key takes the text; the standard one stays empty.
    tooltip->Hide();
    engine.RunSeconds(0.2);
    for (const char* name : {"first", "second"}) {
        GameObject* element = GameObject::CreateWith<RectTransform>(name, &tooltip->BoxRect()->transform());
        TooltipContainer::Data data;
        // Both elements get the same key on purpose, so the lookup has to choose between them.
        data.key = "wide";
        data.txtContent = element->AddComponent<platform::Text>();
        data.layoutTextContent = element->AddComponent<platform::LayoutElement>();
        tooltip->customData.push_back(data);
    }
    tooltip->SetContent("custom", pivot, std::string("wide"));
    // The element that lost and the standard text must both be empty, or an old text would show
    // beside the new one.
    EXPECT_EQ(tooltip->customData[0].txtContent->text(), "");
    EXPECT_EQ(tooltip->customData[1].txtContent->text(), "custom");
    EXPECT_EQ(tooltip->defaultData.txtContent->text(), "");
}

// A press anywhere closes the tooltip at once. The pivot's own click that follows within the
// showing interval does not reopen it; another pivot's click opens there and survives the
// delayed outside-press check. Two fingers open nothing.
TEST_F(TooltipContainerTest, OutsidePressAndTheReopenGuard) {
    // The pivots are 500 apart and 100 wide, so a press on one cannot touch the other.
    GameObject* a = Pivot("a", 300, 800);
    GameObject* b = Pivot("b", 800, 800);

    tooltip->SetContent("a", a);
    // A call for the pivot that is already showing is ignored, so the first text stays and the box
    // is not opened afresh.
    tooltip->SetContent("a again", a);
    EXPECT_EQ(TooltipContainer::CurrentText(), "a") << "the pivot already showing";

    Press({300, 800});
    EXPECT_FALSE(tooltip->Showing()) << "closed by the press on its own pivot";
    tooltip->SetContent("a", a);
    EXPECT_FALSE(tooltip->Showing()) << "the pivot's click right after the press";
    engine.RunSeconds(0.2);
    tooltip->SetContent("a", a);
    EXPECT_TRUE(tooltip->Showing()) << "a later click opens it";

    // Waiting here takes the reopen guard out of play before the press on the other pivot. What
    // follows then tests only that the press closes the tooltip and that a different anchor may
    // open at once.
    engine.RunSeconds(0.2);
    Press({800, 800});
    EXPECT_FALSE(tooltip->Showing());
    tooltip->SetContent("b", b);
    EXPECT_TRUE(tooltip->Showing()) << "another pivot opens at once";
    engine.RunFrames(3);
    EXPECT_TRUE(tooltip->Showing()) << "the delayed check keeps a tooltip just opened";
    EXPECT_EQ(TooltipContainer::CurrentAnchor(), b);

    engine.RunSeconds(0.2);
    Press({100, 100});
    EXPECT_FALSE(tooltip->Showing()) << "a press on nothing";

    engine.RunSeconds(0.2);
    // The fingers stay down for the rest of the test; the input reset in TearDown lifts them. The
    // wait before them rules out the reopen guard as the reason why nothing opens.
    Input::TouchDown(0, {10, 10});
    Input::TouchDown(1, {20, 20});
    engine.Tick();
    tooltip->SetContent(Coins(1), a);
    EXPECT_FALSE(tooltip->Showing()) << "two fingers down";
}

TEST_F(TooltipContainerTest, GridSortsRewardsAndPutsTheShortRowOnTop) {
    GameObject* pivot = Pivot("pivot", 540, 800);
    // Seven rewards at five per row need two rows. The remainder, 7 - 5 = 2, goes into the top row
    // and the full row sits below it.
    tooltip->SetContent(Coins(7), pivot, false, 5);
    EXPECT_EQ(RowCounts(), (std::vector<size_t>{2, 5}));
    EXPECT_TRUE(log->Contains("Set content: rewards=7, rows=2, columns=5"));

    struct Cell {
        Reward reward;
        float scale;
    };
    // Given out of order; shown Coins, Badge, hearts, card packs, others (given order among equals).
    const std::vector<Cell> expected{
        {Reward(Type::Coins, 50), 0.63f},     {Reward(Type::Badge, 1), 0.63f},
        {Reward(Type::HeartTime, 30), 0.63f}, {Reward(Type::CABronze, 1), 0.43f},
        {Reward(Type::CASilver, 2), 0.43f},   {Reward(Type::Frame, 12), 0.5f},
        {Reward(Type::Avatar, 14), 0.45f},    {Reward(Type::Avatar, 3), 0.5f},
        {Reward(Type::Frame, 2), 0.63f},      {Reward(Type::AddSlot, 2), 0.63f},
    };
    // Rewards that rank equal keep their given order, so those of one group appear here in the
    // same relative order as above: 3 before 4 among the card packs, and 5 to 9 ascending among
    // the others. Swapping two within a group would also change the expected result.
    const std::vector<Reward> given{
        expected[5].reward, expected[3].reward, expected[0].reward, expected[6].reward, expected[1].reward,
        expected[4].reward, expected[7].reward, expected[2].reward, expected[8].reward, expected[9].reward};
    tooltip->Hide();
    engine.RunSeconds(0.2);
    tooltip->SetContent(given, pivot, false, 5);
    EXPECT_EQ(RowCounts(), (std::vector<size_t>{5, 5})) << "the rows made before are reused";
    const auto cells = ShownCells();
    // The sizes must match before the loop, because it indexes both lists by the cell count.
    ASSERT_EQ(cells.size(), expected.size());
    for (size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i]->GetShown().type, expected[i].reward.type) << i;
        EXPECT_EQ(cells[i]->GetShown().amount, expected[i].reward.amount) << i;
        EXPECT_FLOAT_EQ(cells[i]->GetShown().scale.x, expected[i].scale) << i;
    }
    // No columns given: the field's three.
    tooltip->Hide();
    engine.RunSeconds(0.2);
    // Zero columns means the container's own column count is used, so four rewards split into 1
    // and 3.
    tooltip->SetContent(Coins(4), pivot, false, 0);
    EXPECT_EQ(RowCounts(), (std::vector<size_t>{1, 3}));
}

TEST_F(TooltipContainerTest, PatternAndTextWithRewardsRows) {
    GameObject* pivot = Pivot("pivot", 540, 800);
    struct Case {
        const char* name;
        int rewards;
        std::vector<int32_t> pattern;
        std::vector<size_t> rows;
    };
    // A pattern gives the row sizes from the top down. Rewards beyond it share one more row, so 5
    // with {2} gives 2 and 3; when the rewards run out first, the last row is simply shorter, so 3
    // with {2, 3} gives 2 and 1.
    const std::vector<Case> patterns{
        {"no pattern: one row", 7, {}, {7}},
        {"two then three", 5, {2, 3}, {2, 3}},
        {"left over after the pattern", 5, {2}, {2, 3}},
        {"pattern longer than the rewards", 3, {2, 3}, {2, 1}},
    };
    for (const Case& c : patterns) {
        SCOPED_TRACE(c.name);
        tooltip->Hide();
        engine.RunSeconds(0.2);
        tooltip->SetContentPattern(Coins(c.rewards), pivot, false, c.pattern);
        EXPECT_EQ(RowCounts(), c.rows);
    }
    // Text with rewards at three per row: the first row takes n − ⌈n/2⌉, the second ⌈n/2⌉, and
    // every reward is shown, the seventh included.
    const std::vector<Case> texts{
        {"three fit one row", 3, {}, {3}},
        {"five", 5, {}, {2, 3}},
        {"seven", 7, {}, {3, 4}},
    };
    for (const Case& c : texts) {
        SCOPED_TRACE(c.name);
        tooltip->Hide();
        engine.RunSeconds(0.2);
        tooltip->SetContent("Open the chest", Coins(c.rewards), pivot, false, true);
        EXPECT_EQ(RowCounts(), c.rows);
        // The row counts come from the container's layout and this total from the input, so a
        // reward dropped in the split would show up here.
        EXPECT_EQ(ShownCells().size(), static_cast<size_t>(c.rewards));
    }
}

// A chest cell's click tooltip depends on where the cell was shown.
TEST_F(TooltipContainerTest, ACellOpensTheTooltipOfItsPlacement) {
    GameObject* holder = GameObject::CreateWith<RectTransform>("offer", &tooltip->transform());
    holder->transform().SetPosition({540, 800, 0});
    // The chain item sits on the cell's parent. The chain placement reads its index to decide
    // which way the grid opens.
    auto* chain = holder->AddComponent<ChainOfferItem>();
    GameObject* cellObject = GameObject::CreateWith<RectTransform>("cell", &holder->transform());
    auto* cell = cellObject->AddComponent<ResourcesItem>();

    struct Case {
        const char* id;
        int rewards;
        int chainIndex;
        bool shows;
        std::vector<size_t> rows;
        bool above;
    };
    // The id selects the layout: chain_offer and token_collection fill rows of five, so 6 gives 1
    // and 5, while master_pass splits 4 into 2 and 2. Only the chain item with index 1 turns the
    // grid below the pivot; an id without a placement opens nothing for a chest.
    const std::vector<Case> cases{
        {"chain_offer", 6, 1, true, {1, 5}, false},     {"chain_offer", 6, 2, true, {1, 5}, true},
        {"spring_iap_gift", 5, 0, true, {2, 3}, true},  {"spring_iap_gift", 4, 0, true, {4}, true},
        {"master_pass", 4, 0, true, {2, 2}, true},      {"master_pass", 5, 0, true, {2, 3}, true},
        {"token_collection", 6, 0, true, {1, 5}, true}, {"recurring_1plus1", 3, 0, true, {3}, true},
        {"somewhere_else", 3, 0, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " with " + std::to_string(c.rewards));
        tooltip->Hide();
        engine.RunSeconds(0.2);
        chain->indexInPopup = c.chainIndex;
        RewardPreview chest;
        chest.chestType = ChestType::Level2;
        chest.rewards = Coins(c.rewards);
        cell->Set(chest, c.id);
        cell->ShowTooltip();
        EXPECT_EQ(tooltip->Showing(), c.shows);
        // A tooltip that stayed closed has no layout of its own; rows and side could only be left
        // over from the case before.
        if (!c.shows) continue;
        EXPECT_EQ(RowCounts(), c.rows);
        EXPECT_EQ(tooltip->PlacedAbove(), c.above);
    }
    // Comparing the whole list proves two things: opening the token_collection chest reports once,
    // and none of the other placements reports anything. The check comes before the next loop,
    // which uses that id again.
    EXPECT_EQ(RuzIRE::SentFirebaseEvents(), (std::vector<std::string>{"key_collection_inspect"}));

    // A single reward: the collect text, except for the three offers that explain themselves.
    for (const char* id :
         {"token_collection", "", "chain_offer", "christmas_iap_endless", "valentine_iap_deal"}) {
        SCOPED_TRACE(id);
        tooltip->Hide();
        engine.RunSeconds(0.2);
        RewardPreview single;
        // The chest type is left unset here, unlike above, so the cell takes the path for a plain
        // reward.
        single.rewards = std::vector<Reward>{Reward(Type::AddSlot, 1)};
        cell->Set(single, id);
        cell->ShowTooltip();
        const std::string idText(id);
        const bool silent =
            idText == "chain_offer" || idText == "christmas_iap_endless" || idText == "valentine_iap_deal";
        EXPECT_EQ(tooltip->Showing(), !silent);
    }
}

TEST_F(TooltipContainerTest, OverrideSpritesAndTheirErrors) {
    // The output starts with a value to show that a failed lookup clears it, so a caller cannot
    // pick up the sprite of an earlier reward.
    std::string sprite = "stale";
    EXPECT_FALSE(TooltipItemUtils::CanOverrideSprite(nullptr, sprite));
    EXPECT_EQ(sprite, "");
    const Reward token(Type::Event, 5, "token_collection");
    EXPECT_FALSE(TooltipItemUtils::CanOverrideSprite(&token, sprite));
    EXPECT_TRUE(log->Contains("EventTokenIcon instance is null"));

    // From here the token lookup has an instance to ask. The only entry is for token_collection,
    // so the beaver event still fails, now for lack of an entry and not of an instance.
    auto* icons = GameObject::Create("Icons")->AddComponent<EventTokenIcon>();
    icons->entries = {{"token_collection", "key_token"}};
    EXPECT_TRUE(TooltipItemUtils::CanOverrideSprite(&token, sprite));
    EXPECT_EQ(sprite, "key_token");
    const Reward other(Type::Event, 5, "beaver");
    EXPECT_FALSE(TooltipItemUtils::CanOverrideSprite(&other, sprite));
    const Reward pass(Type::Event, 5, "master_pass");
    EXPECT_FALSE(TooltipItemUtils::CanOverrideSprite(&pass, sprite)) << "no pass running";
    const Reward coins(Type::Coins, 5);
    EXPECT_FALSE(TooltipItemUtils::CanOverrideSprite(&coins, sprite));
    // Destroys the icon table immediately, without waiting for a tick, so it is gone before the
    // test ends.
    platform::Object::DestroyImmediate(&icons->gameObject());
}

// The features' reward pictures are registry entries: a registered picture is what the cell shows
// (by type for frames, by event id for event rewards), and unwired features leave none behind.
TEST_F(TooltipContainerTest, RegisteredRewardPicturesOverrideAndUnwiredFeaturesLeaveNone) {
    wiring::UnwireCores();
    EXPECT_TRUE(RewardSprites::ByType().Empty());
    EXPECT_TRUE(RewardSprites::ByEvent().Empty());
    std::string sprite;
    const Reward frame(Type::Frame, 3);
    EXPECT_FALSE(TooltipItemUtils::CanOverrideSprite(&frame, sprite));

    // Pictures by type receive the reward's amount and can build a name from it, so Frame with
    // amount 3 gives frame_3. Pictures by event id receive only the output string.
    ASSERT_TRUE(
        RewardSprites::ByType().Add(static_cast<int32_t>(Type::Frame), [](int32_t amount, std::string& out) {
            out = "frame_" + std::to_string(amount);
            return true;
        }));
    ASSERT_TRUE(RewardSprites::ByEvent().Add("beaver", [](std::string& out) {
        out = "beaver_badge";
        return true;
    }));
    // A taken key is refused and the first entry stays, as the beaver_badge result further down
    // confirms.
    EXPECT_FALSE(RewardSprites::ByEvent().Add("beaver", [](std::string&) { return false; }));
    EXPECT_TRUE(TooltipItemUtils::CanOverrideSprite(&frame, sprite));
    EXPECT_EQ(sprite, "frame_3");
    const Reward beaver(Type::Event, 1, "beaver");
    EXPECT_TRUE(TooltipItemUtils::CanOverrideSprite(&beaver, sprite)) << "no token icons needed";
    EXPECT_EQ(sprite, "beaver_badge");
    const Reward avatar(Type::Avatar, 3);
    EXPECT_FALSE(TooltipItemUtils::CanOverrideSprite(&avatar, sprite)) << "only frames by type";
    // The registries are reached through static functions and outlive the test. As a taken key is
    // refused, an entry left here could block a later registration under the same key.
    RewardSprites::ByType().Clear();
    RewardSprites::ByEvent().Clear();
}

// A chest cell's placement is a registry entry: a registered placement turns the grid and runs its
// opening, and once the features are unwired none is left, so the grid opens the right way up.
TEST_F(TooltipContainerTest, ARegisteredChestPlacementTurnsTheGridAndUnwiredFeaturesLeaveNone) {
    GameObject* cellObject = GameObject::CreateWith<RectTransform>("cell", &tooltip->transform());
    cellObject->transform().SetPosition({540, 800, 0});
    auto* cell = cellObject->AddComponent<ResourcesItem>();
    RewardPreview chest;
    chest.chestType = ChestType::Level2;
    chest.rewards = Coins(6);
    // Opens the same six-reward chest under a given id and reports its side. At y = 800 the pivot
    // is far below the flip limit of 1536, so false can only come from a placement that turns the
    // grid.
    const auto open = [&](const char* id) {
        tooltip->Hide();
        engine.RunSeconds(0.2);
        cell->Set(chest, id);
        cell->ShowTooltip();
        return tooltip->PlacedAbove();
    };
    EXPECT_TRUE(open("chain_offer")) << "wired, without a chain offer item: the right way up";

    wiring::UnwireCores();
    EXPECT_TRUE(ChestTooltipPlacements().Empty());
    int opened = 0;
    // One placement sets only the direction and the other only the opening callback, so each may
    // be left out without harm to the other.
    ChestTooltipPlacement turned;
    turned.upsideDown = [](ResourcesItem&) { return true; };
    ASSERT_TRUE(ChestTooltipPlacements().Add("chain_offer", turned));
    EXPECT_FALSE(ChestTooltipPlacements().Add("chain_offer", turned));
    ChestTooltipPlacement counted;
    // The callback refers to a local variable of this test, so the registry has to be cleared
    // before the test returns.
    counted.onOpen = [&] { ++opened; };
    ASSERT_TRUE(ChestTooltipPlacements().Add("token_collection", counted));
    EXPECT_FALSE(open("chain_offer"));
    open("token_collection");
    EXPECT_EQ(opened, 1);
    ChestTooltipPlacements().Clear();
    // After the clear the same id opens without the callback, so the count stays at 1.
    open("token_collection");
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(open("chain_offer"));
}

// The bubble grows and fades in when it opens and shrinks and fades out before its animated
// close takes it away; opened again while that close plays, it stays open at full size.
TEST_F(TooltipContainerTest, BubbleAnimatesInAndOutAndAReopenDuringTheHideStaysOpen) {
    ASSERT_TRUE(tooltip->animShow && tooltip->animHide);
    GameObject* pivot = Pivot("pivot", 540, 600);
    RectTransform* box = tooltip->BoxRect();
    ASSERT_NE(box, nullptr);
    auto* group = box->GetComponent<platform::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    auto scale = [&] { return box->transform().localScale().x; };

    // Both start values must be in place before the first tick, or the bubble would flash at full
    // size for a frame.
    tooltip->SetContent("hello", pivot);
    EXPECT_TRUE(box->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 0.f);
    EXPECT_FLOAT_EQ(scale(), 0.6f);
    engine.RunFrames(6);  // 0.1 of its 0.25 s
    EXPECT_GT(group->alpha(), 0.f);
    EXPECT_LT(group->alpha(), 1.f);
    // With the 6 frames before, 21 frames or 0.35 s have passed, which is more than the 0.25 s the
    // opening takes.
    engine.RunFrames(15);
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_FLOAT_EQ(scale(), 1.f);

    tooltip->HideWithAnim();
    // The tooltip counts as closed as soon as the animated close begins, while the box itself
    // stays active until the animation ends.
    EXPECT_FALSE(tooltip->Showing());
    engine.RunFrames(9);  // past the reopen guard, the close still playing
    EXPECT_TRUE(box->gameObject().activeSelf());
    EXPECT_LT(group->alpha(), 1.f);
    // The pattern layout does not reset the close: the bubble must still come back whole.
    tooltip->SetContentPattern(Coins(2), pivot);
    // Half a second is longer than the close would have needed, so a completion left over from it
    // would have switched the box off by now.
    engine.RunFrames(30);
    EXPECT_TRUE(tooltip->Showing());
    EXPECT_TRUE(box->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(group->alpha(), 1.f);
    EXPECT_FLOAT_EQ(scale(), 1.f);

    tooltip->HideWithAnim();
    engine.RunFrames(30);
    EXPECT_FALSE(box->gameObject().activeSelf());
}

}  // namespace
