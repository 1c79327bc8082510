// The purchase bonus's popup, home icon, shop entry and home-flow step on the screens' fixture: a
// set-1 strategy whose tiers 1 and 2 have looks of the test's own, the offer's tier pinned through
// the manager's override.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/MediationManager.h"
#include "analytics/Metricove.h"
#include "events/EventPayloadStorage.h"
#include "ui_kit/frames/FrameManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Transform.h"
#include "platform/services/store/ProductButton.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/deals/purchase_bonus/PurchaseBonusShopPackManager.h"
#include "shop/deals/purchase_bonus/PurchaseBonusStepSO.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusHomeIcon.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusHomeIconDisplayer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusPopup.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusRewardDisplayer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusShopBannerDisplayer.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusShopItem.h"
#include "shop/deals/purchase_bonus/ui/PurchaseBonusUiFixture.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/KitTooltipManager.h"

namespace {

using namespace test;

// Log sink that keeps error messages in arrival order and drops other log types. The fixture
// registers it for the length of a test, so a test can check both that a certain error was written
// and that none was.
class ErrorLog final : public platform::ILogSink {
  public:
    void Write(platform::LogType type, std::string_view message) override {
        if (type == platform::LogType::Error) errors.emplace_back(message);
    }
    // Matches by substring and case, so a test can name the part of the message it cares about.
    // With no errors recorded the answer is false, whatever the text.
    bool Has(std::string_view text) const {
        for (const std::string& line : errors)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> errors;
};

// Shared ground for the popup, icon, shop and step tests below. Tiers 1 and 2 of set 1 have looks
// and stages here, so tier 3 serves as the tier with no data, and an emptied table serves as the
// failed load.
class PurchaseBonusScreensTest : public PurchaseBonusUiFixture {
  protected:
    void SetUp() override {
        // The base fixture has to run first: the lines below already reach into configs and its
        // strategy list.
        PurchaseBonusUiFixture::SetUp();
        for (const char* kind : {"Header", "Body", "Icon", "Banner"})
            for (int tier = 1; tier <= 2; ++tier) {
                const std::string path = LookPath(kind, tier);
                // Template registrations outlive a test, so a path registered by an earlier test
                // is left as it is. The lambda copies the path because it runs when the template
                // is built, after this loop's string is gone. Naming the root after its path is
                // what lets Placed compare a look with LookPath.
                if (!platform::Templates::Has(path))
                    platform::Templates::Register(path, [path](platform::GameObject& root) { root.SetName(path); });
            }
        PurchaseBonusStrategy& strategy = configs->strategies->front();
        strategy.stages = std::vector<PurchaseBonusPopupTierStage>{PopupStage(1), PopupStage(2)};
        strategy.homeIconStages = std::vector<PurchaseBonusHomeIconStage>{IconStage(1), IconStage(2)};
        strategy.shopBannerStages = std::vector<PurchaseBonusShopBannerStage>{BannerStage(1), BannerStage(2)};
        // Comes after all three tables are replaced, so that nothing cached from the earlier
        // stages answers a lookup.
        strategy.InvalidateCache();
        log = std::make_shared<ErrorLog>();
        platform::Debug::AddSink(log);
    }
    void TearDown() override {
        // The sink, the ads flag and the placement are global and would leak into the next test.
        // The ads test, for one, ends with the flag raised on purpose.
        platform::Debug::RemoveSink(log);
        MediationManager::ToggleIsShowingAds(false);
        Metricove::Data().IAPPlacement = IAPPlacement::none;
        PurchaseBonusUiFixture::TearDown();
    }

