#include <gtest/gtest.h>

#include <optional>

#include <memory>
#include <string>
#include <vector>

#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "gameplay/TempData.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/gift_code/RedeemCodePopUp.h"
#include "home/language/LanguagePopup.h"
#include "home/settings/SettingHomePopup.h"
#include "home/settings/SettingInGamePopup.h"
#include "platform/engine/Browser.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Transform.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/net/Network.h"
#include "platform/services/Services.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/account/AuthService.h"
#include "home/account/SaveProgressPopup.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "shop/presentation/PurchaseSuccessPopup.h"
#include "support/TempDir.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/support/InstantPopups.h"

namespace {

using platform::NetworkReachability;

class SettingPopupsTest : public ::testing::Test {
  protected:
    // The popups show and hide at once: these tests are about what they do, not how they move.
    std::optional<test::InstantPopups> instantPopups;
    void SetUp() override {
        instantPopups.emplace();
        SettingHomePopup::RegisterTemplate();
        SettingInGamePopup::RegisterTemplate();
        SaveProgressPopup::RegisterTemplate();
        frames = FrameManager::Instance();
        ASSERT_NE(frames, nullptr);
    }
    void TearDown() override {
        platform::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
        KitTooltipManager::ResetForTests();
        platform::Clipboard::Clear();
        engine.reset();
        platform::Services::Reset();
        GameData::Install(nullptr);
    }

    // Signs in on the authentication service and tells the listeners, as a connect does.
    std::string SignIn() {
        auto task = platform::Services::EmbeddedAuth().SignInWithCredentialAsync(
            platform::AuthCredential::Google("google-id-token"));
        EXPECT_TRUE(engine->RunUntil([&] { return task.IsCompleted(); }, 600));
        const std::string uid = task.Result().uid;
        AuthService::Instance().OnAuthStateChanged.Invoke();
        return uid;
    }
    void SignOut() {
        platform::Services::Auth().SignOut();
        AuthService::Instance().OnAuthStateChanged.Invoke();
    }
    static std::string NoInternetText() {
        const std::string text =
            platform::LocalizationManager::Instance().GetTranslation(SettingPopupBase::NoInternetTerm);
        return text.empty() ? SettingPopupBase::NoInternetTerm : text;
    }
    SettingPopupBase* Open(bool home) {
        if (home) return frames->Push<SettingHomePopup>();
        return frames->Push<SettingInGamePopup>();
    }
    bool SaveProgressShowing() { return frames->CheckShowingFrame<SaveProgressPopup>() != nullptr; }

