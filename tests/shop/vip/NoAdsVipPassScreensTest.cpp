#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "analytics/Metricove.h"
#include "boot/wiring/Wiring.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/engine/Templates.h"
#include "platform/services/store/ProductButton.h"
#include "platform/store/DeviceStore.h"
#include "platform/time/DateTime.h"
#include "platform/time/DateTimeOffset.h"
#include "platform/time/DeviceClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "player_data/record/NoAdsVipPassRules.h"
#include "shop/MetricoveButtonIAP.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"
#include "shop/vip/NoAdsVipPassHomeIcon.h"
#include "shop/vip/NoAdsVipPassInfoPopup.h"
#include "shop/vip/NoAdsVipPassPackView.h"
#include "shop/vip/NoAdsVipPassPopup.h"
#include "shop/vip/NoAdsVipPassShopGroup.h"
#include "support/RemoteTable.h"
#include "support/TempDir.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"
#include "ui_kit/rewards/Reward.h"
#include "ui_kit/widgets/TooltipContainer.h"

namespace {

using platform::DateTime;
using platform::DateTimeOffset;
using platform::GameObject;

constexpr int64_t kDay = NoAdsVipPassRules::DaySeconds;
constexpr int64_t kMidnight = 20'600 * kDay;
constexpr const char* kRemoteSwitch = "no_ads_limited_time_wtix_packs_eligible";

class Host : public platform::Behaviour {};

// The pass screens on a record of their own at level 12: packs of 1 and 7 days (the first one's
// gift holds two coin entries of 50), the pass on sale from level 5, trusted time from the start,
// and the engine's fixed frame step as the only clock.
class NoAdsVipPassScreensTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The foundation's hooks into the features, as the boot wires them.
        wiring::Foundation();
        platform::DeviceClock::SetUtcNow(DateTime::FromUnixTimeSeconds(kMidnight + 3600));
        engine = test::EngineWithTable(
            data.path(), resources.path(),
            R"({"VariableName": "no_ads_limited_time_wtix_packs_eligible", "Type": 1, "DefaultValue": "true"},
               {"VariableName": "lv_no_ads_eligible", "Type": 0, "DefaultValue": "5"})");
        auto record = GameData::CreateGameData();
        record->isNewUser = false;
        record->level = 12;
        GameData::Install(std::move(record));
        config = platform::ScriptableObject::CreateInstance<NoAdsVipPassConfigSO>();
        config->packs.resize(2);
        config->packs[0].days = 1;
        config->packs[0].logicId = IapLogicId::NoAdsVipPass1D;
        config->packs[0].productId = "puzzle.tanglory.mirthwind.vip1";
        config->packs[0].fallbackPrice = "$1.99";
        config->packs[0].dailyRewards = {Reward(Reward::Type::Coins, 50), Reward(Reward::Type::Coins, 50),
                                         Reward(Reward::Type::RvTicket, 3)};
        config->packs[1].days = 7;
        config->packs[1].logicId = IapLogicId::NoAdsVipPass7D;
        config->packs[1].productId = "puzzle.tanglory.mirthwind.vip7";
        config->packs[1].fallbackPrice = "$4.99";
        NoAdsVipPass::SetConfig(config);
        TrustTimeProvider::Instance()->HandleSuccess(DateTimeOffset::FromUnixTimeSeconds(kMidnight + 3600));
        ASSERT_TRUE(NoAdsVipPass::IsTrusted());
        host = GameObject::Create("Host")->AddComponent<Host>();
        KitTooltipManager::ResetForTests();
        TooltipContainer::ResetForTests();
    }
    void TearDown() override {
        wiring::UnwireFoundation();
        NoAdsVipPass::ResetState();
        KitTooltipManager::ResetForTests();
        TooltipContainer::ResetForTests();
        GameData::Install(nullptr);
        engine.reset();
        platform::DeviceClock::Reset();
    }
    GameData& Data() { return *GameData::Instance(); }
    // Trusted now with its fraction of a second.
    static double PreciseNow() {
        return static_cast<double>(TrustTimeProvider::Instance()->Now().ToUnixTimeMilliseconds()) / 1000.0;
    }
    // A 1-day pass of pack 0 whose expiry is the given unix second.
    void PassEndingAt(int64_t expiry) {
        Data().RecordVipPassPurchase(0, 1, NoAdsVipPass::Now());
        Data().vipPassExpiryUtc = expiry;
        ASSERT_TRUE(NoAdsVipPass::IsActive());
    }
    NoAdsVipPassHomeIcon* MakeIcon() {
        platform::ConstructionScope scope;
        GameObject* root = UiTemplate::Child(*GameObject::Create("Column"), "VipIcon", {0, 0}, {130, 130});
        root->AddComponent<platform::LayoutElement>();
        platform::Button* button = UiTemplate::ButtonChild(*root, "Content", {0, 0}, {130, 130});
        auto* icon = root->AddComponent<NoAdsVipPassHomeIcon>();
        icon->content = &button->gameObject();
        icon->slot = button->gameObject().GetComponent<platform::Image>();
        icon->stateLabel = UiTemplate::TextChild(button->gameObject(), "Txt");
        icon->button = button->gameObject().AddComponent<KitButton>();
        return icon;
    }
    static bool Shows(const NoAdsVipPassHomeIcon* icon) { return icon->content->activeSelf(); }
    static bool Ignored(NoAdsVipPassHomeIcon* icon) {
        return icon->gameObject().GetComponent<platform::LayoutElement>()->ignoreLayout();
    }
    NoAdsVipPassPopup* ShowingPopup() {
        return FrameManager::Instance()->CheckShowingFrame<NoAdsVipPassPopup>();
    }

    test::TempDir data;
    test::TempDir resources;
    std::unique_ptr<platform::Engine> engine;
    NoAdsVipPassConfigSO* config = nullptr;
    Host* host = nullptr;
};