    // Builds the one string used as template path, stage resource path and expected look name:
    // kind "Header" with tier 1 gives "PurchaseBonusTest/Header1".
    static std::string LookPath(const char* kind, int tier) {
        return std::string("PurchaseBonusTest/") + kind + std::to_string(tier);
    }
    static PurchaseBonusPopupTierStage PopupStage(int tier) {
        PurchaseBonusPopupTierStage stage;
        stage.set = 1;
        stage.tier = tier;
        stage.headerResourcePath = LookPath("Header", tier);
        stage.bodyResourcePath = LookPath("Body", tier);
        return stage;
    }
    static PurchaseBonusHomeIconStage IconStage(int tier) {
        PurchaseBonusHomeIconStage stage;
        stage.set = 1;
        stage.tier = tier;
        stage.iconResourcePath = LookPath("Icon", tier);
        return stage;
    }
    static PurchaseBonusShopBannerStage BannerStage(int tier) {
        PurchaseBonusShopBannerStage stage;
        stage.set = 1;
        stage.tier = tier;
        stage.bannerResourcePath = LookPath("Banner", tier);
        return stage;
    }
    // Clears the cache before handing out the reference, not after the caller's write. Assign the
    // new table in the same statement, as the tests do; a lookup made in between could fill the
    // cache from the old table.
    PurchaseBonusStrategy& Strategy1() {
        PurchaseBonusStrategy& strategy = configs->strategies->front();
        strategy.InvalidateCache();
        return strategy;
    }
    // Pins the pair the manager reports, with the set fixed at 1, the set the test's stages are
    // written for.
    void PinTier(int tier) { manager->overrideSetAndTier = {1, tier}; }

    // The names of the looks placed under a slot (a copy's name carries the engine's suffix).
    static std::vector<std::string> Placed(const platform::Ref<platform::Transform>& slot) {
        // Lists every child in order rather than the first, so comparing with a one-element vector
        // also proves that no second or stale look is left in the slot.
        std::vector<std::string> names;
        for (int i = 0; i < slot->childCount(); ++i) {
            std::string name = slot->GetChild(i)->gameObject().name();
            // Cuts from the suffix on: "PurchaseBonusTest/Icon1(Clone)" becomes
            // "PurchaseBonusTest/Icon1". A name without the suffix is kept whole.
            if (const auto cut = name.find("(Clone)"); cut != std::string::npos) name.resize(cut);
            names.push_back(name);
        }
        return names;
    }
    // An empty reference counts as not shown. The check reads the object's own flag, so a hidden
    // parent does not change the answer.
    static bool Shown(const platform::Ref<platform::GameObject>& object) { return object && object->activeSelf(); }

    // The template is registered before the push that needs it, and two frames then let the popup
    // come up. A second call after a close can return the same cached popup, which the tests on
    // reopening rely on.
    PurchaseBonusPopup* Open() {
        PurchaseBonusPopup::RegisterTemplate();
        PurchaseBonusPopup* popup = FrameManager::Instance()->Push<PurchaseBonusPopup>();
        Frames(2);
        return popup;
    }