    test::TempDir dir;
    std::unique_ptr<platform::Engine> engine = [this] {
        platform::EngineOptions options;
        options.dataDir = dir.path();
        return std::make_unique<platform::Engine>(options);
    }();
    FrameManager* frames = nullptr;
};

// Offline neither popup opens save progress: the tooltip says why for 3 s. Online the home popup
// steps aside for it and the in-level one stays under it and counts the open as a click.
TEST_F(SettingPopupsTest, SaveProgressOpensOnlyWithNetwork) {
    struct Case {
        const char* name;
        bool home;
        bool online;
    };
    const Case cases[] = {
        {"home offline", true, false},
        {"home online", true, true},
        {"in level offline", false, false},
        {"in level online", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KitTooltipManager::ResetForTests();
        platform::Network::SetReachability(c.online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                    : NetworkReachability::NotReachable);
        FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::save_progress);
        ASSERT_NE(feature, nullptr);
        feature->SetOpenType(FeatureData::OpenTypeEnum::Auto);
        const int32_t opensBefore = feature->OpenIndex;

        SettingPopupBase* settings = Open(c.home);
        ASSERT_NE(settings, nullptr);
        settings->OnClickSaveProgress();

        EXPECT_EQ(SaveProgressShowing(), c.online);
        if (!c.online) {
            EXPECT_EQ(KitTooltipManager::CurrentText(), NoInternetText());
            EXPECT_TRUE(settings->gameObject().activeSelf());
            engine->RunSeconds(2.9);
            EXPECT_TRUE(KitTooltipManager::IsShowing());
            engine->RunSeconds(0.2);
            EXPECT_FALSE(KitTooltipManager::IsShowing());
        } else {
            EXPECT_TRUE(KitTooltipManager::Shown().empty());
            EXPECT_EQ(settings->gameObject().activeSelf(), !c.home);
        }
        const bool counted = c.online && !c.home;
        EXPECT_EQ(feature->OpenType == FeatureData::OpenTypeEnum::Click, counted);
        EXPECT_EQ(feature->OpenIndex > opensBefore, counted);

        frames->TurnOffAllFrames();
    }
}

// The row follows the sign-in only while the popup is enabled, reads it again when shown, and
// copies nothing while signed out.
TEST_F(SettingPopupsTest, AccountRowFollowsSignInWhileEnabledAndCopiesTheUid) {
    SettingPopupBase* settings = Open(true);
    ASSERT_NE(settings, nullptr);
    EXPECT_FALSE(settings->AccountRowSignedIn());
    EXPECT_FALSE(settings->btnCopyUserId->gameObject().activeSelf());
    EXPECT_FALSE(settings->OnClickCopyUserId());
    EXPECT_EQ(platform::Clipboard::GetText(), "");

    const std::string uid = SignIn();
    ASSERT_FALSE(uid.empty());
    EXPECT_TRUE(settings->AccountRowSignedIn());
    EXPECT_EQ(settings->AccountRowUid(), uid);
    EXPECT_EQ(settings->txtUserId->text(), "User ID: " + uid);
    EXPECT_TRUE(settings->btnCopyUserId->gameObject().activeSelf());
    EXPECT_TRUE(settings->OnClickCopyUserId());
    EXPECT_EQ(platform::Clipboard::GetText(), uid);
    const std::string copied =
        platform::LocalizationManager::Instance().GetTranslation(SettingPopupBase::CopyUidTerm);
    EXPECT_EQ(KitTooltipManager::CurrentText(), copied.empty() ? SettingPopupBase::CopyUidTerm : copied);

    // Hidden: no longer listening, so the row keeps what it showed...
    settings->Hide(nullptr, true);
    SignOut();
    EXPECT_EQ(settings->AccountRowUid(), uid);
    // ...until it shows again and reads the state afresh.
    ASSERT_EQ(Open(true), settings);
    EXPECT_FALSE(settings->AccountRowSignedIn());
    EXPECT_EQ(settings->txtUserId->text(), "");
    platform::Clipboard::Clear();
    EXPECT_FALSE(settings->OnClickCopyUserId());
    EXPECT_EQ(platform::Clipboard::GetText(), "");
}

// A popup destroyed while shown leaves no listener behind on the process-wide auth event.
TEST_F(SettingPopupsTest, DestroyedPopupStopsListening) {
    const size_t closed = AuthService::Instance().OnAuthStateChanged.Count();
    SettingPopupBase* settings = Open(false);
    ASSERT_NE(settings, nullptr);
    const size_t open = AuthService::Instance().OnAuthStateChanged.Count();
    ASSERT_GT(open, closed) << "the open popup listens to the sign-in";
    platform::Object::DestroyImmediate(&settings->gameObject());
    EXPECT_EQ(AuthService::Instance().OnAuthStateChanged.Count(), open - 1) << "the destroyed popup stopped listening";
    SignIn();  // would touch the destroyed popup if it still listened
}

// The panel follows the sign-in in both popups, each with its own numbers; music mode 2 takes the
// music switch away and moves the other two up.
TEST_F(SettingPopupsTest, PanelAndSwitchLayoutFollowSignInAndMusicMode) {
    struct Case {
        const char* name;
        bool home;
        bool signedIn;
        int32_t musicMode;
        float height, y;
        bool musicShown;
        platform::Vector2 sound, vibration;
    };
    const Case cases[] = {
        {"home signed out", true, false, 0, 1440.f, -9.f, true, {0, -160}, {0, -472}},
        {"home signed in, mode 2", true, true, 2, 1485.f, -1.f, false, {0, -316}, {0, -472}},
        {"in level signed out, mode 2", false, false, 2, 1270.f, -6.f, false, {0, -325}, {0, -475}},
        {"in level signed in", false, true, 1, 1313.f, 44.5f, true, {0, -160}, {0, -472}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = GameData::CreateGameData();
        record->_musicBackgroundRemote = c.musicMode;
        GameData::Install(std::move(record));
        if (c.signedIn) SignIn();
        // A fresh instance: the switches are placed when the popup is made.
        SettingPopupBase* settings = Open(c.home);
        ASSERT_NE(settings, nullptr);
        EXPECT_FLOAT_EQ(settings->popupPanel->sizeDelta().y, c.height);
        EXPECT_FLOAT_EQ(settings->popupPanel->anchoredPosition().y, c.y);
        EXPECT_EQ(settings->btnBGM->gameObject().activeSelf(), c.musicShown);
        EXPECT_EQ(settings->btnSFXRt->anchoredPosition(), c.sound);
        EXPECT_EQ(settings->btnVibrateRt->anchoredPosition(), c.vibration);
        EXPECT_EQ(settings->btnCopyUserId->gameObject().activeSelf(), c.signedIn);
        platform::Object::DestroyImmediate(&settings->gameObject());
        SignOut();
    }
}

// Each switch flips its own stored flag only and shows the matching image (child 1 on, child 0
// off); the stored record keeps it.
TEST_F(SettingPopupsTest, SwitchesFlipTheirOwnFlagAndImage) {
    GameData::Install(GameData::CreateGameData());
    for (bool home : {true, false}) {
        SCOPED_TRACE(home ? "home" : "in level");
        SettingPopupBase* settings = Open(home);
        ASSERT_NE(settings, nullptr);
        struct Switch {
            platform::Button* button;
            bool (GameData::*flag)() const;
        };
        const Switch switches[] = {{settings->btnSFX.Get(), &GameData::IsEnableSound},
                                   {settings->btnBGM.Get(), &GameData::IsEnableMusic},
                                   {settings->btnVibrate.Get(), &GameData::IsEnableVibra}};
        for (const Switch& s : switches) {
            const GameData& data = *GameData::Instance();
            const bool sound = data.IsEnableSound(), music = data.IsEnableMusic(),
                       vibra = data.IsEnableVibra();
            const bool before = (data.*s.flag)();
            s.button->Press();
            EXPECT_EQ((data.*s.flag)(), !before);
            EXPECT_EQ(int(data.IsEnableSound() != sound) + int(data.IsEnableMusic() != music) +
                          int(data.IsEnableVibra() != vibra),
                      1);
            EXPECT_EQ(s.button->transform().GetChild(1)->gameObject().activeSelf(), !before);
            EXPECT_EQ(s.button->transform().GetChild(0)->gameObject().activeSelf(), before);
        }
        frames->TurnOffAllFrames();
    }
}

// One closing action per showing: a second close, or a press of an entry that hides first, in the
// same showing does nothing; the next showing allows one again.
TEST_F(SettingPopupsTest, OneClosingActionPerShowing) {
    GameData::Install(GameData::CreateGameData());
    auto* settings = static_cast<SettingHomePopup*>(Open(true));
    ASSERT_NE(settings, nullptr);
    settings->btnClose->Press();
    EXPECT_FALSE(settings->gameObject().activeSelf());
    settings->btnLanguage->Press();
    EXPECT_EQ(frames->CheckShowingFrame<LanguagePopup>(), nullptr) << "the close used this showing";

    ASSERT_EQ(Open(true), settings);
    settings->btnLanguage->Press();
    EXPECT_FALSE(settings->gameObject().activeSelf());
    EXPECT_NE(frames->CheckShowingFrame<LanguagePopup>(), nullptr) << "opened after the hide";
    frames->TurnOffAllFrames();

    // The in-level popup keeps itself under the language popup.
    SettingPopupBase* inLevel = Open(false);
    ASSERT_NE(inLevel, nullptr);
    inLevel->btnLanguage->Press();
    EXPECT_TRUE(inLevel->gameObject().activeSelf());
    EXPECT_NE(frames->CheckShowingFrame<LanguagePopup>(), nullptr);
    inLevel->btnClose->Press();
    inLevel->btnClose->Press();
    EXPECT_FALSE(inLevel->gameObject().activeSelf());
}

// The save button's cover follows the network, fading over 0.2 s either way.
TEST_F(SettingPopupsTest, SaveCoverFollowsTheNetwork) {
    platform::Network::SetReachability(NetworkReachability::NotReachable);
    SettingPopupBase* settings = Open(true);
    ASSERT_NE(settings, nullptr);
    platform::CanvasGroup* cover = settings->cgSaveDisabled.Get();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(cover->gameObject().activeSelf());
    engine->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(cover->alpha(), 1.f);

    platform::Network::SetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    settings->RefreshUI();
    EXPECT_TRUE(cover->gameObject().activeSelf()) << "fading out first";
    engine->RunSeconds(0.3);
    EXPECT_FALSE(cover->gameObject().activeSelf());
}

// The support row hands over to the support mail: a mail link opens.
TEST_F(SettingPopupsTest, SupportButtonOpensTheSupportMail) {
    platform::Browser::Clear();
    SettingPopupBase* settings = Open(false);
    ASSERT_NE(settings, nullptr);
    settings->btnSupport->Press();
    const std::vector<std::string> opened = platform::Browser::OpenedUrls();
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened[0].rfind("mailto:", 0), 0u);
    platform::Browser::Clear();
}

// The gift-code entry fades the popup out under the gift-code popup; closing that brings it back,
// a shown reward closes it, and the next showing is visible again.
TEST_F(SettingPopupsTest, GiftCodeEntryHidesUnderTheGiftCodePopup) {
    GameData::Install(GameData::CreateGameData());
    auto* settings = static_cast<SettingHomePopup*>(Open(true));
    ASSERT_NE(settings, nullptr);
    ASSERT_NE(settings->canvasGroup, nullptr);
    FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::gift_code);
    ASSERT_NE(feature, nullptr);
    const int32_t opens = feature->OpenIndex;

