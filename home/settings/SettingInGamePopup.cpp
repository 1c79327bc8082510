/*
 * Takes the player out of a running level: a press on home or retry is latched, passed through an
 * interstitial, weighed against what would be lost, and ends in a scene change or a level reload.
 * The latch is _isClicked, which the base ShowPrepare clears on the next showing. The later steps
 * run in callbacks after the hide, the ad or a second popup, so those waiting on an ad hold a Ref
 * to this popup and those running after a hide use static methods. TempData::IsGameplayClicked
 * tells an attempt already played from an untouched one.
 */
#include "home/settings/SettingInGamePopup.h"

#include "ads/RuzIRE.h"
#include "ads/audio/OdeeoAds.h"
#include "analytics/FeatureData.h"
#include "analytics/Metricove.h"
#include "framework/bases/SceneChanger.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "gameplay/level_data/UserScoringData.h"
#include "home/HomeFeatureHooks.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/language/LanguagePopup.h"
#include "level_flow/lives/MoreHeartPopup.h"
#include "level_flow/outcome/LevelLossPreview.h"
#include "level_flow/outcome/LoseHeartPopup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"
#include "player_data/record/ResourceEvents.h"
#include "remote_config/Configs.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

// In Layout order: signed in the panel is 1313 high at y 44.5, signed out 1270 high at y -6, so
// the account row accounts for 43 units. The last two pairs are used only when the remote music
// mode removes the music switch.
const SettingPopupBase::Layout kInGameLayout{1313.f, 44.5f, 1270.f, -6.f, {0.f, -325.f}, {0.f, -475.f}};

constexpr const char* SpendReason = "use";
constexpr const char* SpendPlacement = "play_level";
constexpr const char* HeartName = "heart";
constexpr const char* InfiHeartName = "infi_heart";

// Only reports the spend, with a fixed amount of 1; the player's heart count is not changed here.
void SpendOne(const char* name) {
    Metricove::PushEventResourceSpend(ResourceType::item, name, 1, SpendReason, SpendPlacement);
}

void CountRetry() {
    if (UserScoringData* scoring = UserScoringData::Instance()) scoring->AddRetryCount();
}

// Both counts come from the live level manager, so this has to run while the level being reported
// is still the current one. Without a manager the event is dropped with a warning.
void SendLevelEnd(ResultType result, LoseType loseType) {
    const GameManager* gm = GameManager::Instance();
    if (!gm) {
        platform::Debug::LogWarning("[Setting] no level manager: level_end not sent");
        return;
    }
    Metricove::PushEventLevelEnd(gm->InitialRuviCount(), gm->CountRuviRemain(), result, loseType);
}

void SetShown(platform::Button* button, bool shown) {
    if (button) button->gameObject().SetActive(shown);
}

void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

const SettingPopupBase::Layout& SettingInGamePopup::PanelLayout() const {
    return kInGameLayout;
}

// Runs on each showing, the first included. The base call must stay: it clears _isClicked, and
// without it close, home and retry would ignore presses after the popup was used once.
void SettingInGamePopup::ShowPrepare() {
    OdeeoAds::NotifyLevelExitCancelled();
    SettingPopupBase::ShowPrepare();
}

// Called once from the base Awake. Both home buttons share one handler because BackToHome itself
// picks the Nightmare or the normal route.
void SettingInGamePopup::BindOwnButtons() {
    if (btnHome) btnHome->onClick.AddListener([this] { BackToHome(); });
    if (btnHomeNightmare) btnHomeNightmare->onClick.AddListener([this] { BackToHome(); });
    if (btnRetry) btnRetry->onClick.AddListener([this] { Retry(); });
    if (btnRestore) btnRestore->onClick.AddListener([this] { OnRestore(); });
}

void SettingInGamePopup::RefreshNightmareUI() {
    const bool nightmare = TempData::IsNightmareLevel;
    SetShown(btnRetry.Get(), !nightmare);
    // Without a Nightmare home button the normal one stays visible in both kinds of level, so
    // there is still a button for leaving.
    if (btnHomeNightmare) {
        SetShown(btnHome.Get(), !nightmare);
        SetShown(btnHomeNightmare.Get(), nightmare);
    } else {
        SetShown(btnHome.Get(), true);
    }
    SetShown(titleDefault.Get(), !nightmare);
    SetShown(titleNightmare.Get(), nightmare);
}

// ------------------------------------------------------------------ entries

void SettingInGamePopup::OpenLanguagePopup() {
    // Registered first because the push builds the popup from its template. The settings popup is
    // not hidden and _isClicked is not set, so its own buttons still work once the language popup
    // is gone.
    LanguagePopup::RegisterTemplate();
    FrameManager* frames = FrameManager::Instance();
    if (!frames || !frames->Push<LanguagePopup>())
        platform::Debug::LogError("[Setting] the language popup could not be shown");
}