    // Held by the fixture as well as by the debug log, so tests can read it and TearDown can
    // remove the very sink that was added.
    std::shared_ptr<ErrorLog> log;
};

// ---------------------------------------------------------------- popup

TEST_F(PurchaseBonusScreensTest, PopupKeepsTheOfferItFirstReadUntilTheNextHomeStart) {
    // The argument is the pack's age, not its remaining time: one hour is well inside the
    // lifetime, while the tests for an ended pack use 25 hours.
    StartPack(TimeSpan::FromHours(1));
    PinTier(1);
    PurchaseBonusPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    PurchaseBonusPopupDisplayer* looks = popup->displayer.Get();
    EXPECT_EQ(Placed(looks->headerParent), std::vector<std::string>{LookPath("Header", 1)});
    EXPECT_EQ(Placed(looks->contentParent), std::vector<std::string>{LookPath("Body", 1)});
    EXPECT_FALSE(Shown(looks->headerFallback));
    EXPECT_FALSE(Shown(looks->contentFallback));

    // The tier moves on while the home screen stays: reopening shows the first reading, once.
    popup->OnClose();
    Frames(2);
    // Moving the pinned tier while the popup is closed separates the two sources: the manager now
    // says 2, but the reopened popup, its looks and its reward panel must all still say 1.
    PinTier(2);
    ASSERT_EQ(Open(), popup);
    EXPECT_EQ(popup->CachedTier(), 1);
    EXPECT_EQ(Placed(looks->headerParent), std::vector<std::string>{LookPath("Header", 1)});
    EXPECT_EQ(popup->rewardDisplayer->tier, 1);

    popup->OnClose();
    Frames(2);
    // The Pre phase makes the popup forget its reading, so the next opening takes tier 2. One look
    // per slot afterwards shows that the tier 1 looks were taken out and not just covered.
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
    Open();
    EXPECT_EQ(popup->CachedTier(), 2);
    EXPECT_EQ(Placed(looks->headerParent), std::vector<std::string>{LookPath("Header", 2)});
    EXPECT_EQ(Placed(looks->contentParent), std::vector<std::string>{LookPath("Body", 2)});
    EXPECT_EQ(popup->rewardDisplayer->tier, 2);
    // Closed before the test ends so that the shared FrameManager is not left with this popup
    // open.
    popup->OnClose();
    Frames(2);
}

// Two different causes lead to the same fallback. A tier absent from a filled table is an ordinary
// gap and stays quiet; a table with no stages at all is reported as a loading error.
TEST_F(PurchaseBonusScreensTest, PopupSlotsFallBackWhenTheStageCannotBeHad) {
    struct Case {
        const char* name;
        int tier;
        bool emptyPopupArray;
        bool logged;
    };
    const Case cases[] = {
        {"tier without a popup stage", 3, false, false},
        {"popup-stage array holding no stage", 1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is shared by the whole loop, so it is emptied to keep one case's error from
        // answering for the next.
        log->errors.clear();
        if (c.emptyPopupArray) Strategy1().stages = std::vector<PurchaseBonusPopupTierStage>{};
        // The displayer is built bare, without a popup, so its own choice between look and
        // fallback is what gets tested. The fallbacks sit beside the slots, which lets a child
        // count of 0 mean that no look was placed.
        platform::GameObject* root = Make("Looks");
        auto* looks = root->AddComponent<PurchaseBonusPopupDisplayer>();
        looks->headerParent = &Make("Header", &root->transform())->transform();
        looks->contentParent = &Make("Body", &root->transform())->transform();
        looks->headerFallback = Make("HeaderFallback", &root->transform());
        looks->contentFallback = Make("BodyFallback", &root->transform());
        looks->SetupPopup(1, c.tier);
        looks->ForceRefresh();
        EXPECT_TRUE(Shown(looks->headerFallback));
        EXPECT_TRUE(Shown(looks->contentFallback));
        EXPECT_EQ(looks->headerParent->childCount(), 0);
        EXPECT_EQ(looks->contentParent->childCount(), 0);
        EXPECT_EQ(log->Has("Error loading PurchaseBonusPopupTierStage for set 1 tier 1"), c.logged);
        // Puts the filled table back, through Strategy1 so the cache is dropped too, and the next
        // pass does not inherit an emptied one.
        Strategy1().stages = std::vector<PurchaseBonusPopupTierStage>{PopupStage(1), PopupStage(2)};
    }
}

TEST_F(PurchaseBonusScreensTest, PopupHoldsAdsBackWhileOpenAndEveryHideLowersTheFlag) {
    StartPack(TimeSpan::FromHours(1));
    PinTier(1);
    PurchaseBonusPopup* popup = Open();
    EXPECT_TRUE(MediationManager::IsShowingAds);

    // The purchase path hides without the close button: the flag must not stay up.
    platform::StoreProduct product;
    popup->OnPurchaseComplete(product);
    // Gives the hide thirty frames to finish before activeSelf is read.
    Frames(30);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(MediationManager::IsShowingAds);

    // The second round leaves by the close route. It also shows that reopening the cached popup
    // raises the flag again, not just its first showing.
    Open();
    EXPECT_TRUE(MediationManager::IsShowingAds);
    popup->OnClose();
    Frames(30);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_FALSE(MediationManager::IsShowingAds);

    // A purchase reported to the hidden, cached popup does not touch the flag it no longer holds.
    MediationManager::ToggleIsShowingAds(true);
    popup->OnPurchaseComplete(product);
    EXPECT_TRUE(MediationManager::IsShowingAds);
}

TEST_F(PurchaseBonusScreensTest, ClosingThePopupSettlesALastChance) {
    // Restored after a restart: a pack past its lifetime, kept on show as a last chance.
    StartPack(TimeSpan::FromHours(25));
    PinTier(1);
    auto payload = PurchaseBonusService::GetPayLoad();
    // The last-chance mark and the session flag in the player record must both be stored before
    // RestoreSession runs, since that call rebuilds the manager's state from what was saved. The
    // assertion below confirms that the restore accepted them.
    payload->pendingExpiredLastChance = true;
    PurchaseBonusService::SavePayLoad(payload);
    GameData::Instance()->SetIsPurchaseBonusSessionActive(true);
    manager->RestoreSession();
    ASSERT_TRUE(manager->HasPendingExpiredOffer());
    PurchaseBonusPopup* popup = Open();
    std::vector<PurchaseBonusEndReason> ends;
    // The listener writes into a local vector by reference, so it has to be removed from the
    // manager before the test returns.
    platform::Delegate<PurchaseBonusEndReason> listener([&ends](PurchaseBonusEndReason reason) { ends.push_back(reason); });
    manager->OnSessionEndAction.Add(listener);
    popup->OnClose();
    // Removed before any frame passes, so the single Expired recorded must have been raised inside
    // OnClose itself, not by a later tick.
    manager->OnSessionEndAction.Remove(listener);
    Frames(30);
    EXPECT_FALSE(manager->HasPendingExpiredOffer());
    EXPECT_EQ(ends, std::vector<PurchaseBonusEndReason>{PurchaseBonusEndReason::Expired});
    EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(PurchaseBonusScreensTest, ADestroyedPopupLeavesTheHomeStartHooks) {
    PurchaseBonusPopup* popup = Open();
    ASSERT_NE(popup, nullptr);
    popup->OnClose();
    Frames(30);
    // Told apart by instance id: the allocator may hand the freed popup's block to the new one.
    const int32_t destroyedId = popup->GetInstanceID();
    // Destroys at once rather than at the end of a frame, so the hook must already be gone when
    // the next line invokes it.
    platform::Object::DestroyImmediate(&popup->gameObject());
    // A hook left behind would call into the freed popup here.
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
    // A new instance still takes the hook.
    PurchaseBonusPopup* again = Open();
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->GetInstanceID(), destroyedId) << "a new popup, not the destroyed one";
    again->OnClose();
    Frames(30);
    // Showing the popup cleared the first-show mark. Seeing it false here and true after the next
    // Pre proves that the new instance's own hook ran.
    EXPECT_FALSE(again->IsFirstShowInHomeSession());
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Pre);
    EXPECT_TRUE(again->IsFirstShowInHomeSession());
}

// ---------------------------------------------------------------- home icon

class PurchaseBonusHomeIconTest : public PurchaseBonusScreensTest {
  protected:
    // Wires a home icon by hand, with its look and its countdown. InitHomeIcon comes last because
    // it should find the button and the displayer already in place.
    void SetUp() override {
        PurchaseBonusScreensTest::SetUp();
        platform::GameObject* root = Make("PurchaseBonusHomeIcon");
        icon = root->AddComponent<PurchaseBonusHomeIcon>();
        icon->button = root->AddComponent<KitButton>();
        platform::GameObject* slot = Make("IconSlot", &root->transform());
        look = slot->AddComponent<PurchaseBonusHomeIconDisplayer>();
        look->homeIconParent = &slot->transform();
        // The fallback hangs under the root, not under the slot, so the slot's children are placed
        // looks and nothing else.
        look->homeIconFallback = Make("Fallback", &root->transform());
        icon->homeIconDisplayer = look;
        timer = Make("Timer", &root->transform())->AddComponent<PurchaseBonusTimer>();
        timer->enableClockAnim = false;
        timer->timerText = Make("Text", &timer->transform())->AddComponent<platform::Text>();
        icon->InitHomeIcon();
    }
    bool IconShown() const { return icon->gameObject().activeSelf(); }