    settings->btnRedeemCode->Press();
    RedeemCodePopUp* redeem = frames->CheckShowingFrame<RedeemCodePopUp>();
    ASSERT_NE(redeem, nullptr);
    EXPECT_TRUE(settings->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(settings->canvasGroup->alpha(), 0.f);
    EXPECT_FALSE(settings->canvasGroup->interactable());
    EXPECT_EQ(feature->OpenIndex, opens + 1);
    EXPECT_EQ(feature->OpenType, FeatureData::OpenTypeEnum::Click);

    ASSERT_TRUE(redeem->closeAction);
    redeem->closeAction();
    EXPECT_TRUE(settings->canvasGroup->interactable());
    engine->RunSeconds(0.3);
    EXPECT_FLOAT_EQ(settings->canvasGroup->alpha(), 1.f);

    settings->btnRedeemCode->Press();
    ASSERT_TRUE(redeem->onShowRewardAction);
    redeem->onShowRewardAction();
    EXPECT_FALSE(settings->gameObject().activeSelf());
    redeem->onShowRewardAction();  // once per showing
    ASSERT_EQ(Open(true), settings);
    EXPECT_FLOAT_EQ(settings->canvasGroup->alpha(), 1.f) << "a popup shown again must be seen";
    EXPECT_TRUE(settings->canvasGroup->interactable());
}

// ------------------------------------------------------------------ community buttons

class CommunityTest : public SettingPopupsTest {
  protected:
    void SetUp() override {
        SettingPopupsTest::SetUp();
        platform::Browser::Clear();
        TempData::IsPauseUpdateCoinBar = false;
        auto record = GameData::CreateGameData();
        record->coin = 0;
        GameData::Install(std::move(record));
        settings = static_cast<SettingHomePopup*>(Open(true));
        ASSERT_NE(settings, nullptr);
    }
    void TearDown() override {
        platform::Browser::Clear();
        TempData::IsPauseUpdateCoinBar = false;
        SettingPopupsTest::TearDown();
        GameData::Install(nullptr);
    }
    int32_t Coins() const { return GameData::Instance()->coin; }
    size_t Opened() const { return platform::Browser::OpenedUrls().size(); }
    PurchaseSuccessPopup* RewardPopup() { return frames->CheckShowingFrame<PurchaseSuccessPopup>(); }

