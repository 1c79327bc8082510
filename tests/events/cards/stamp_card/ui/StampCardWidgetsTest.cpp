// The stamp card's small widgets: the countdown text's formats, the reward item's amounts, the
// "+1" pack markers (on their own, on the reward cells the game builds, with and without an open
// card), and the home button, which follows the card and opens it once per tap outside the home
// flow. The live card runs on the old album season's first window (1 to 4 August 2026).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "events/EventPayloadStorage.h"
#include "events/cards/CardsFixture.h"
#include "events/cards/stamp_card/StampCardFlowSupport.h"
#include "events/cards/stamp_card/StampCardManager.h"
#include "events/cards/stamp_card/ui/StampCardHomeIcon.h"
#include "events/cards/stamp_card/ui/StampCardPackMarker.h"
#include "events/cards/stamp_card/ui/StampCardPopup.h"
#include "events/cards/stamp_card/ui/StampCardPopupFlow.h"
#include "events/cards/stamp_card/ui/StampCardRewardPopup.h"
#include "events/cards/stamp_card/ui/StampCardStaticPackMarker.h"
#include "events/cards/stamp_card/ui/StampCardTimerText.h"
#include "events/cards/stamp_card/ui/StampCardUiWiring.h"
#include "home/flow/HomeFlowManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "shop/presentation/PurchaseSuccessItem.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/RewardCellMarks.h"