    PurchaseBonusHomeIcon* icon = nullptr;
    PurchaseBonusHomeIconDisplayer* look = nullptr;
    PurchaseBonusTimer* timer = nullptr;
};

// The icon depends on the pack and the progression, not on the clock being right. In the rollback
// case a pack one hour old meets a clock moved back two hours, an hour before its start, and the
// icon still shows.
TEST_F(PurchaseBonusHomeIconTest, PostHomeStartShowsTheIconOnlyForARunningPackOfAnOpenProgression) {
    struct Case {
        const char* name;
        bool pack;
        TimeSpan age;
        TimeSpan clockMove;
        bool completed;
        bool shown;
    };
    const Case cases[] = {
        {"active pack", true, TimeSpan::FromHours(1), TimeSpan(), false, true},
        {"clock rolled back", true, TimeSpan::FromHours(1), TimeSpan::FromHours(-2), false, true},
        {"expired, no session", true, TimeSpan::FromHours(25), TimeSpan(), false, false},
        {"no pack", false, TimeSpan(), TimeSpan(), false, false},
        {"progression completed", true, TimeSpan::FromHours(1), TimeSpan(), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventPayloadStorage::Reset(PurchaseBonusService::EventId);
        // The clock is put back before StartPack, which sets the pack's age against it; otherwise
        // the rollback case would shift the cases after it.
        platform::DeviceClock::SetUtcNow(DateTime(2026, 8, 4, 3, 0, 0, platform::DateTimeKind::Utc));
        if (c.pack) StartPack(c.age);
        auto payload = PurchaseBonusService::GetPayLoad();
        // Progression 0 stands for completed and 1 for open. It is set to 1 even without a pack,
        // so that the missing pack alone accounts for the hidden icon.
        payload->progression = c.completed ? 0 : 1;
        PurchaseBonusService::SavePayLoad(payload);
        MoveClock(c.clockMove);
        // Starts from the opposite of the expected state. An unchanged icon after Pre then means
        // Pre did nothing, and the right state after Post means Post set it.
        icon->gameObject().SetActive(!c.shown);
        // Pre does nothing; Post decides.
        icon->OnShowHomeIcon(HomeStartPhase::Pre);
        EXPECT_EQ(IconShown(), !c.shown);
        icon->OnShowHomeIcon(HomeStartPhase::Post);
        EXPECT_EQ(IconShown(), c.shown);
        if (c.shown) {
            // The tier is not pinned here, so the expected look is taken from the manager's own
            // answer.
            EXPECT_EQ(Placed(look->homeIconParent), std::vector<std::string>{LookPath("Icon", manager->CurrentTier())});
            // A running pack (rolled back or not) keeps its countdown going.
            EXPECT_FALSE(timer->IsWaitingForStartSession());
        }
    }
}

// Unlike the popup and the banner, the icon logs even an ordinary missing tier. An emptied table
// logs both messages, the loading error and the missing data.
TEST_F(PurchaseBonusHomeIconTest, IconLookFallsBackAndLogsWithoutStageData) {
    look->SetupHomeIcon(1, 3);
    look->ForceRefresh();
    EXPECT_TRUE(Shown(look->homeIconFallback));
    EXPECT_TRUE(log->Has("No data found for set 1 tier 3"));
    EXPECT_FALSE(log->Has("Error loading PurchaseBonusHomeIconStage"));

    log->errors.clear();
    Strategy1().homeIconStages = std::vector<PurchaseBonusHomeIconStage>{};
    look->SetupHomeIcon(1, 1);
    look->ForceRefresh();
    EXPECT_TRUE(Shown(look->homeIconFallback));
    EXPECT_EQ(look->homeIconParent->childCount(), 0);
    EXPECT_TRUE(log->Has("Error loading PurchaseBonusHomeIconStage for set 1 tier 1"));
    EXPECT_TRUE(log->Has("No data found for set 1 tier 1"));
}

TEST_F(PurchaseBonusHomeIconTest, SessionEventsAndTheTapFollowTheManager) {
    StartPack(TimeSpan::FromHours(1));
    icon->OnShowHomeIcon(HomeStartPhase::Post);
    ASSERT_TRUE(IconShown());
    // Bought: the session end leaves the icon to the reward granting.
    manager->OnSessionEndAction.Invoke(PurchaseBonusEndReason::Bought);
    EXPECT_TRUE(IconShown());
    // A purchase hides the icon in two steps: the Bought end leaves it up, and the granting event
    // takes it down. An Expired end, tested below, hides it directly.
    manager->OnRewardGrantingAction.Invoke();
    EXPECT_FALSE(IconShown());
    manager->OnSessionStartAction.Invoke();
    EXPECT_TRUE(IconShown());
    manager->OnSessionEndAction.Invoke(PurchaseBonusEndReason::Expired);
    EXPECT_FALSE(IconShown());

    // The tap with the clock moved back: only the mismatch tooltip.
    icon->gameObject().SetActive(true);
    MoveClock(TimeSpan::FromHours(-2));
    icon->OnClick();
    Frames(2);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::none);
    EXPECT_EQ(FrameManager::Instance()->CheckShowingFrame<PurchaseBonusPopup>(), nullptr);
    // Exactly one tooltip: the blocked tap explains itself once, and leaves the placement unset
    // and the popup closed.
    EXPECT_EQ(KitTooltipManager::Shown().size(), 1u);

    // With the clock right again the tap opens the popup from the icon's placement.
    MoveClock(TimeSpan::FromHours(2));
    icon->OnClick();
    Frames(2);
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_icon_pack);
    PurchaseBonusPopup* popup = FrameManager::Instance()->CheckShowingFrame<PurchaseBonusPopup>();
    ASSERT_NE(popup, nullptr);
    popup->OnClose();
    Frames(30);
}

TEST_F(PurchaseBonusHomeIconTest, ADestroyedIconLeavesTheManagerEvents) {
    // The timer below the icon listens to the manager too: gone first, the counts are the icon's.
    std::erase(objects, &timer->gameObject());
    platform::Object::DestroyImmediate(&timer->gameObject());
    const size_t starts = manager->OnSessionStartAction.Count();
    const size_t grants = manager->OnRewardGrantingAction.Count();
    const size_t ends = manager->OnSessionEndAction.Count();
    // Also keeps the subtraction below from wrapping, since the counts are unsigned.
    ASSERT_GE(grants, 1u) << "the icon listens while it lives";
    std::erase(objects, &icon->gameObject());
    platform::Object::DestroyImmediate(&icon->gameObject());
    // A drop of exactly one per event means the icon had subscribed once to each and took back
    // that one subscription.
    EXPECT_EQ(manager->OnSessionStartAction.Count(), starts - 1);
    EXPECT_EQ(manager->OnRewardGrantingAction.Count(), grants - 1);
    EXPECT_EQ(manager->OnSessionEndAction.Count(), ends - 1);
    // A subscription left behind would reach the freed icon.
    manager->OnSessionStartAction.Invoke();
    manager->OnRewardGrantingAction.Invoke();
    manager->OnSessionEndAction.Invoke(PurchaseBonusEndReason::Expired);
    CommonHook::Home::InvokeOnHomeStart(HomeStartPhase::Post);
}

// ---------------------------------------------------------------- shop entry

class PurchaseBonusShopEntryTest : public PurchaseBonusScreensTest {
  protected:
    void SetUp() override {
        PurchaseBonusScreensTest::SetUp();
        PurchaseBonusShopItem::RegisterTemplate();
        platform::GameObject* group = Make("LimitedOffers");
        // The group stays inactive while it is being wired, because enabling it is what places the
        // entry. Tests set up their pack first and then switch it on.
        group->SetActive(false);
        platform::GameObject* itemTemplate =
            platform::Templates::Build(PurchaseBonusShopItem::TemplateName, &group->transform(), true);
        itemTemplate->SetActive(false);
        // Entries get a parent of their own, apart from the template, so its child count is the
        // number of entries placed.
        panels = Make("Panels", &group->transform());
        shop = group->AddComponent<PurchaseBonusShopPackManager>();
        shop->parent = &panels->transform();
        shop->itemTemplate = itemTemplate->GetComponent<PurchaseBonusShopItem>();
        // Counts how often the manager tells the shop that its layout changed; the removal test
        // expects exactly one call.
        shop->onRefreshUI.AddListener([this] { ++removed; });
        groupObject = group;
    }