    SettingHomePopup* settings = nullptr;
};

// A browser that takes the focus: the coins are in the record before the page opens, presses
// while the page is awaited do nothing, the reward popup shows only on return, and a claimed
// button opens its page again and pays nothing.
TEST_F(CommunityTest, ClaimPaysOnceAndOwesTheRewardPopupUntilTheReturn) {
    platform::Browser::ScriptFocus(platform::BrowserFocus::Take, "https:", 2.0);
    settings->btnJoinFb->Press();
    EXPECT_EQ(Coins(), Configs::COMMUNITY_COIN);
    EXPECT_TRUE(GameData::Instance()->IsDoneJoinFb());
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    ASSERT_EQ(Opened(), 1u);
    EXPECT_EQ(platform::Browser::OpenedUrls()[0], Configs::FACEBOOK_GROUP_URL);
    EXPECT_FALSE(settings->coinContainerJoinFb->activeSelf());
    EXPECT_FLOAT_EQ(settings->lgJoinFb->spacing(), SettingHomePopup::ClaimedSpacing);
    EXPECT_FLOAT_EQ(settings->txtJoinFb->transform().localScale().x, SettingHomePopup::ClaimedLabelScale);
    EXPECT_TRUE(settings->coinContainerLikeFb->activeSelf()) << "the other claim is still open";

    settings->btnLikeFb->Press();
    settings->btnJoinFb->Press();
    EXPECT_EQ(Opened(), 1u) << "nothing at all while the page is awaited";
    EXPECT_EQ(Coins(), Configs::COMMUNITY_COIN);

    engine->RunSeconds(1.5);
    EXPECT_EQ(RewardPopup(), nullptr) << "still away";
    engine->RunSeconds(1.0);
    PurchaseSuccessPopup* reward = RewardPopup();
    ASSERT_NE(reward, nullptr) << "shown on the return";
    EXPECT_FALSE(settings->gameObject().activeSelf());
    ASSERT_TRUE(reward->CountForm().has_value());
    EXPECT_EQ(reward->Index(), BigRewardType::Community);
    reward->Hide(nullptr, true);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);