void SettingInGamePopup::OpenSaveProgress() {
    // The click type and the raised open index are stored before the open event is pushed. Missing
    // feature data skips only this bookkeeping; the event and the popup still follow.
    if (FeatureData* feature = Metricove::Data().GetFeatureData(FeatureType::save_progress)) {
        feature->SetOpenType(FeatureData::OpenTypeEnum::Click);
        feature->IncreaseOpenIndex();
    }
    Metricove::PushFeatureOpen(FeatureType::save_progress);
    PushSaveProgressPopup();
}

// ------------------------------------------------------------------ leaving and retrying

void SettingInGamePopup::RunInterstitial(const char* placement, std::function<void()> continuation) {
    // A placement that is not allowed continues synchronously, so the continuation may run before
    // this call returns. Callers must have their state, such as _isClicked, set beforehand.
    if (!Configs::CanShowInterPlacement(placement)) {
        continuation();
        return;
    }
    const GameData* data = GameData::Instance();
    // The continuation is moved away and must not be used after this line. Without a player record
    // the level is passed as 0.
    RuzIRE::OpenAdInterstitial(placement, std::move(continuation), data ? data->level : 0);
}

void SettingInGamePopup::BackToHome() {
    if (_isClicked) return;
    _isClicked = true;
    // The Nightmare route hides first and leaves the ad and the exit notice to QuitNightmare, so a
    // player who backs out of the confirmation has triggered neither.
    if (TempData::IsNightmareLevel) {
        Hide([] {
            // The player confirms in the event's own popup; returning there keeps the level.
            // Without a popup manager the press still leaves, as the player asked.
            const bool shown = HomeFeatureHooks::showNightmareQuit &&
                               HomeFeatureHooks::showNightmareQuit(&SettingInGamePopup::QuitNightmare);
            if (!shown) {
                platform::Debug::LogError(
                    "[Setting] no NightmareQuitPopup: leaving the Nightmare level at once");
                QuitNightmare();
            }
        });
        return;
    }
    OdeeoAds::NotifyLevelExitRequested();
    // The ad can outlast the popup. The Ref turns the continuation into a no-op if the popup was
    // destroyed meanwhile, where a bare this would dangle.
    platform::Ref<SettingInGamePopup> self(this);
    RunInterstitial(QuitPlacement, [self] {
        if (self) self->ContinueBackToHome();
    });
}

void SettingInGamePopup::QuitNightmare() {
    // An untouched level sends no level-end event. The event goes out before the ad and the scene
    // change, while the manager still holds the counts.
    if (TempData::IsGameplayClicked) {
        if (const GameManager* gm = GameManager::Instance()) {
            const GameData* data = GameData::Instance();
            Metricove::PushEventNightmareLevelEnd(NightmareLevelInfo{data ? data->level : 0, 0},
                                                  gm->InitialRuviCount(), gm->CountRuviRemain(),
                                                  ResultType::home_quit, LoseType::other);
        }
    }
    OdeeoAds::NotifyLevelExitRequested();
    RunInterstitial(QuitPlacement, [] {
        if (HomeFeatureHooks::nightmareExitToHome) HomeFeatureHooks::nightmareExitToHome();
    });
}

void SettingInGamePopup::ContinueBackToHome() {
    RuzIRE::AddTrackingEventFirebase(HomeEvent);
    // Copied into a local because the hide and loss popup callbacks run later, when the shared
    // flag may have changed.
    const bool played = TempData::IsGameplayClicked;
    if (played) {
        const GameData* data = GameData::Instance();
        // A missing player record counts as not unlimited, so the spend is reported under "heart".
        const bool unlimited = data && data->IsInfiHeart();
        if (unlimited) CountRetry();
        SpendOne(unlimited ? InfiHeartName : HeartName);
    }
    // With nothing at stake the popup hides and goes straight home; otherwise the loss popup comes
    // in between and its closing leads home.
    const LevelLossPreview loss = LevelLossPreview::Evaluate();
    if (!loss.HasAny()) {
        Hide([] { ChangeToHome(); });
        return;
    }
    Hide([played] {
        FrameManager* frames = FrameManager::Instance();
        LoseHeartPopup::RegisterTemplates();
        LoseHeartPopup* confirm = frames ? frames->Push<LoseHeartPopup>() : nullptr;
        // Leaving goes ahead without the confirmation, so a popup that cannot be shown does not
        // trap the player in the level. Retry does the opposite and stays.
        if (!confirm) {
            platform::Debug::LogError("[Setting] the loss popup could not be shown; leaving the level");
            ChangeToHome();
            return;
        }
        // After the push: showing clears the hide callback.
        confirm->onHidden = [played](FrameBase*) {
            ChangeToHome();
            if (played) {
                CountRetry();
                SendLevelEnd(ResultType::home_quit, LoseType::other);
            }
        };
    });
}

void SettingInGamePopup::Retry() {
    // The button is already hidden in a Nightmare level, but Retry is public, so the rule is
    // enforced here too.
    if (TempData::IsNightmareLevel || _isClicked) return;
    _isClicked = true;
    OdeeoAds::NotifyLevelExitRequested();
    platform::Ref<SettingInGamePopup> self(this);
    RunInterstitial(RetryPlacement, [self] {
        if (self) self->ContinueRetry();
    });
}