    platform::GameObject* groupObject = nullptr;
    platform::GameObject* panels = nullptr;
    PurchaseBonusShopPackManager* shop = nullptr;
    int removed = 0;
};

TEST_F(PurchaseBonusShopEntryTest, EntryLivesFromInitUntilARefreshFindsTheOfferGone) {
    StartPack(TimeSpan::FromHours(1));
    PinTier(2);
    groupObject->SetActive(true);  // enabling the group places the entry
    PurchaseBonusShopItem* entry = shop->Entry();
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(shop->HasInit());
    EXPECT_TRUE(entry->gameObject().activeSelf());
    EXPECT_EQ(&entry->transform().parent()->gameObject(), panels);
    EXPECT_EQ(Placed(entry->bannerDisplayer->shopBannerParent), std::vector<std::string>{LookPath("Banner", 2)});
    EXPECT_EQ(entry->rewardDisplayer->tier, 2);
    shop->Init();  // an entry in place: nothing more
    EXPECT_EQ(panels->transform().childCount(), 1);

    // The pack ends: the session end's refresh removes the entry and tells the shop.
    MoveClock(TimeSpan::FromHours(24));
    manager->OnSessionEndAction.Invoke(PurchaseBonusEndReason::Expired);
    EXPECT_EQ(shop->Entry(), nullptr);
    EXPECT_FALSE(shop->HasInit());
    EXPECT_EQ(panels->transform().childCount(), 0);
    EXPECT_EQ(removed, 1);
    // A session start afterwards does not place it again.
    StartPack(TimeSpan::FromHours(1));
    manager->OnSessionStartAction.Invoke();
    EXPECT_EQ(shop->Entry(), nullptr);
    // After a removal the entry comes back through an explicit Init, not through the manager's
    // events.
    shop->Init();
    EXPECT_NE(shop->Entry(), nullptr);
}

// Enabling the group without a pack must leave it empty. The pack is then added with progression
// 0, so the second check fails on the progression and not on a missing offer.
TEST_F(PurchaseBonusShopEntryTest, NoEntryForACompletedProgressionOrWithoutAnOffer) {
    groupObject->SetActive(true);
    EXPECT_EQ(shop->Entry(), nullptr) << "no pack";
    StartPack(TimeSpan::FromHours(1));
    auto payload = PurchaseBonusService::GetPayLoad();
    payload->progression = 0;
    PurchaseBonusService::SavePayLoad(payload);
    shop->Init();
    EXPECT_EQ(shop->Entry(), nullptr) << "progression completed";
    EXPECT_EQ(panels->transform().childCount(), 0);
}

// A missing tier falls back without a log line, as in the popup; an emptied table is an error.
TEST_F(PurchaseBonusShopEntryTest, BannerFallsBackAndLogsOnlyWhenTheTableIsMissing) {
    platform::GameObject* root = Make("Banner");
    auto* banner = root->AddComponent<PurchaseBonusShopBannerDisplayer>();
    banner->shopBannerParent = &root->transform();
    banner->shopBannerFallback = Make("Fallback");
    banner->SetupShopBanner(1, 3);
    banner->ForceRefresh();
    EXPECT_TRUE(Shown(banner->shopBannerFallback));
    EXPECT_TRUE(log->errors.empty());
    Strategy1().shopBannerStages = std::vector<PurchaseBonusShopBannerStage>{};
    banner->SetupShopBanner(1, 1);
    banner->ForceRefresh();
    EXPECT_TRUE(Shown(banner->shopBannerFallback));
    EXPECT_TRUE(log->Has("Error loading PurchaseBonusShopBannerStage for set 1 tier 1"));
}

// ---------------------------------------------------------------- home-flow step

class PurchaseBonusStepTest : public PurchaseBonusScreensTest {
  protected:
    void SetUp() override {
        PurchaseBonusScreensTest::SetUp();
        step = platform::ScriptableObject::CreateInstance<PurchaseBonusStepSO>();
        host = Make("Host")->AddComponent<Host>();
    }
    void TearDown() override {
        // The step is an asset the test created itself, not one of the fixture's game objects, so
        // it is destroyed here, ahead of the base cleanup.
        platform::Object::DestroyImmediate(step);
        PurchaseBonusScreensTest::TearDown();
    }
    // Runs the step when it can; answers whether it ran. The popup it opens is closed.
    bool Run() {
        if (!step->OnCanExecute()) return false;
        host->StartCoroutine(step->OnExecute());
        Frames(2);
        if (PurchaseBonusPopup* popup = FrameManager::Instance()->CheckShowingFrame<PurchaseBonusPopup>())
            popup->OnClose();
        Frames(30);
        return true;
    }
    // Has no behaviour of its own; it is there to own the step's coroutine.
    struct Host : platform::Behaviour {};
    Host* host = nullptr;
    PurchaseBonusStepSO* step = nullptr;
};

TEST_F(PurchaseBonusStepTest, AJustStartedSessionOpensThePopupEvenWhenShownToday) {
    StartPack(TimeSpan::FromMinutes(1));
    GameData& record = *GameData::Instance();
    // Marks the day as used on purpose, so that the just-started flag is the one thing that can
    // let the step run.
    record.MarkShownPurchaseBonusFirstTimeInDay();
    record.SetIsPurchaseBonusSessionJustStarted(true);
    ASSERT_TRUE(Run());
    EXPECT_FALSE(record.IsPurchaseBonusSessionJustStarted()) << "the just-started flag is consumed";
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::reach_level) << "the first opening since unlock";
    // The first automatic opening sets this mark, and later ones report the home flow's placement
    // instead, as the next test checks.
    EXPECT_TRUE(record.StartPurchaseBonusReachLevel());
    // The next home entry of the day skips the step.
    EXPECT_FALSE(step->OnCanExecute());
}

