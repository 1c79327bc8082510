// The pick-your-poison banner (both variants, and hosted by the revive carousel), the home icon and
// the double-token badge, on a player who joined the running Nightmare event: the built-in
// Nightmare lifecycle (6 to 13 November 2026) and a pack sale from 6 to 9 November, with the device
// clock frozen two hours before the sale ends. Time moves by setting the clock and stepping
// frames, never by sleeping.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "framework/time/TrustTimeProvider.h"
#include "level_flow/rewards/RewardUtils.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/ContinueBannerArea.h"
#include "shop/deals/pick_your_poison/NightmareIapConfig.h"
#include "shop/deals/pick_your_poison/NightmareIapManager.h"
#include "shop/deals/pick_your_poison/NightmareIapService.h"
#include "shop/deals/pick_your_poison/NightmareIapTrackingService.h"
#include "shop/deals/pick_your_poison/NightmareContinueBanner.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapBanner.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapDoubleTokenBadge.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapHomeIcon.h"
#include "shop/deals/pick_your_poison/ui/NightmareIapPopup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/widgets/ResourcesItem.h"

namespace {

using platform::DateTime;
using platform::DateTimeKind;
using platform::GameObject;
using platform::TimeSpan;
using Variant = NightmareIapBanner::Variant;

constexpr const char* kSaleLifecycle =
    R"({"events":[{"realStartTime":"2026-11-06 00:00:00","realDuration":{"days":3,"hours":0,"minutes":0,"seconds":0}}]})";
constexpr const char* kNextSaleLifecycle =
    R"({"events":[{"realStartTime":"2026-11-07 00:00:00","realDuration":{"days":2,"hours":0,"minutes":0,"seconds":0}}]})";
const DateTime kSaleEnd(2026, 11, 9, 0, 0, 0, DateTimeKind::Utc);
// The remote texts the pack and the Nightmare event read; each test stores the values it needs.
constexpr const char* kRemoteRows =
    R"({"VariableName": "diziv_udedaruve_config", "Type": 2, "DefaultValue": ""},
    {"VariableName": "diziv_udedaruve_lifecycle", "Type": 2, "DefaultValue": ""},
    {"VariableName": "IAP_pick_your_poison_pack_config", "Type": 2, "DefaultValue": ""},
    {"VariableName": "IAP_pick_your_poison_pack_lifecycle", "Type": 2, "DefaultValue": ""})";

struct Counter {
    int count = 0;
    platform::Delegate<> delegate{[this] { ++count; }};
};

class NightmareIapBannerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::DeviceClock::SetUtcNow(kSaleEnd - TimeSpan::FromHours(2));
        WriteTexts();
        engine = test::EngineWithTable(data.path(), resources.path(), kRemoteRows);
        localization.LoadFrom(resources.path() / "Localization");
        localization.SetCurrentLanguage("English");
        platform::LocalizationManager::SetInstance(&localization);
        Store().SetString(DizivUdedaruveService::ConfigRemoteKey, R"({"enable":true,"unlock_level":20})");
        Store().SetString(DizivUdedaruveService::PayloadKey, R"({"lbEventId":"","joined":true})");
        Store().SetString(NightmareIapConfig::LifecycleRemoteKey, kSaleLifecycle);
        auto record = GameData::CreateGameData();
        record->level = 30;
        GameData::Install(std::move(record));
        ForgetState();
        NightmareIapBanner::RegisterTemplate();
    }

    void TearDown() override {
        for (GameObject* object : objects) platform::Object::DestroyImmediate(object);
        objects.clear();
        engine.reset();
        // Every widget left the static events it joined.
        EXPECT_EQ(NightmareIapPopup::OnPopupHidden.Count(), 0u);
        EXPECT_EQ(NightmareIapManager::OnStateChanged.Count(), 0u);
        EXPECT_EQ(NightmareIapManager::OnRewardFlowFinished.Count(), 0u);
        EXPECT_EQ(DizivUdedaruveService::ServerStateRefreshed.Count(), 0u);
        MediationManager::ToggleIsShowingAds(false);
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        ForgetState();
        GameData::Install(nullptr);
        platform::LocalizationManager::SetInstance(nullptr);
        platform::DeviceClock::Reset();
    }

    static void ForgetState() {
        EventPayloadStorage::ForgetAll();
        NightmareIapService::ForgetCaches();
        DizivUdedaruveService::ForgetConfig();
        DizivUdedaruveService::ForgetServerState();
        NightmareIapPopup::ResetForTests();
        NightmareIapManager::ResetForTests();
        NightmareIapTrackingService::ResetForTests();
        KitTooltipManager::ResetForTests();
    }

    // The pack's texts as the shipped table words them, plus the clock-mismatch tooltip.
    void WriteTexts() {
        std::filesystem::create_directories(resources.path() / "Localization");
        std::ofstream(resources.path() / "Localization" / "English.json")
            << R"({"name": "English", "code": "en",
            "order": 0, "terms": {"NIGHTMARE_IAP_PACKS_LEFT": "{[PARAM_0]} packs left",
            "NIGHTMARE_IAP_PICK3": "Pick 3", "NIGHTMARE_IAP_TITLE": "Pick your poison",
            "EVENT_MISMATCH_DATE_TIME": "Clock mismatch"}})";
    }

    platform::DeviceStore& Store() { return *engine->Store(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->Tick();
    }
    // Just over one second of unscaled time: every widget has ticked once more.
    void OneSecond() { Frames(61); }

    // The cycle's first automatic popup has been shown (what the home-flow step records).
    static void FirstAutoPopupShown() {
        ASSERT_TRUE(NightmareIapService::IsAvailableNow());
        NightmareIapService::FindOrCreatePayload()->firstAutoPopupShown = true;
        NightmareIapService::Save();
    }
    // Packs bought in the running cycle (entered first, so its start does not reset the count).
    static void Bought(int32_t count) {
        NightmareIapService::IsAvailableNow();
        NightmareIapService::FindOrCreatePayload()->purchasedCount = count;
        NightmareIapService::Save();
    }
    void TrustedAt(DateTime utc) {
        auto* provider = Keep(GameObject::Create("TrustTime"))->AddComponent<TrustTimeProvider>();
        provider->HandleSuccess(platform::DateTimeOffset::FromUnixTimeSeconds(utc.ToUnixTimeSeconds()));
        ASSERT_TRUE(provider->IsTrusted());
    }

    GameObject* Keep(GameObject* object) {
        objects.push_back(object);
        return object;
    }
    void Drop(platform::Component* component) {
        GameObject* object = &component->gameObject();
        std::erase(objects, object);
        platform::Object::DestroyImmediate(object);
    }
    NightmareIapBanner* MakeBanner(Variant variant) {
        GameObject* object = platform::Templates::Build(variant == Variant::Leaderboard
                                                            ? NightmareIapBanner::LeaderboardTemplateName
                                                            : NightmareIapBanner::TemplateName);
        Keep(object);
        auto* banner = object->GetComponent<NightmareIapBanner>();
        banner->OnClick.Add(clicks.delegate);
        banner->OnPopupClosed.Add(closes.delegate);
        banner->OnUnavailable.Add(unavailable.delegate);
        return banner;
    }
    NightmareIapHomeIcon* MakeIcon() {
        GameObject* object = Keep(GameObject::CreateWith<platform::RectTransform>("NightmareIapHomeIcon"));
        NightmareIapHomeIcon* icon = NightmareIapHomeIcon::BuildOn(*object);
        icon->InitHomeIcon();
        return icon;
    }
    static NightmareIapPopup* ShownPopup() { return platform::FindObjectOfType<NightmareIapPopup>(); }
    static std::string Text(const platform::Ref<platform::Text>& text) {
        return text ? text->text() : "<none>";
    }
    static std::string Label(NightmareIapBanner* banner, const std::string& name) {
        for (platform::Text* text : banner->gameObject().GetComponentsInChildren<platform::Text>(true))
            if (text->gameObject().name() == name) return text->text();
        return "<none>";
    }

    test::TempDir data, resources;
    std::unique_ptr<platform::Engine> engine;
    platform::LocalizationManager localization;
    std::vector<GameObject*> objects;
    Counter clicks, closes, unavailable;
};

// ---------------------------------------------------------------- banner content