// The home icon's only timer: a real-time wait of max(1 s, the remaining whole seconds), then a
// refresh into the sale state.
TEST_F(NoAdsVipPassScreensTest, TheHomeIconRefreshesIntoTheSaleWhenThePassRunsOut) {
    struct Row {
        const char* name;
        double fractionAtStart;  // where in the current second the icon is made
        int64_t expiryAfter;     // whole seconds after that second
        double waitSeconds;      // the wait the icon must take
    };
    const Row rows[] = {
        {"30 seconds left", 0.0, 30, 30.0},
        {"0.2 seconds left", 0.8, 1, 1.0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Move into the wanted fraction of a second, then end the pass on a whole second.
        const double now = PreciseNow();
        const double step = std::fmod(r.fractionAtStart - (now - std::floor(now)) + 1.0, 1.0);
        if (step > 0.001) engine->Tick(step);
        const int64_t second = static_cast<int64_t>(std::floor(PreciseNow() + 0.0005));
        PassEndingAt(second + r.expiryAfter);
        NoAdsVipPassHomeIcon* icon = MakeIcon();
        ASSERT_TRUE(Shows(icon));
        EXPECT_EQ(icon->slot->sprite(), icon->activeSlot);
        EXPECT_TRUE(icon->IsWaitingForExpiry());

        engine->Tick(r.waitSeconds - 0.05);
        EXPECT_EQ(icon->slot->sprite(), icon->activeSlot) << "the wait is not over";
        EXPECT_TRUE(icon->IsWaitingForExpiry());
        engine->Tick(0.1);
        EXPECT_FALSE(icon->IsWaitingForExpiry());
        EXPECT_EQ(icon->slot->sprite(), icon->saleSlot);
        EXPECT_TRUE(Shows(icon)) << "a pack can be sold again";

        Data().DebugClearVipPass();
        platform::Object::DestroyImmediate(&icon->gameObject());
    }
}

TEST_F(NoAdsVipPassScreensTest, TheHomeIconTapFollowsThePassState) {
    NoAdsVipPassPopup::RegisterTemplate();
    NoAdsVipPassHomeIcon* icon = MakeIcon();
    ASSERT_TRUE(Shows(icon));
    EXPECT_FALSE(Ignored(icon));
    EXPECT_EQ(icon->slot->sprite(), icon->saleSlot);

    // For sale: the popup opens bound to the icon's placement, with no close action.
    icon->OnClick();
    NoAdsVipPassPopup* popup = ShowingPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Placement(), IAPPlacement::home_icon_pack);
    EXPECT_FALSE(popup->HasCloseAction());
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);
    popup->OnClickClose();
    ASSERT_EQ(ShowingPopup(), nullptr);

    // The remote switch turned off: the tap hides the icon instead of opening anything.
    engine->Store()->SetInt(kRemoteSwitch, 0);
    icon->OnClick();
    EXPECT_EQ(ShowingPopup(), nullptr);
    EXPECT_FALSE(Shows(icon));
    EXPECT_TRUE(Ignored(icon)) << "the row closes the gap";

    // Running (the switch does not matter then): the remaining-time tooltip for 3 seconds.
    PassEndingAt(NoAdsVipPass::Now() + 2 * 3600);
    EXPECT_TRUE(Shows(icon)) << "the pass's change event refreshed it";
    icon->OnClick();
    EXPECT_EQ(ShowingPopup(), nullptr);
    ASSERT_EQ(KitTooltipManager::Shown().size(), 1u);
    EXPECT_EQ(KitTooltipManager::Shown().back(),
              NoAdsVipPass::FormatTooltip(NoAdsVipPass::RemainingSeconds()));
}