void SettingInGamePopup::ContinueRetry() {
    // The order of the branches matters. An untouched level without a streak bonus reloads for
    // free, even with zero hearts. After that, zero hearts lead to the buy-hearts popup before any
    // loss is mentioned, then a loss is confirmed, and what remains reloads at once. For example,
    // a played level with 3 hearts and something at stake reaches the loss popup and then
    // RestartLevel.
    const LevelLossPreview loss = LevelLossPreview::Evaluate();
    const GameData* data = GameData::Instance();
    if (!TempData::IsGameplayClicked && !loss.StreakBonus) {
        Hide([] {
            // Nothing was played, so only the play type is set: no retry is counted and no spend
            // or level end is reported.
            Metricove::Data().PlayType = PlayType::setting_restart;
            ReloadLevel();
        });
    } else if (data && data->IsZeroHeart()) {
        Hide([] {
            FrameManager* frames = FrameManager::Instance();
            MoreHeartPopup::RegisterTemplates();
            MoreHeartPopup* hearts = frames ? frames->Push<MoreHeartPopup>() : nullptr;
            // The settings popup is already hidden here, so returning leaves the player in the
            // current level.
            if (!hearts) {
                platform::Debug::LogError("[Setting] the buy-hearts popup could not be shown");
                return;
            }
            hearts->onHidden = [](FrameBase*) { RestartLevel(); };
        });
    } else if (loss.HasAny()) {
        Hide([] {
            FrameManager* frames = FrameManager::Instance();
            LoseHeartPopup::RegisterTemplates();
            LoseHeartPopup* confirm = frames ? frames->Push<LoseHeartPopup>() : nullptr;
            if (!confirm) {
                // Nothing confirmed the loss: the player stays in the level.
                platform::Debug::LogError("[Setting] the loss popup could not be shown; no retry");
                return;
            }
            confirm->onHidden = [](FrameBase*) { RestartLevel(); };
        });
    } else {
        // Reached with nothing to lose and hearts not at zero, or with no player record. The retry
        // is counted and the spend is reported as "infi_heart", with no level end sent.
        Hide([] {
            Metricove::Data().PlayType = PlayType::setting_restart;
            CountRetry();
            ReloadLevel();
            SpendOne(InfiHeartName);
        });
    }
}

void SettingInGamePopup::RestartLevel() {
    // Sent before the reload, so the remaining count describes the attempt that is ending and not
    // the fresh level.
    SendLevelEnd(ResultType::lose, LoseType::restart);
    Metricove::Data().PlayType = PlayType::setting_restart;
    CountRetry();
    ReloadLevel();
    SpendOne(HeartName);
}

void SettingInGamePopup::ReloadLevel() {
    // A live manager reloads in place. The scene change is the fallback, and with no SceneChanger
    // either, the warning is all that happens.
    if (GameManager* gm = GameManager::Instance()) {
        gm->LoadLevel();
        return;
    }
    platform::Debug::LogWarning("[Setting] no level manager to reload the level; loading the level scene");
    if (auto* entry = SceneChanger::Instance()) entry->ChangeScene(SceneChanger::GameplayScene, true);
}

void SettingInGamePopup::ChangeToHome() {
    if (auto* entry = SceneChanger::Instance()) {
        entry->ChangeScene(SceneChanger::HomeScene, true);
        return;
    }
    platform::Debug::LogError("[Setting] no entry scene to change to the home screen");
}

// ------------------------------------------------------------------ template

void SettingInGamePopup::RegisterTemplate() {
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<SettingInGamePopup>();
            // Must come before the rows below, because it creates popupPanel, which is
            // dereferenced on the next line.
            BuildSharedRows(root, *popup);
            platform::GameObject& panel = popup->popupPanel->gameObject();
            popup->titleDefault = UiTemplate::Child(panel, "TitleDefault", {0, 600}, {600, 100});
            popup->titleNightmare = UiTemplate::Child(panel, "TitleNightmare", {0, 600}, {600, 100});
            // The Nightmare title and home button start hidden to match a normal level;
            // RefreshNightmareUI sets them again on each refresh.
            popup->titleNightmare->SetActive(false);
            // Home and retry sit 400 apart and are 380 wide, which leaves a gap of 20. The
            // Nightmare home button takes the middle, x 0, since retry is hidden then.
            popup->btnHome = UiTemplate::ButtonChild(panel, "BtnHome", {-200, -560}, {380, 120});
            popup->btnHomeNightmare =
                UiTemplate::ButtonChild(panel, "BtnHomeNightmare", {0, -560}, {380, 120});
            popup->btnHomeNightmare->gameObject().SetActive(false);
            popup->btnRetry = UiTemplate::ButtonChild(panel, "BtnRetry", {200, -560}, {380, 120});
            popup->btnRestore = UiTemplate::ButtonChild(panel, "BtnRestore", {0, 60}, {420, 100});
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}