// Both variants show the six built-in slots' first rewards, the packs left and the time left;
// only the revive banner shows the amounts, only the leaderboard banner fills its two labels.
TEST_F(NightmareIapBannerTest, BothVariantsShowTheSlotsThePacksLeftAndTheCountdown) {
    struct Case {
        Variant variant;
        bool amountsShown;
        const char* pickLabel;
        IAPPlacement placement;
    } cases[] = {
        {Variant::Revive, true, "", IAPPlacement::revive_banner},
        {Variant::Leaderboard, false, "Pick 3", IAPPlacement::home_auto_popup},
    };
    const auto& slots = NightmareIapService::GetConfig().Slots();
    ASSERT_EQ(slots.size(), 6u);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.variant));
        Bought(1);
        NightmareIapBanner* banner = MakeBanner(c.variant);
        EXPECT_EQ(Text(banner->txtPacksLeft), "4 packs left");
        EXPECT_EQ(Text(banner->txtTimer), "02:00:00");
        EXPECT_EQ(banner->Placement(), c.placement);
        EXPECT_EQ(Label(banner, NightmareIapBanner::PickLabelName), c.pickLabel);
        ASSERT_EQ(banner->slotItems.size(), 6u);
        for (size_t i = 0; i < slots.size(); ++i) {
            const platform::Text* amount = banner->slotItems[i]->amountText.Get();
            EXPECT_EQ(amount->gameObject().activeSelf(), c.amountsShown) << "slot " << i;
            EXPECT_EQ(amount->text(),
                      RewardUtils::FormatAmount(slots[i].front().type, slots[i].front().amount));
        }
        // A granted purchase with packs left refreshes the banner in place.
        Bought(2);
        NightmareIapManager::OnStateChanged.Invoke();
        EXPECT_EQ(Text(banner->txtPacksLeft), "3 packs left");
        EXPECT_EQ(unavailable.count, 0);
        Drop(banner);
    }
}

// Fewer cells than slots fill only the cells there are, and a missing cell is stepped over.
TEST_F(NightmareIapBannerTest, OnlyTheCellsThereAreAreFilled) {
    NightmareIapBanner* banner = MakeBanner(Variant::Revive);
    for (auto& cell : banner->slotItems) cell->amountText->SetText("");
    platform::Object::DestroyImmediate(&banner->slotItems[1]->gameObject());
    banner->slotItems.resize(3);
    banner->RefreshSlots();
    const auto& slots = NightmareIapService::GetConfig().Slots();
    EXPECT_EQ(banner->slotItems[0]->amountText->text(),
              RewardUtils::FormatAmount(slots[0][0].type, slots[0][0].amount));
    EXPECT_EQ(banner->slotItems[2]->amountText->text(),
              RewardUtils::FormatAmount(slots[2][0].type, slots[2][0].amount));
}

// ---------------------------------------------------------------- unavailability