// Without the just-started flag the step needs three things together: a session or last chance, a
// day not yet used, and a clock that was not moved back. Each refused case breaks one of them.
TEST_F(PurchaseBonusStepTest, OtherwiseOnceADayWhileASessionRunsOnARightClock) {
    struct Case {
        const char* name;
        bool pack;
        bool shownToday;
        TimeSpan clockMove;
        bool runs;
    };
    const Case cases[] = {
        {"running session, not shown today", true, false, TimeSpan(), true},
        {"running session, shown today", true, true, TimeSpan(), false},
        {"no session and no last chance", false, false, TimeSpan(), false},
        {"clock rolled back", true, false, TimeSpan::FromMinutes(-10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EventPayloadStorage::Reset(PurchaseBonusService::EventId);
        platform::DeviceClock::SetUtcNow(DateTime(2026, 8, 4, 3, 0, 0, platform::DateTimeKind::Utc));
        GameData& record = *GameData::Instance();
        // The record keeps the last showing as an eight-digit day, here either the fixed clock's
        // own day or the one before it.
        record.lastShownPurchaseBonus = c.shownToday ? "20260804" : "20260803";
        if (c.pack) StartPack(TimeSpan::FromHours(1));
        else TouchGuardOnly();
        // Ten minutes back leaves the one-hour-old pack fifty minutes old, still running by its
        // age, so the refusal comes from the rollback check alone.
        MoveClock(c.clockMove);
        EXPECT_EQ(step->OnCanExecute(), c.runs);
    }
    // A later automatic opening reports the home flow's placement.
    GameData::Instance()->SetStartPurchaseBonusReachLevel(true);
    GameData::Instance()->lastShownPurchaseBonus = "20260803";
    // The last case left the clock ten minutes behind, which would block the step, so it is set
    // right before the new pack starts.
    platform::DeviceClock::SetUtcNow(DateTime(2026, 8, 4, 3, 0, 0, platform::DateTimeKind::Utc));
    StartPack(TimeSpan::FromHours(1));
    ASSERT_TRUE(Run());
    EXPECT_EQ(Metricove::Data().IAPPlacement, IAPPlacement::home_auto_popup);
    EXPECT_TRUE(GameData::Instance()->HasShownPurchaseBonusFirstTimeInDay());
}

}  // namespace