// A purchase is told apart from a mere change by the record's purchase count: then the opener's
// purchase flow takes over and the close action is dropped; ShowAndWait ends with the hide.
TEST_F(NoAdsVipPassScreensTest, APackBoughtWhileThePopupShowsHandsOverToTheOpener) {
    int started = 0, done = 0;
    platform::ScopedLogCapture log;
    host->StartCoroutine(NoAdsVipPassPopup::ShowAndWait(
        IAPPlacement::reach_level, [&] { ++started; }, [&] { ++done; }));
    NoAdsVipPassPopup* popup = ShowingPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Placement(), IAPPlacement::reach_level);
    EXPECT_EQ(popup->PurchaseCountAtShow(), 0);
    EXPECT_EQ(popup->packs[0]->gameObject().activeSelf(), true);
    EXPECT_EQ(popup->packs[2]->gameObject().activeSelf(), false) << "no third pack configured";
    EXPECT_EQ(popup->packs[0]->coinAmount->text(), "100") << "two coin entries of 50";
    EXPECT_EQ(popup->packs[0]->ticketAmount->text(), "x3");
    // "iap_show" for every pack on sale, in view order, under the popup's placement.
    std::vector<std::string> shows;
    for (const auto& entry : log->Entries())
        if (entry.message.find("[TrackingEvent] iap_show") != std::string::npos)
            shows.push_back(entry.message);
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_NE(shows[0].find("vip1"), std::string::npos) << shows[0];
    EXPECT_NE(shows[1].find("vip7"), std::string::npos) << shows[1];
    EXPECT_NE(shows[0].find("reach_level"), std::string::npos) << shows[0];
    EXPECT_NE(shows[0].find("multiple_pack"), std::string::npos) << shows[0];

    // A change that is no purchase only refreshes.
    NoAdsVipPass::NotifyChanged();
    EXPECT_EQ(ShowingPopup(), popup);
    EXPECT_EQ(started, 0);

    ASSERT_TRUE(NoAdsVipPass::RecordPurchase(IapLogicId::NoAdsVipPass7D));
    EXPECT_EQ(started, 1);
    EXPECT_EQ(ShowingPopup(), nullptr);
    EXPECT_TRUE(NoAdsVipPass::IsHoldingFlow());
    EXPECT_EQ(done, 0) << "the info popup's tap runs it";

    // The info popup resumes the held flow once tapped.
    NoAdsVipPassInfoPopup::RegisterTemplate();
    auto* info = FrameManager::Instance()->Push<NoAdsVipPassInfoPopup>();
    ASSERT_NE(info, nullptr);
    engine->RunSeconds(0.6);
    ASSERT_TRUE(info->btnTap->interactable());
    info->btnTap->Press();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(NoAdsVipPass::IsHoldingFlow());
}

TEST_F(NoAdsVipPassScreensTest, ShowAndWaitEndsWithTheHide) {
    NoAdsVipPassPopup::RegisterTemplate();
    bool ended = false;
    auto waiter = [&]() -> platform::Routine {
        co_await NoAdsVipPassPopup::ShowAndWait(IAPPlacement::home_auto_popup, nullptr, nullptr);
        ended = true;
    };
    host->StartCoroutine(waiter());
    NoAdsVipPassPopup* popup = ShowingPopup();
    ASSERT_NE(popup, nullptr);
    engine->RunFrames(3);
    EXPECT_FALSE(ended);
    popup->OnClickClose();
    engine->RunFrames(1);
    EXPECT_TRUE(ended);

    // A popup turned off without a hide (a scene load) ends the wait as well.
    ended = false;
    host->StartCoroutine(waiter());
    ASSERT_NE(ShowingPopup(), nullptr);
    FrameManager::Instance()->TurnOffAllFrames();
    EXPECT_TRUE(engine->RunUntil([&] { return ended; }, 3));
}

TEST_F(NoAdsVipPassScreensTest, TheCloseActionRunsOnceAfterTheHide) {
    NoAdsVipPassPopup::RegisterTemplate();
    int closed = 0;
    bool hiddenWhenRun = false;
    NoAdsVipPassPopup* popup = FrameManager::Instance()->Push<NoAdsVipPassPopup>([&](NoAdsVipPassPopup* p) {
        p->Bind(
            IAPPlacement::reach_level,
            [&, p] {
                ++closed;
                hiddenWhenRun = !p->gameObject().activeSelf();
            },
            nullptr, nullptr);
    });
    ASSERT_NE(popup, nullptr);
    popup->OnClickClose();
    popup->OnClickClose();
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(hiddenWhenRun);
    // A hidden popup hears no more pass changes.
    ASSERT_TRUE(NoAdsVipPass::RecordPurchase(IapLogicId::NoAdsVipPass1D));
    EXPECT_FALSE(NoAdsVipPass::IsHoldingFlow());
}