    ASSERT_EQ(Open(true), settings);
    settings->btnJoinFb->Press();
    EXPECT_EQ(Opened(), 2u);
    EXPECT_EQ(Coins(), Configs::COMMUNITY_COIN);
    EXPECT_FALSE(settings->WaitingForCommunityReturn());
}

// No application takes the page: the claim stops waiting after 1 s, the reward popup shows and
// the coin bar runs again once it is gone. A popup closed while a claim waits lets the coin bar
// run too.
TEST_F(CommunityTest, ClaimWithoutABrowserEndsTheWaitAfterOneSecond) {
    settings->btnLikeFb->Press();
    EXPECT_TRUE(settings->WaitingForCommunityReturn());
    engine->RunSeconds(0.9);
    EXPECT_TRUE(settings->WaitingForCommunityReturn());
    engine->RunSeconds(0.2);
    EXPECT_FALSE(settings->WaitingForCommunityReturn());
    PurchaseSuccessPopup* reward = RewardPopup();
    ASSERT_NE(reward, nullptr);
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar) << "the reward animation still to come";
    reward->Hide(nullptr, true);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_EQ(Coins(), Configs::COMMUNITY_COIN);

    // A browser that keeps the player away, and the popup closed by another path meanwhile.
    ASSERT_EQ(Open(true), settings);
    platform::Browser::ScriptFocus(platform::BrowserFocus::Take);
    settings->btnJoinFb->Press();
    engine->Tick();
    engine->Tick();
    EXPECT_TRUE(TempData::IsPauseUpdateCoinBar);
    settings->Hide(nullptr, true);
    EXPECT_FALSE(TempData::IsPauseUpdateCoinBar);
    EXPECT_EQ(Coins(), 2 * Configs::COMMUNITY_COIN) << "the coins stay granted";
    engine->SetFocused(true);
    EXPECT_EQ(RewardPopup(), nullptr);
}

}  // namespace