// The countdown's end and a sold-out pack are each reported once, not at every tick or state
// change; a banner enabled again reports afresh.
TEST_F(NightmareIapBannerTest, TheOffersEndIsReportedOncePerEnabling) {
    struct Case {
        const char* name;
        std::function<void()> end;
    } cases[] = {
        {"countdown ran out", [] { platform::DeviceClock::SetUtcNow(kSaleEnd); }},
        {"sold out",
         [] {
             Bought(NightmareIapConfig::MaxPurchases);
             NightmareIapManager::OnStateChanged.Invoke();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::DeviceClock::SetUtcNow(kSaleEnd - TimeSpan::FromHours(2));
        Bought(0);
        unavailable.count = 0;
        NightmareIapBanner* banner = MakeBanner(Variant::Revive);
        OneSecond();
        ASSERT_EQ(unavailable.count, 0);
        c.end();
        OneSecond();
        NightmareIapManager::OnStateChanged.Invoke();
        OneSecond();
        EXPECT_EQ(unavailable.count, 1);
        if (std::string(c.name) == "countdown ran out") {
            banner->gameObject().SetActive(false);
            banner->gameObject().SetActive(true);
            OneSecond();
            EXPECT_EQ(unavailable.count, 2);
        }
        Drop(banner);
    }
}

// ---------------------------------------------------------------- the pick button

// A pick opens the popup for the variant's placement; only the hide of that popup closes the
// pairing, a popup opened elsewhere does not.
TEST_F(NightmareIapBannerTest, APickOpensThePopupAndOnlyItsHideIsReported) {
    NightmareIapBanner* banner = MakeBanner(Variant::Revive);
    banner->pickButton->OnClicked.Invoke();
    EXPECT_EQ(clicks.count, 1);
    NightmareIapPopup* popup = ShownPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Placement(), IAPPlacement::revive_banner);
    EXPECT_FALSE(popup->AutoOpen());
    EXPECT_TRUE(banner->IsAwaitingPopupClose());
    popup->Hide(nullptr, true);
    EXPECT_EQ(closes.count, 1);

    NightmareIapHomeIcon* icon = MakeIcon();
    icon->OnClick();
    ASSERT_NE(ShownPopup(), nullptr);
    EXPECT_EQ(ShownPopup()->Placement(), IAPPlacement::home_icon_pack);
    ShownPopup()->Hide(nullptr, true);
    EXPECT_EQ(closes.count, 1) << "the banner opened nothing this time";
}

// The host's switch and opening handler: refused while CanClick says no; with a handler the popup
// opens only when the host runs the action it was given.
TEST_F(NightmareIapBannerTest, TheHostGatesAndDefersTheOpening) {
    NightmareIapBanner* banner = MakeBanner(Variant::Leaderboard);
    bool hostBusy = true;
    std::function<void()> deferred;
    banner->SetCanClick([&] { return !hostBusy; });
    banner->SetOpenPopupHandler([&](std::function<void()> open) { deferred = std::move(open); });

    banner->OnPickClicked();
    EXPECT_EQ(clicks.count, 0);
    EXPECT_FALSE(deferred);

    hostBusy = false;
    banner->OnPickClicked();
    EXPECT_EQ(clicks.count, 1);
    ASSERT_TRUE(deferred);
    EXPECT_EQ(ShownPopup(), nullptr) << "the host fades out first";
    deferred();
    ASSERT_NE(ShownPopup(), nullptr);
    EXPECT_EQ(ShownPopup()->Placement(), IAPPlacement::home_auto_popup);
}

// Trusted time outside the sale window: the banner and the icon show the mismatch tooltip (for
// three seconds) and open nothing.
TEST_F(NightmareIapBannerTest, ATapWithTrustedTimeOutsideTheSaleShowsOnlyTheMismatchTooltip) {
    FirstAutoPopupShown();
    NightmareIapBanner* banner = MakeBanner(Variant::Revive);
    NightmareIapHomeIcon* icon = MakeIcon();
    TrustedAt(kSaleEnd + TimeSpan::FromHours(1));
    ASSERT_TRUE(NightmareIapPopup::IsTimeCheated());

    banner->OnPickClicked();
    EXPECT_EQ(KitTooltipManager::Shown(), std::vector<std::string>{"Clock mismatch"});
    Frames(61);  // the tooltip manager drops a second request within one second
    icon->OnClick();
    EXPECT_EQ(KitTooltipManager::Shown(), (std::vector<std::string>{"Clock mismatch", "Clock mismatch"}));
    EXPECT_EQ(clicks.count, 0);
    EXPECT_FALSE(banner->IsAwaitingPopupClose());
    EXPECT_EQ(ShownPopup(), nullptr);
}

// The leaderboard host's way back: at once after a plain close; after a purchase, once the
// reward flow has finished, and only once.
TEST_F(NightmareIapBannerTest, TheHostComesBackAfterACloseAtOnceAndAfterAPurchaseWithTheRewardFlow) {
    NightmareIapBanner* banner = MakeBanner(Variant::Leaderboard);
    int cameBack = 0;
    platform::Delegate<> host([&] { banner->RunWhenPopupFlowEnds([&] { ++cameBack; }); });
    banner->OnPopupClosed.Add(host);

    banner->OnPickClicked();
    ShownPopup()->OnCloseClicked();
    EXPECT_EQ(cameBack, 1);
    EXPECT_FALSE(banner->IsWaitingForRewardFlow());

    // A purchase hide: the wait holds until the manager reports the reward flow's end (its
    // fallback release would report it two frames on; no frame passes here).
    Keep(GameObject::Create("NightmareIap"))->AddComponent<NightmareIapManager>();
    banner->OnPickClicked();
    platform::StoreProduct product;
    product.definition.id = NightmareIapManager::ProductId;
    ShownPopup()->OnPurchaseComplete(product);
    ASSERT_TRUE(NightmareIapPopup::LastHideWasPurchase());
    EXPECT_EQ(cameBack, 1);
    EXPECT_TRUE(banner->IsWaitingForRewardFlow());
    NightmareIapManager::OnRewardFlowFinished.Invoke();
    NightmareIapManager::OnRewardFlowFinished.Invoke();
    EXPECT_EQ(cameBack, 2);
    EXPECT_FALSE(banner->IsWaitingForRewardFlow());
    banner->OnPopupClosed.Remove(host);
}

// ---------------------------------------------------------------- revive carousel

// The carousel keeps still while the popup opened from the banner is up, and drops the banner
// (with its removal event) once the pack's countdown has run out.
TEST_F(NightmareIapBannerTest, TheReviveCarouselPausesForThePopupAndDropsTheEndedBanner) {
    // The carousel offers the pack's banner through the entry the feature registers.
    RegisterNightmareContinueBanner();
    struct Unregister {
        ~Unregister() { UnregisterNightmareContinueBanner(); }
    } unregister;
    GameObject* canvas = Keep(GameObject::CreateWith<platform::RectTransform>("Canvas"));
    canvas->AddComponent<platform::Canvas>();
    GameObject* areaObject =
        GameObject::CreateWith<platform::RectTransform>("BannerArea", &canvas->transform());
    static_cast<platform::RectTransform&>(areaObject->transform()).SetSizeDelta({1000, 360});
    auto* area = areaObject->AddComponent<ContinueBannerArea>();
    ContinueBannerConditions onlyTheNightmare;
    onlyTheNightmare.nightmareLevel = onlyTheNightmare.nightmareIapAvailable = true;
    onlyTheNightmare.specialDealBought = true;
    area->SetConditionsOverride(onlyTheNightmare);
    ASSERT_TRUE(area->Init());
    ASSERT_EQ(area->OfferedBanners(), std::vector<ContinueBannerKind>{ContinueBannerKind::Nightmare});
    auto* banner = area->Banners()[0]->gameObject().GetComponent<NightmareIapBanner>();
    ASSERT_NE(banner, nullptr);

    banner->OnPickClicked();
    EXPECT_TRUE(area->IsAutoMovePaused());
    ShownPopup()->OnCloseClicked();
    EXPECT_FALSE(area->IsAutoMovePaused());

    Counter removed;
    ContinueBannerArea::OnNightmareIapBannerRemoved.Add(removed.delegate);
    platform::DeviceClock::SetUtcNow(kSaleEnd);
    OneSecond();
    OneSecond();
    ContinueBannerArea::OnNightmareIapBannerRemoved.Remove(removed.delegate);
    EXPECT_EQ(removed.count, 1);
    EXPECT_EQ(area->BannerCount(), 0);
}

// ---------------------------------------------------------------- home icon

// On sale but not yet announced: hidden. Shown once the first automatic popup has hidden, with the
// plain packs-left number and the time left; a new sale cycle hides it again until its own first
// popup; the countdown's end hides it.
TEST_F(NightmareIapBannerTest, TheHomeIconWaitsForTheCyclesFirstAutomaticPopup) {
    NightmareIapHomeIcon* icon = MakeIcon();
    ASSERT_TRUE(NightmareIapService::IsAvailableNow());
    EXPECT_FALSE(icon->gameObject().activeSelf());

    FirstAutoPopupShown();
    NightmareIapPopup::OnPopupHidden.Invoke();
    EXPECT_TRUE(icon->gameObject().activeSelf());
    EXPECT_EQ(Text(icon->txtPacksLeft), "5");
    EXPECT_EQ(Text(icon->txtTimer), "02:00:00");
    platform::DeviceClock::SetUtcNow(kSaleEnd - TimeSpan::FromMinutes(30));
    OneSecond();
    EXPECT_EQ(Text(icon->txtTimer), "30:00");

    Store().SetString(NightmareIapConfig::LifecycleRemoteKey, kNextSaleLifecycle);
    icon->OnShowHomeIcon(HomeStartPhase::Post);
    EXPECT_FALSE(icon->gameObject().activeSelf()) << "a new cycle is announced by its popup first";

    FirstAutoPopupShown();
    icon->OnShowHomeIcon(HomeStartPhase::Post);
    ASSERT_TRUE(icon->gameObject().activeSelf());
    platform::DeviceClock::SetUtcNow(kSaleEnd);
    OneSecond();
    EXPECT_FALSE(icon->gameObject().activeSelf());
}

// ---------------------------------------------------------------- badge

// The badge follows the boost alone: shown with its time left even after the sale and the Nightmare
// event have ended, hidden within a second of the boost's end.
TEST_F(NightmareIapBannerTest, TheBadgeFollowsTheBoostNotTheSale) {
    GameObject* parent = Keep(GameObject::CreateWith<platform::RectTransform>("PlayButton"));
    NightmareIapDoubleTokenBadge* badge = NightmareIapDoubleTokenBadge::BuildUnder(*parent);
    EXPECT_FALSE(badge->root->activeSelf());

    const DateTime afterEverything(2026, 11, 20, 12, 0, 0, DateTimeKind::Utc);
    platform::DeviceClock::SetUtcNow(afterEverything);
    ASSERT_FALSE(NightmareIapService::IsAvailableNow());
    NightmareIapService::ActivateDoubleToken(TimeSpan::FromMinutes(60));
    OneSecond();
    EXPECT_TRUE(badge->root->activeSelf());
    EXPECT_EQ(Text(badge->txtTimer), "01:00:00");

    platform::DeviceClock::SetUtcNow(afterEverything + TimeSpan::FromMinutes(45));
    OneSecond();
    EXPECT_EQ(Text(badge->txtTimer), "15:00");
    platform::DeviceClock::SetUtcNow(afterEverything + TimeSpan::FromMinutes(60));
    OneSecond();
    EXPECT_FALSE(badge->root->activeSelf());
}

}  // namespace