// The tap waits one frame, then max(0.5 s, the show animation) of real time.
TEST_F(NoAdsVipPassScreensTest, TheInfoPopupTapOpensAfterItsDelay) {
    struct Row {
        float animation;
        double delay;
    };
    const Row rows[] = {{0.3f, 0.5}, {0.8f, 0.8}, {-1.f, 0.5}};
    NoAdsVipPassInfoPopup::RegisterTemplate();
    auto* info = FrameManager::Instance()->GetFrame<NoAdsVipPassInfoPopup>();
    ASSERT_NE(info, nullptr);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.animation);
        if (r.animation >= 0)
            info->animator->SetRuntimeAnimatorController(platform::RuntimeAnimatorController::FromJson(
                R"({"states": [{"name": "Show", "length": )" + std::to_string(r.animation) +
                R"(}], "defaultState": "Show"})"));
        else
            info->animator.Reset();  // no animator at all
        FrameManager::Instance()->Push<NoAdsVipPassInfoPopup>();
        EXPECT_FALSE(info->btnTap->interactable());
        engine->Tick(1.0 / 60);  // the frame first
        engine->Tick(r.delay - 0.02);
        EXPECT_FALSE(info->btnTap->interactable());
        engine->Tick(0.04);
        EXPECT_TRUE(info->btnTap->interactable());
        info->OnClickTap();
        EXPECT_FALSE(info->btnTap->interactable());
        EXPECT_FALSE(info->gameObject().activeSelf());
    }
}

// Pack views bind from the configuration; the shop group shows its root while any pack sells.
TEST_F(NoAdsVipPassScreensTest, PackViewsAndTheShopGroupFollowWhatCanBeSold) {
    NoAdsVipPassShopGroup::RegisterTemplate();
    GameObject* made = platform::Instantiate(NoAdsVipPassShopGroup::TemplateName);
    ASSERT_NE(made, nullptr);
    auto* group = made->GetComponent<NoAdsVipPassShopGroup>();
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->packs.size(), 3u);
    for (const auto& view : group->packs) EXPECT_TRUE(view->IsShopBanner());
    EXPECT_TRUE(group->root->activeSelf());
    EXPECT_EQ(group->VisibleCount(), 2);
    NoAdsVipPassPackView& first = *group->packs[0];
    EXPECT_EQ(first.ProductButton()->productId, config->packs[0].productId);
    EXPECT_EQ(first.MetricoveButton()->PackName(), config->packs[0].PackName());
    EXPECT_EQ(first.LocalizedPrice(), "$1.99") << "no store product: the fallback";
    engine->RunFrames(1);
    EXPECT_FALSE(group->IsLayoutDirty()) << "rebuilt after the frame's updates";

    // The ticket's bubble.
    first.ShowTicketTooltip();
    EXPECT_TRUE(TooltipContainer::IsShowing());
    EXPECT_EQ(TooltipContainer::CurrentAnchor(), &first.ticket->gameObject());

    // A running pass sells nothing: the whole group hides, and comes back when it runs out.
    PassEndingAt(NoAdsVipPass::Now() + 3600);
    EXPECT_FALSE(group->root->activeSelf());
    EXPECT_TRUE(group->IsLayoutDirty());
    Data().DebugClearVipPass();
    EXPECT_TRUE(group->root->activeSelf());

    // No configuration: hidden.
    NoAdsVipPass::SetConfig(nullptr);
    group->Refresh();
    EXPECT_FALSE(group->root->activeSelf());
    NoAdsVipPass::SetConfig(config);
}

}  // namespace

namespace {

// The screens read the configuration on every refresh, also under a later engine (the host's
// runs, a test after another): the cached asset must not outlive the engine that loaded it.
TEST(NoAdsVipPassConfigLifetimeTest, AConfigurationOfAFinishedEngineIsNotReused) {
    {
        platform::Engine first;
        auto* own = platform::ScriptableObject::CreateInstance<NoAdsVipPassConfigSO>();
        NoAdsVipPass::SetConfig(own);
        ASSERT_EQ(NoAdsVipPass::Config(), own);
    }
    platform::EngineOptions options;
    options.resourceDir = TANGLORY_RESOURCE_DIR;  // the shipped packs
    platform::Engine second(options);
    NoAdsVipPassConfigSO* loaded = NoAdsVipPass::Config();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->packs.size(), 3u);
    NoAdsVipPass::ResetState();
}

}  // namespace