namespace cards_test {
namespace {

using platform::TimeSpan;
using R = Reward::Type;

TEST(StampCardTimerTextTest, FormatsDaysAboveADayAndAClockBelow) {
    struct Case {
        TimeSpan remaining;
        const char* text;
    };
    // A full day already uses the day format: 24 hours read "1d 0h", and the minutes are dropped,
    // so 1 day, 3 hours and 20 minutes read "1d 3h". Below a day, fractions are cut off and not
    // rounded: 59.9 seconds stay at 59 instead of tipping the clock over to 24:00:00. Negative
    // time counts as zero.
    const Case cases[] = {
        {TimeSpan(1, 3, 20, 0), "1d 3h"},
        {TimeSpan(2, 0, 0, 0), "2d 0h"},
        {TimeSpan(24, 0, 0), "1d 0h"},
        {TimeSpan::FromSeconds(23 * 3600 + 59 * 60 + 59.9), "23:59:59"},
        {TimeSpan(0, 5, 7), "00:05:07"},
        {TimeSpan::Zero(), "00:00:00"},
        {TimeSpan::FromSeconds(-30), "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(StampCardTimerText::Format(c.remaining), c.text) << c.text;
}

TEST(StampCardRewardItemViewTest, AmountsReadAsTheirKind) {
    struct Case {
        Reward reward;
        const char* text;
    };
    // HeartTime amounts are minutes. Whole hours are written as hours, 240 as "4h", while 90 does
    // not divide evenly and stays "90m". Coins show the bare number, and counted items and packs
    // get an "x" in front.
    const Case cases[] = {
        {{R::Coins, 2500}, "2500"},  {{R::HeartTime, 60}, "1h"}, {{R::HeartTime, 240}, "4h"},
        {{R::HeartTime, 90}, "90m"}, {{R::AddSlot, 3}, "x3"},    {{R::CARainbow, 1}, "x1"},
    };
    for (const Case& c : cases) EXPECT_EQ(StampCardRewardItemView::FormatAmount(c.reward), c.text) << c.text;
}

TEST(StampCardPackMarkerTest, ResolvesTheSevenPacksAndNothingElse) {
    const std::pair<R, CardPackType> packs[] = {
        {R::CASilver, CardPackType::Silver},   {R::CAAmethyst, CardPackType::Amethyst},
        {R::CARainbow, CardPackType::Rainbow}, {R::CABronze, CardPackType::Bronze},
        {R::CAEmerald, CardPackType::Emerald}, {R::CARuby, CardPackType::Ruby},
        {R::CAGold, CardPackType::Gold}};
    for (const auto& [reward, pack] : packs) {
        // Starts as None, which no row expects, so a match can only come from the call.
        CardPackType resolved = CardPackType::None;
        EXPECT_TRUE(StampCardPackMarker::TryResolveCardPackType(reward, resolved));
        EXPECT_EQ(resolved, pack);
    }
    for (R other : {R::Coins, R::HeartTime, R::Star, R::Unknown}) {
        // Starts as Ruby to show that a failed call still writes its output, namely Bronze. Bronze
        // is also a real result, so callers must go by the return value and not by the pack.
        CardPackType resolved = CardPackType::Ruby;
        EXPECT_FALSE(StampCardPackMarker::TryResolveCardPackType(other, resolved));
        EXPECT_EQ(resolved, CardPackType::Bronze);
    }
}

// There is deliberately no card after the base SetUp: tests that need one call StartCard
// themselves, and the first test relies on its absence. TearDown undoes the template and the
// marker installation for all tests alike, whether or not they used them.
class StampCardWidgetsTest : public CardsFixture {
  protected:
    void TearDown() override {
        platform::Templates::Unregister(StampCardPopup::TemplateName);
        UninstallStampCardPackMarkers();
        EventPayloadStorage::ForgetAll();
        CardsFixture::TearDown();
    }
    void StartCard() {
        EventPayloadStorage::ForgetAll();
        SetRemote("ca_stampcard", true);
        SetNow("2026-08-02T10:00:00Z");
        manager = stamp_card_test::StartManager(*engine, resources.path());
    }
    static StampCardPackMarker* Marker() {
        return StampCardPackMarker::Build(*platform::GameObject::CreateWith<platform::RectTransform>("Cell"));
    }
    StampCardHomeIcon* BuildIcon() {
        auto* column = platform::GameObject::CreateWith<platform::RectTransform>("RightButtons");
        // The column stays inactive while the references are filled in, so the icon and its timer
        // are first enabled with all their fields set.
        column->SetActive(false);
        platform::Button* button = UiTemplate::ButtonChild(*column, StampCardHomeIcon::ButtonName);
        auto* icon = column->AddComponent<StampCardHomeIcon>();
        // The content is the button's object, a child of the one that carries the icon. Hiding the
        // content thus leaves the icon component active, and it can show the button again when a
        // card opens.
        icon->content = &button->gameObject();
        icon->openButton = button;
        icon->badgeText = UiTemplate::TextChild(button->gameObject(), "TxtStamps");
        platform::Text* countdown = UiTemplate::TextChild(button->gameObject(), "TxtTimer");
        icon->timer = countdown->gameObject().AddComponent<StampCardTimerText>();
        icon->timer->timerText = countdown;
        column->SetActive(true);
        return icon;
    }

    StampCardManager* manager = nullptr;
};

TEST_F(StampCardWidgetsTest, WithoutACardMarkersHideTheIconHidesAndTheCountdownReadsZero) {
    StampCardPackMarker* marker = Marker();
    marker->Configure(R::CAAmethyst);
    // Supporting a pack and being shown are separate things: the marker knows that Amethyst gives
    // a stamp but stays hidden while no card is open.
    EXPECT_TRUE(marker->HasSupportedPack());
    EXPECT_FALSE(marker->IsShown());

    StampCardHomeIcon* icon = BuildIcon();
    EXPECT_FALSE(icon->content->activeSelf());
    icon->OnClick();
    EXPECT_FALSE(icon->IsOpening());

    auto* clock = platform::GameObject::CreateWith<platform::RectTransform>("Timer");
    clock->SetActive(false);
    auto* timer = clock->AddComponent<StampCardTimerText>();
    timer->timerText = UiTemplate::TextChild(*clock, "Txt");
    clock->SetActive(true);
    EXPECT_EQ(timer->timerText->text(), "00:00:00");
}

TEST_F(StampCardWidgetsTest, PackMarkerShowsPlusOneOnlyOnStampPacksWhileACardIsOpen) {
    StartCard();
    struct Case {
        R type;
        bool shown;
    };
    // Being a card pack is not enough. Gold and Silver are packs too, yet they earn no stamp and
    // get no marker.
    for (const Case& c : {Case{R::CAAmethyst, true}, Case{R::CARuby, true}, Case{R::CAGold, false},
                          Case{R::CASilver, false}, Case{R::Coins, false}}) {
        StampCardPackMarker* marker = Marker();
        marker->Configure(c.type);
        EXPECT_EQ(marker->IsShown(), c.shown) << static_cast<int>(c.type);
        if (c.shown) {
            EXPECT_EQ(marker->amountText->text(), "+1");
        }
    }
    StampCardPackMarker* bonus = Marker();
    // The overload that takes the pack type directly, without going through a reward type, must
    // give the same result.
    bonus->Configure(CardPackType::Ruby);
    EXPECT_TRUE(bonus->IsShown());

    // A cleared marker stays hidden whatever the card does next.
    StampCardPackMarker* cleared = Marker();
    cleared->Configure(R::CAAmethyst);
    cleared->Clear();
    // Raised by hand to make the markers look at the card again. Clear has to forget the pack, not
    // just hide the marker, or this refresh would bring it back.
    manager->StateChanged.Invoke();
    EXPECT_FALSE(cleared->IsShown());

    auto* art = platform::GameObject::CreateWith<platform::RectTransform>("Art");
    auto* visual = UiTemplate::Child(*art, "Stamp");
    art->SetActive(false);
    auto* pictured = art->AddComponent<StampCardStaticPackMarker>();
    pictured->visual = visual;
    art->SetActive(true);
    EXPECT_TRUE(visual->activeSelf());
}

TEST_F(StampCardWidgetsTest, RewardCellsThatShowAPackCarryTheMarker) {
    StartCard();
    // From here on reward cells build their own markers, but only on their first pack: the Coins
    // cell below has none until it is set to CARuby.
    InstallStampCardPackMarkers();
    auto* cellObject = platform::GameObject::CreateWith<platform::RectTransform>("Cell");
    auto* cell = cellObject->AddComponent<ResourcesItem>();
    cell->SetSingle(R::Coins, 100);
    EXPECT_FALSE(cell->stampCardMarker) << "a cell that never showed a pack needs no marker";
    cell->SetSingle(R::CARuby, 1);
    auto* marker = dynamic_cast<StampCardPackMarker*>(cell->stampCardMarker.Get());
    ASSERT_NE(marker, nullptr);
    EXPECT_TRUE(marker->IsShown());
    // The cell keeps its marker when it goes back to Coins and only hides it, which is why the
    // pointer taken above can still be asked.
    cell->SetSingle(R::Coins, 100);
    EXPECT_FALSE(marker->IsShown());

    auto* rowObject = platform::GameObject::CreateWith<platform::RectTransform>("Row");
    auto* row = rowObject->AddComponent<PurchaseSuccessItem>();
    row->SetVisual(R::CAAmethyst, 1, false);
    auto* rowMarker = dynamic_cast<StampCardPackMarker*>(row->stampCardMarker.Get());
    ASSERT_NE(rowMarker, nullptr);
    EXPECT_TRUE(rowMarker->IsShown());
    row->ResetVisual();
    EXPECT_FALSE(rowMarker->IsShown());
}

TEST_F(StampCardWidgetsTest, HomeIconFollowsTheCardAndOpensItOncePerTapOutsideTheHomeFlow) {
    StartCard();
    StampCardPopup::RegisterTemplate();
    FrameManager* frames = FrameManager::Instance();
    StampCardHomeIcon* icon = BuildIcon();
    EXPECT_TRUE(icon->content->activeSelf());
    EXPECT_EQ(icon->badgeText->text(), "0/3");
    stamp_card_test::Earn(*manager, CardPackType::Ruby);
    // Read right after the earn, without running a frame, so the badge has to follow the card's
    // change itself.
    EXPECT_EQ(icon->badgeText->text(), "1/3");
    TimeSpan remaining;
    ASSERT_TRUE(manager->TryGetTimeRemaining(remaining));
    EXPECT_EQ(icon->timer->timerText->text(), StampCardTimerText::Format(remaining));

    // The auto popups run: the tap is left to the flow's own step.
    auto* flow = platform::GameObject::Create("HomeFlow")->AddComponent<HomeFlowManager>();
    // While the flow is pending a tap must not even begin to open the card. The flag is cleared
    // again below, or the next taps would be swallowed as well.
    flow->MarkFlowPending();
    icon->OnClick();
    EXPECT_FALSE(icon->IsOpening());
    flow->ClearFlowPending();

    icon->OnClick();
    // The second tap lands while the first is still opening the popup, which takes some frames.
    icon->OnClick();
    EXPECT_TRUE(icon->IsOpening());
    auto* popup = frames->GetFrame<StampCardPopup>();
    ASSERT_TRUE(engine->RunUntil([&] { return popup->gameObject().activeSelf(); }, 120));
    int shown = 0;
    // OnFrameShown is static and reports any frame, so the counter looks for this popup only. The
    // delegate is kept in a variable so that the same one can be removed at the end; it refers to
    // locals and must not outlive them.
    platform::Delegate<FrameBase*> count([&](FrameBase* frame) {
        if (frame == popup) ++shown;
    });
    FrameBase::OnFrameShown.Add(count);
    icon->OnClick();
    // Ten frames give a wrongly accepted tap time to show the popup again before the count is
    // read.
    engine->RunFrames(10);
    EXPECT_EQ(shown, 0) << "a second tap while the card shows opens nothing";
    popup->OnCloseClicked();
    // IsOpening covers the whole visit and not just the way in: it drops only after the popup has
    // closed, and then the icon can be tapped again.
    ASSERT_TRUE(engine->RunUntil([&] { return !icon->IsOpening(); }, 120));
    FrameBase::OnFrameShown.Remove(count);
}

}  // namespace
}  // namespace cards_test
