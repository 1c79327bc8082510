/*
 * Starts the mediation service once and routes show requests and queries to one of two back ends:
 * the units on this object, or the multi-id controller when _useNewSdkV4 is set. Awake fills the
 * ids and attaches the units; Init applies the remote id lists, passes on consent and requests the
 * SDK start, whose answer arrives in OnSdkInitialized and leads to InitAdsFormat, where the
 * formats start. Banner and MREC belong to the units in both modes. Completions of non-resume
 * interstitial and rewarded requests are wrapped so that a follow-up ad can run before the caller
 * hears the result. A coroutine polls reachability and reloads when the network returns.
 */
#include "ads/MediationManager.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <stdexcept>

#include "ads/AdsConfigManager.h"
#include "ads/Banner.h"
#include "ads/Interstitials.h"
#include "ads/Mrec.h"
#include "ads/Rewarded.h"
#include "ads/RuzIRE.h"
#include "ads/audio/OdeeoAds.h"
#include "ads/multi_id/AdConfigV4.h"
#include "ads/multi_id/AdControllerV4.h"
#include "ads/rules/MaxUserDataService.h"
#include "ads/startup/APSAdapterManager.h"
#include "ads/startup/AdsInitializationDiagnostics.h"
#include "ads/startup/UMPManager.h"
#include "analytics/Metricove.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Transform.h"
#include "platform/json/Json.h"
#include "platform/services/Services.h"
#include "platform/store/DeviceStore.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"

namespace {

// The result is a view into the caller's text and must not outlive it; text made only of blanks
// gives an empty view.
std::string_view Trim(std::string_view text) {
    // The cast matters: std::isspace is undefined for negative values, which non-ASCII bytes
    // become where char is signed.
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Folds byte by byte, which is enough for matching ASCII member names; a letter of several UTF-8
// bytes is not folded as a letter.
std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The member of a JSON object whose name equals name without regard to case, as the game's JSON
// reader binds record fields: empty text when it is absent or null; an error when it is there
// but not a text.
std::string ReadTextMember(const platform::JsonDocument& object, std::string_view name) {
    const std::string wanted = Lower(name);
    // If two members differ only in case, the first in iteration order decides, even when its
    // value is null.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (Lower(it.key()) != wanted) continue;
        if (it.value().is_null()) return {};
        if (!it.value().is_string())
            throw std::runtime_error("Error converting value to type 'String'. Path '" + it.key() + "'.");
        return it.value().get<std::string>();
    }
    return {};
}

std::string Join(const std::vector<std::string>& items, const char* separator) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        // The separator goes in front of every item but the first, so "a" and "b" give "a,b" and
        // an empty list gives empty text.
        if (i) out += separator;
        out += items[i];
    }
    return out;
}

// The device id as the identify log line shows it: only its last four characters.
std::string MaskId(std::string_view id) {
    // An id of four characters or fewer is masked whole, because showing its last four would show
    // all of it: "abc" becomes "***", while "a1b2c3d4" becomes "****c3d4".
    if (id.size() <= 4) return std::string(id.size(), '*');
    return std::string(id.size() - 4, '*') + std::string(id.substr(id.size() - 4));
}

}  // namespace

// ---- AdsConfigData ----

std::vector<std::string> AdsConfigData::SplitIds(std::string_view list) {
    std::vector<std::string> ids;
    size_t start = 0;
    // For "a, ,b," the passes see "a", a blank, "b" and, with start at 6 (the size), an empty
    // piece; the result is "a" and "b". A start equal to the size is still legal for substr.
    while (start <= list.size()) {
        size_t comma = list.find(',', start);
        // The last piece has no comma after it, so the end of the text stands in; start then
        // becomes size + 1 and ends the loop.
        if (comma == std::string_view::npos) comma = list.size();
        std::string_view piece = Trim(list.substr(start, comma - start));
        if (!piece.empty()) ids.emplace_back(piece);
        start = comma + 1;
    }
    return ids;
}

// ---- shared state ----

void MediationManager::ToggleIsShowingAds(bool isShowing) {
    // Listeners hear only real changes: setting the value it already has raises no event.
    if (IsShowingAds == isShowing) return;
    // Set before the event is raised, so a listener that reads IsShowingAds sees the new value.
    IsShowingAds = isShowing;
    onAdsStateChange.Invoke(isShowing);
}

// Without a store this gives empty text, the same answer as when no code was ever saved, so
// callers cannot tell the two apart.
std::string MediationManager::GeoCode() {
    auto* store = platform::Engine::CurrentStore();
    if (!store) return {};
    return store->GetString(GeoCodePrefsKey, "");
}

void MediationManager::SetGeoCode(std::string_view value) {
    auto* store = platform::Engine::CurrentStore();
    // Without a store the value is dropped and not kept for later.
    if (!store) return;
    store->SetString(GeoCodePrefsKey, Trim(value));
    store->Save();
}

void MediationManager::ShowBanner(bool visible) {
    // Exists() comes first and instance_ is used directly, so a visibility request does not make a
    // manager on demand. With no manager the request is dropped, not remembered; the MREC calls
    // below follow the same rule.
    if (!Exists()) return;
    if (auto* banner = instance_->BannerAd()) banner->ShowBanner(visible);
}

void MediationManager::ShowMrec(bool visible) {
    if (!Exists()) return;
    if (auto* mrec = instance_->MrecAd()) mrec->ShowMrec(visible);
}

void MediationManager::UpdateMrecPosition(bool isDefault) {
    if (!Exists()) return;
    if (auto* mrec = instance_->MrecAd()) mrec->UpdateMrecPosition(isDefault);
}

void MediationManager::UpdateMrecPosition(CustomMRECPosition position) {
    if (!Exists()) return;
    if (auto* mrec = instance_->MrecAd()) mrec->UpdateMrecPosition(position);
}

void MediationManager::SetUserData(std::optional<UserData> data) {
    userData_ = data;
    if (data) {
        platform::Services::Mediation().SetUserData(
            platform::MediationUserData{data->email, data->phoneNumber, data->userId});
    } else {
        // Missing data is passed on as nullopt instead of being skipped, so the service is told of
        // a withdrawal as well.
        platform::Services::Mediation().SetUserData(std::nullopt);
    }
}

// These statics outlive any one manager object, so they are put back by hand. Clearing the two
// events also drops their listeners, which have to subscribe again, and marketing revenue still
// held is discarded unsent.
void MediationManager::ResetStatics() {
    IsInitialize = false;
    IsShowingAds = false;
    onAdsStateChange.Clear();
    CountryCode.clear();
    OnCountryCodeReady.Clear();
    CanResetResume = true;
    IsSkipResumeAds = false;
    userData_.reset();
    maxSdkSource_ = {};
    marketingStart_ = MarketingStart::None;
    heldMarketingRevenue_.clear();
}

// ---- lifecycle ----

void MediationManager::Awake() {
    // A manager placed by the boot (not made through Instance) is the one the accessor answers.
    if (!instance_) instance_ = this;
    // One manager for the run: only a root object can be kept across scene loads.
    if (!transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());

    const AdsSettings settings = AdsSettings::Resolve();
    SDK_KEY = settings.sdkKey;
    _isDebug = settings.isDebug;
    LIST_INTERSTITIAL_ANDROID_ID = settings.interstitialAndroidIds;
    LIST_INTERSTITIAL_IOS_ID = settings.interstitialIosIds;
    LIST_REWARDED_ANDROID_ID = settings.rewardedAndroidIds;
    LIST_REWARDED_IOS_ID = settings.rewardedIosIds;
    BANNER_ANDROID_ID = settings.bannerAndroidId;
    BANNER_IOS_ID = settings.bannerIosId;
    MREC_ANDROID_ID = settings.mrecAndroidId;
    MREC_IOS_ID = settings.mrecIosId;
    TIKTOK_ANDROID_TIKTOK_APP_ID = settings.tiktokAndroidAppId;
    TIKTOK_IOS_TIKTOK_APP_ID = settings.tiktokIosAppId;
    TIKTOK_ANDROID_TIKTOK_APP_SECRET = settings.tiktokAndroidAppSecret;
    TIKTOK_IOS_TIKTOK_APP_SECRET = settings.tiktokIosAppSecret;
    // A first choice from the built-in settings; HandleParseIdAdsFromConfig makes it again during
    // Init and may then put remote lists in its place.
    LIST_INTERSTITIAL_ID = IsIPhone() ? LIST_INTERSTITIAL_IOS_ID : LIST_INTERSTITIAL_ANDROID_ID;
    LIST_REWARDED_ID = IsIPhone() ? LIST_REWARDED_IOS_ID : LIST_REWARDED_ANDROID_ID;

    // The four units live on this object; a manager made on demand brings its own.
    auto& go = gameObject();
    // Each unit is looked up before it is added, so an object that already carries one does not
    // get a second.
    _interAd = go.GetComponent<Interstitials>();
    if (!_interAd) _interAd = go.AddComponent<Interstitials>();
    _rewardAd = go.GetComponent<Rewarded>();
    if (!_rewardAd) _rewardAd = go.AddComponent<Rewarded>();
    _bannerAd = go.GetComponent<Banner>();
    if (!_bannerAd) _bannerAd = go.AddComponent<Banner>();
    _mrecAd = go.GetComponent<Mrec>();
    if (!_mrecAd) _mrecAd = go.AddComponent<Mrec>();

    // The watch runs from here on, before Init; until IsInitialize is set it only records the
    // reachability.
    StartCoroutine(NetworkWatch());
}

void MediationManager::Start() {
    IsSkipResumeAds = true;
    // Paired with UnsubscribeRevenue in OnDestroy.
    SubscribeRevenue();
}

void MediationManager::OnDestroy() {
    // The handler is still registered only when the SDK has not answered yet, since
    // OnSdkInitialized removes itself. Taking it off here keeps a late answer from reaching a
    // destroyed manager.
    if (sdkSubscribed_) platform::Services::Mediation().SdkInitialized().Remove(this, &MediationManager::OnSdkInitialized);
    sdkSubscribed_ = false;
    UnsubscribeRevenue();
    // The classic routes test these pointers, so from here on they answer false, zero or empty
    // text instead of touching a unit.
    _interAd = nullptr;
    _rewardAd = nullptr;
    _bannerAd = nullptr;
    _mrecAd = nullptr;
    CV_Singleton<MediationManager>::OnDestroy();
}

// Every platform other than IPhonePlayer takes the Android ids and settings.
bool MediationManager::IsIPhone() const {
    return platform::Application::platform() == platform::RuntimePlatform::IPhonePlayer;
}

const std::string& MediationManager::BANNER_ID() const {
    return IsIPhone() ? BANNER_IOS_ID : BANNER_ANDROID_ID;
}

const std::string& MediationManager::MREC_ID() const {
    return IsIPhone() ? MREC_IOS_ID : MREC_ANDROID_ID;
}

// ---- start-up ----

void MediationManager::Init() {
    // The flag is set before any work, so a repeated or nested call returns at once and neither
    // registers the handler nor requests the SDK start again.
    if (initRun_) return;
    initRun_ = true;

    IsInitialize = true;
    IsSkipResumeAds = true;
    AdsInitializationDiagnostics::MarkMediationRequested();

    // Read once: the routing holds for the run, whatever later fetches say.
    _useNewSdkV4 = NewSDKV4::AdConfigV4::EnableNewSDKV4();

    // This order is required: both calls and GetArrayAdIdsInit below depend on the mode chosen
    // above, and the remote lists must be in place before the other two read them.
    HandleParseIdAdsFromConfig();
    DisableB2BAdUnitIds();

    platform::Debug::Log("InitializeMediation");
    auto& service = platform::Services::Mediation();
    // Registered before InitializeSdk, so an answer given during that very call is not missed.
    service.SdkInitialized().Add(this, &MediationManager::OnSdkInitialized);
    sdkSubscribed_ = true;

    // The consent answer of this run, never a forced value: no answer yet, an error or a refusal
    // is no consent, and without consent the user's data is not to be sold.
    const bool consent = UMPManager::HasUserConsent();
    // Consent, the sale opt-out, the key and the user id are all handed over before InitializeSdk,
    // so the SDK starts with them in force.
    service.SetHasUserConsent(consent);
    service.SetDoNotSell(!consent);
    service.SetSdkKey(SDK_KEY);
    service.SetUserId(UserIdText);

    MaxUserDataService::Initialize();

    const std::vector<std::string> ids = GetArrayAdIdsInit();
    if (_useNewSdkV4) {
        // The controller is used here only to report its ids to the diagnostics; a null one
        // reports empty lists and the start goes on.
        NewSDKV4::AdControllerV4* controller = Controller();
        AdsInitializationDiagnostics::MarkMaxRequested(
            SDK_KEY, controller ? controller->GetAdUnitIds(AdPlacementV4::Inter) : std::vector<std::string>{},
            controller ? controller->GetAdUnitIds(AdPlacementV4::Reward) : std::vector<std::string>{}, BANNER_ID());
    } else {
        AdsInitializationDiagnostics::MarkMaxRequested(SDK_KEY, LIST_INTERSTITIAL_ID, LIST_REWARDED_ID, BANNER_ID());
    }

    // Exceptions are caught inside, so a marketing service that throws on start does not keep the
    // ads from starting.
    InitTikTokSDKModule();

    // Init ends here; nothing is loaded until the service answers through OnSdkInitialized.
    service.InitializeSdk(ids);
}

void MediationManager::OnSdkInitialized(const platform::MediationSdkConfiguration& configuration) {
    // Removes itself first, so a repeated event from the service cannot initialise the formats a
    // second time.
    platform::Services::Mediation().SdkInitialized().Remove(this, &MediationManager::OnSdkInitialized);
    sdkSubscribed_ = false;
    OnServiceInitialized(configuration.countryCode);
}

void MediationManager::OnServiceInitialized(const std::string& countryCode) {
    AdsInitializationDiagnostics::MarkMaxInitialized();
    // The code is stored in the static and in the store before the event, so a listener of
    // OnCountryCodeReady can read either one.
    CountryCode = countryCode;
    SetGeoCode(CountryCode);
    OnCountryCodeReady.Invoke(CountryCode);
    APSAdapterManager::AmazonInit();
    InitAdsFormat();
#ifndef NDEBUG
    if (_isDebug) platform::Services::Mediation().ShowMediationDebugger();
#endif
}

void MediationManager::InitAdsFormat() {
    // noAds holds back only the banner and the MREC below. Rewarded and interstitial start
    // regardless, and so does FsnAdManager.
    const bool noAds = RuzIRE::IsNoAds();
    AdsInitializationDiagnostics::MarkFormatsInitializing(noAds);

    if (_useNewSdkV4) {
        if (NewSDKV4::AdControllerV4* controller = Controller()) {
            // Set before Initialize and the two flows, so the country is already known when they
            // start.
            NewSDKV4::AdConfigV4::SetCountryCode(CountryCode);
            // The key may still be unknown here; the units take it up when it arrives.
            const std::string key = AdsConfigManager::Exists() ? AdsConfigManager::Instance()->Key() : std::string();
            controller->Initialize(key);
            controller->StartNewFlow(AdPlacementV4::Reward);
            controller->StartNewFlow(AdPlacementV4::Inter);
        }
    } else {
        if (_rewardAd) _rewardAd->InitializeRewardedAds();
        // Receives the rewarded unit as well, because the interstitial's second pacing timer is
        // read from it.
        if (_interAd) _interAd->InitializeInterstitialAds(_rewardAd);
    }

    if (!noAds) {
        AdsInitializationDiagnostics::MarkBannerWaiting();
        if (_bannerAd) _bannerAd->StartWaitForDoneLoading(_isAdaptiveBanner, _bannerPosition);
        if (_mrecAd) _mrecAd->InitializeMRecAds(_mrectPosition);
    }

    FsnAdManager::InitializeFsnAd();
    AdsInitializationDiagnostics::MarkFormatsInitialized();
    OdeeoAds::RefreshAdsVisibility();
}

void MediationManager::HandleParseIdAdsFromConfig() {
    // Starts again from the built-in lists, so a missing or malformed configuration leaves those
    // in force.
    LIST_INTERSTITIAL_ID = IsIPhone() ? LIST_INTERSTITIAL_IOS_ID : LIST_INTERSTITIAL_ANDROID_ID;
    LIST_REWARDED_ID = IsIPhone() ? LIST_REWARDED_IOS_ID : LIST_REWARDED_ANDROID_ID;

    const std::string text = CV_Data::GetStringData(ListIdAdsKey).value_or("");
    // Text this short, such as empty text or "{}", counts as no configuration and logs nothing. No
    // useful record can be lost, since the name ListInterId alone has 11 characters.
    if (text.size() < 10) return;

    // Member by member, as the record is bound: an error after the interstitial list was
    // replaced leaves that list replaced.
    try {
        std::string why;
        std::optional<platform::JsonDocument> document = platform::TryParseJson(text, &why);
        if (!document) throw std::runtime_error(why.empty() ? std::string("not JSON") : why);
        if (document->is_null()) return;  // the text "null": no record
        if (!document->is_object()) throw std::runtime_error("the value is not a JSON object");

        AdsConfigData data;
        data.ListInterId = ReadTextMember(*document, "ListInterId");
        if (!data.ListInterId.empty()) {
            auto ids = AdsConfigData::SplitIds(data.ListInterId);
            // A text such as " , " splits into nothing and leaves the built-in list alone; an
            // empty list would leave the interstitial unit uninitialised for the run.
            if (!ids.empty()) LIST_INTERSTITIAL_ID = std::move(ids);
        }
        data.ListRewardId = ReadTextMember(*document, "ListRewardId");
        // No rewarded list in the record: the built-in one chosen at the top stays, whether or not
        // the interstitial list was replaced.
        if (data.ListRewardId.empty()) return;
        auto ids = AdsConfigData::SplitIds(data.ListRewardId);
        if (!ids.empty()) LIST_REWARDED_ID = std::move(ids);
    } catch (const std::exception& error) {
        // The error ends here, so a malformed remote text is logged and Init carries on with the
        // lists as they stand.
        platform::Debug::LogError(std::string("Error parsing JSON: ") + error.what());
    }
}

// Sends the interstitial and rewarded ids of the active mode as one comma-separated parameter,
// leaving out banner and MREC. It has to run after the remote lists are applied, or it would name
// ids the run does not use.
void MediationManager::DisableB2BAdUnitIds() {
    platform::Debug::Log("[MediationManager] DisableB2BAdUnitIds");
    std::vector<std::string> ids;
    if (_useNewSdkV4) {
        if (NewSDKV4::AdControllerV4* controller = Controller()) controller->AppendAdUnitIds(&ids);
    } else {
        ids = LIST_INTERSTITIAL_ID;
        ids.insert(ids.end(), LIST_REWARDED_ID.begin(), LIST_REWARDED_ID.end());
    }
    ids.push_back(APSAdapterManager::InterstitialId());
    ids.push_back(APSAdapterManager::RewardedId());
    platform::Services::Mediation().SetExtraParameter(DisableB2BParameter, Join(ids, ","));
}

std::vector<std::string> MediationManager::GetArrayAdIdsInit() const {
    std::vector<std::string> ids;
    if (_useNewSdkV4) {
        if (NewSDKV4::AdControllerV4* controller = Controller()) controller->AppendAdUnitIds(&ids);
    } else {
        if (!LIST_INTERSTITIAL_ID.empty())
            ids.insert(ids.end(), LIST_INTERSTITIAL_ID.begin(), LIST_INTERSTITIAL_ID.end());
        if (!LIST_REWARDED_ID.empty()) ids.insert(ids.end(), LIST_REWARDED_ID.begin(), LIST_REWARDED_ID.end());
    }
    // The loop holds addresses to avoid copies, so each accessor has to return a reference to a
    // string that outlives the loop; one returning by value would not compile here.
    for (const std::string* id : {&BANNER_ID(), &MREC_ID(), &APSAdapterManager::InterstitialId(),
                                  &APSAdapterManager::RewardedId(), &APSAdapterManager::BannerId()}) {
        // An id that is not configured is left out, so the service does not receive an empty
        // entry.
        if (!id->empty()) ids.push_back(*id);
    }
    return ids;
}

void MediationManager::InitTikTokSDKModule() {
    try {
        const bool iPhone = IsIPhone();
        const std::string& appId = iPhone ? TIKTOK_IOS_TIKTOK_APP_ID : TIKTOK_ANDROID_TIKTOK_APP_ID;
        if (appId.empty()) {
            platform::Debug::LogError("[TikTok SDK] TIKTOK_ANDROID_TIKTOK_APP_ID trống! Hãy điền vào Inspector.");
            // No start will follow, so revenue held for it could never be sent and is dropped.
            marketingStart_ = MarketingStart::Failed;
            heldMarketingRevenue_.clear();
            return;
        }
        platform::MarketingConfig config;
        config.accessToken = iPhone ? TIKTOK_IOS_TIKTOK_APP_SECRET : TIKTOK_ANDROID_TIKTOK_APP_SECRET;
        config.bundleId = platform::Application::identifier();
        config.appId = appId;
        config.logLevel = _isDebug ? 3 : 0;
        // The start answers a frame or more later, and an ad can pay before then: its revenue waits.
        if (marketingStart_ != MarketingStart::Started) marketingStart_ = MarketingStart::Starting;
        // The callback captures nothing and works on statics only, so it can run after this
        // manager has been destroyed.
        platform::Services::Marketing().Initialize(config, [](const platform::MarketingInitResult& result) {
            if (!result.success) {
                platform::Debug::LogError("[TikTok SDK] Init failed — code:" + std::to_string(result.code) +
                                          " msg:" + result.message);
                marketingStart_ = MarketingStart::Failed;
                heldMarketingRevenue_.clear();
                return;
            }
            platform::Debug::Log("[TikTok SDK] Initialized successfully");
            marketingStart_ = MarketingStart::Started;
            // std::exchange empties the member before the first send, so revenue that is added to
            // it meanwhile cannot disturb the vector being walked, and no event is sent twice.
            for (auto& held : std::exchange(heldMarketingRevenue_, {}))
                platform::Services::Marketing().TrackRevenueEvent(held);
            // The device id is personal data: it goes to the service only with the user's
            // consent, and the log shows it masked.
            if (!UMPManager::HasUserConsent()) {
                platform::Debug::Log("[TikTok SDK] Identify skipped — no consent");
                return;
            }
            const std::string& externalId = platform::SystemInfo::deviceUniqueIdentifier();
            platform::MarketingIdentity identity;
            identity.externalId = externalId;
            platform::Services::Marketing().Identify(identity);
            platform::Debug::Log("[TikTok SDK] Identify sent — externalId:" + MaskId(externalId));
        });
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[TikTok SDK] Init exception: ") + error.what());
    }
}

// ---- show requests ----

int32_t MediationManager::CurrentLevelForFsn() {
    // With a store the level comes from the Metricove data, otherwise from GameData if there is
    // one, otherwise it is 0.
    if (platform::Engine::CurrentStore()) return Metricove::Data().CurrentLevel;
    if (auto* data = GameData::Instance()) return data->level;
    return 0;
}

std::function<void(bool)> MediationManager::WrapCallbackWithFsn(FsnTrigger trigger, const std::string& placement,
                                                                std::function<void(bool)> callBack) {
    // The trigger opens now, before the ad shows, and is closed only inside the returned function.
    // Whoever receives that function must therefore call it exactly once on every path, with false
    // when nothing was shown; dropping it would leave the trigger pending.
    FsnAdManager::BeginPendingTrigger(trigger, CurrentLevelForFsn());
    return [trigger, placement, callBack = std::move(callBack)](bool shown) {
        if (!shown) {
            FsnAdManager::EndPendingTrigger(false);
            if (callBack) callBack(false);
            return;
        }
        // The level is read again when the ad closes, because it may have changed since the
        // trigger was opened.
        const bool follow = FsnAdManager::CanShowAfter(trigger, CurrentLevelForFsn());
        FsnAdManager::EndPendingTrigger(follow);
        if (follow) {
            // The caller's completion waits for the follow-up ad and then receives true. The
            // follow-up's own outcome does not matter, since the requested ad has already
            // succeeded.
            FsnAdManager::ShowFsnAd(placement, [callBack] {
                if (callBack) callBack(true);
            });
        } else if (callBack) {
            callBack(true);
        }
    };
}

void MediationManager::ShowInterstitials(const std::string& placement, bool isResume,
                                         std::function<void(bool)> callBack, bool isAdsBreak, int32_t currentLevel) {
    // Tested before wrapping, so a blocked request opens no trigger that would need closing.
    if (RuzIRE::IsAdsBlocked()) {
        if (callBack) callBack(false);
        return;
    }
    // Resume requests stay unwrapped and so have no follow-up ad. They are also the only ones
    // whose callBack can still be null below, as the wrapper never is.
    if (!isResume)
        callBack = WrapCallbackWithFsn(isAdsBreak ? FsnTrigger::AfterAdBreak : FsnTrigger::AfterInter, placement,
                                       std::move(callBack));
    if (_useNewSdkV4) {
        if (NewSDKV4::AdControllerV4* controller = Controller())
            controller->ShowInterstitial(placement, isResume, std::move(callBack), false, currentLevel, isAdsBreak);
        else if (callBack)
            callBack(false);
        return;
    }
    if (!_interAd) {
        if (callBack) callBack(false);
        return;
    }
    // In the classic mode an ad break uses neither isResume nor currentLevel, because it skips the
    // pacing tests that need them.
    if (isAdsBreak) {
        _interAd->ShowInterstitialAdsBreak(placement, std::move(callBack));
    } else {
        _interAd->ShowInterstitial(placement, isResume, std::move(callBack), currentLevel);
    }
}

void MediationManager::ShowRewarded(const std::string& placement, std::function<void(bool)> callBack) {
    // The wrapper is never null, even for a null callBack, so the paths below call it without a
    // test. IsAdsBlocked is not asked here, so rewarded requests go on where ShowInterstitials
    // refuses.
    std::function<void(bool)> wrapped = WrapCallbackWithFsn(FsnTrigger::AfterRewarded, placement, std::move(callBack));
    if (_useNewSdkV4) {
        // The controller has its own replace rule (a better-paying interstitial).
        if (NewSDKV4::AdControllerV4* controller = Controller())
            controller->ShowRewarded(placement, std::move(wrapped));
        else
            wrapped(false);
        return;
    }
    // Both units are required, because the rules below may send the request to either one.
    if (!_rewardAd || !_interAd) {
        wrapped(false);
        return;
    }

    // Asked once, so both replace rules decide on the same answer.
    const bool available = IsRewardedAvailable();
    const bool replaceOnEcpm = CV_Data::GetBoolData(ReplaceRwOnEcpmKey);
    if (available && replaceOnEcpm) {
        const double rewardedRevenue = _rewardAd->LoadedRevenue();
        const double interRevenue = _interAd->LoadedRevenue();
        // The interstitial must pay strictly more: 0.012 against 0.010 replaces the video, while
        // equal revenues keep it. CanShowInterstitial tests readiness without pacing, so a recent
        // interstitial does not prevent the replacement.
        if (CanShowInterstitial() && interRevenue > rewardedRevenue) {
            ReplaceRewardWithInter(placement, rewardedRevenue, std::move(wrapped));
            return;
        }
    }

    const bool replaceOnFailed = CV_Data::GetBoolData(ReplaceRwOnFailedKey);
    // With no rewarded ad ready and the rule off, the request still goes to the rewarded unit,
    // which then answers the caller. Only a missing ad with the rule on falls through to the
    // interstitial.
    if (available || !replaceOnFailed) {
        _rewardAd->ShowRewarded(placement, std::move(wrapped));
        return;
    }
    // The revenue is recorded as 0 because there was no ready video to compare with.
    ReplaceRewardWithInter(placement, 0.0, std::move(wrapped));
}

void MediationManager::ReplaceRewardWithInter(const std::string& placement, double rewardedRevenue,
                                              std::function<void(bool)> wrapped) {
    // Both values are set before the show, because a refused show answers false at once, inside
    // the call. Set afterwards, the flag would stay true for an ad that never appeared.
    _isReplaceReward = true;
    _lastReplaceRwRevenue = rewardedRevenue;
    platform::Ref<MediationManager> self(this);
    _interAd->ShowInterReplaceReward(placement, false, [self, wrapped = std::move(wrapped)](bool earned) {
        // The ad may close after the manager is gone, hence the test of self; the caller is
        // answered either way. After an earned reward the flag stays true here.
        if (!earned && self) self->_isReplaceReward = false;
        if (wrapped) wrapped(earned);
    });
}

void MediationManager::ShowInterReplaceReward(const std::string& placement, bool /*isResume*/,
                                              std::function<void(bool)> callBackReplaceRewarded) {
    // Unlike ReplaceRewardWithInter, this route adds no follow-up ad of its own and leaves
    // _isReplaceReward alone.
    if (!_interAd) {
        if (callBackReplaceRewarded) callBackReplaceRewarded(false);
        return;
    }
    _interAd->ShowInterReplaceReward(placement, false, std::move(callBackReplaceRewarded));
}

void MediationManager::ForceResetInterTime() {
    if (_useNewSdkV4) {
        if (NewSDKV4::AdControllerV4* controller = Controller()) controller->ForceResetInterTime();
        return;
    }
    if (_interAd) _interAd->ForceResetInterTime();
}

NewSDKV4::AdControllerV4* MediationManager::Controller() const {
    // Made on first use in multi-id mode only; the classic mode never creates it.
    return _useNewSdkV4 ? NewSDKV4::AdControllerV4::Instance() : nullptr;
}

// ---- queries ----

bool MediationManager::IsInterstitialInitialized() const {
    // The queries from here on share one rule: a missing back end answers false, zero or empty
    // text, so they can be asked before Init.
    if (_useNewSdkV4) return Controller() && Controller()->IsInterstitialInitialized();
    return _interAd && _interAd->IsInit();
}

// Asks for readiness only, without the pacing or the IsAdsBlocked test that
// CanShowInterstitialCondition adds. The classic unit logs why it is not ready, so
// IsInterstitialSdkReady suits frequent polling better.
bool MediationManager::CanShowInterstitial() const {
    if (_useNewSdkV4) return Controller() && Controller()->IsInterstitialReady(true, 1);
    return _interAd && _interAd->IsInterstitialReady();
}

bool MediationManager::IsInterstitialSdkReady() const {
    if (_useNewSdkV4) return Controller() && Controller()->IsInterstitialReady(true, 1);
    return _interAd && _interAd->IsInterstitialSdkReady();
}

bool MediationManager::CanShowInterstitialCondition(int32_t currentLevel) const {
    // Comes before the mode is chosen, so blocked ads give false in both modes, in line with the
    // refusal in ShowInterstitials.
    if (RuzIRE::IsAdsBlocked()) return false;
    if (_useNewSdkV4) return Controller() && Controller()->IsInterstitialReady(false, currentLevel);
    return _interAd && _interAd->CanShowInterstitialCondition(currentLevel);
}

bool MediationManager::IsRewardedAvailable() const {
    if (_useNewSdkV4) return Controller() && Controller()->IsRewardedReady();
    return _rewardAd && _rewardAd->IsRewardedAdReady();
}

float MediationManager::InterstitialCooldownElapsed() const {
    if (_useNewSdkV4) return Controller() ? Controller()->InterstitialCooldownElapsed() : 0.0f;
    return _interAd ? std::max(0.0f, _interAd->InterstitialCooldownElapsed()) : 0.0f;
}

// 0 is also the answer when there is no back end, so it does not by itself mean that an ad can
// show.
float MediationManager::GetInterstitialCooldownRemaining(int32_t currentLevel) const {
    if (_useNewSdkV4) return Controller() ? Controller()->GetInterstitialCooldownRemaining(currentLevel) : 0.0f;
    return _interAd ? _interAd->GetInterstitialCooldownRemaining(currentLevel) : 0.0f;
}

float MediationManager::GetRewardInterstitialCooldownRemaining() const {
    if (_useNewSdkV4) return Controller() ? Controller()->GetRewardInterstitialCooldownRemaining() : 0.0f;
    return _interAd ? _interAd->GetRewardInterstitialCooldownRemaining() : 0.0f;
}

std::string MediationManager::CurrentInterPlacement() const {
    if (_useNewSdkV4) return Controller() ? Controller()->CurrentInterPlacement() : std::string();
    return _interAd ? _interAd->CurrentPlacement() : std::string();
}

std::string MediationManager::CurrentRewardPlacement() const {
    if (_useNewSdkV4) return Controller() ? Controller()->CurrentRewardPlacement() : std::string();
    return _rewardAd ? _rewardAd->CurrentPlacement() : std::string();
}

bool MediationManager::IsAdsBreak() const {
    if (_useNewSdkV4) return Controller() && Controller()->IsAdsBreak();
    return _interAd && _interAd->IsAdsBreak();
}

// This query and the two after it ask the units in both modes, because the controller does not
// take over banner and MREC.
bool MediationManager::IsShowBanner() const {
    return _bannerAd && _bannerAd->IsShow();
}

bool MediationManager::IsShowMrec() const {
    return _mrecAd && _mrecAd->IsShow();
}

bool MediationManager::HasUsableLoadedBanner() const {
    return _bannerAd && _bannerAd->HasUsableLoadedBanner();
}

// ---- network watch ----

platform::Routine MediationManager::NetworkWatch() {
    // A first reading before the loop gives a baseline, so a start with the network up does not
    // count as a return.
    _lastNetworkReachability = platform::Network::Reachability();
    _hasNetworkReachabilitySnapshot = true;
    for (;;) {
        // An outage that begins and ends between two readings goes unseen.
        co_await platform::WaitForSeconds{NetworkWatchSeconds};
        const platform::NetworkReachability now = platform::Network::Reachability();
        // Only a step from NotReachable to some connection counts; a change from one kind of
        // connection to another does not.
        const bool restored = _lastNetworkReachability == platform::NetworkReachability::NotReachable &&
                              now != platform::NetworkReachability::NotReachable;
        _lastNetworkReachability = now;
        // The reading has already been stored, so a return seen before Init is used up without a
        // reload; the first loads come from InitAdsFormat in that case.
        if (restored && IsInitialize) OnNetworkRestored();
    }
}

void MediationManager::OnNetworkRestored() {
    platform::Debug::Log("[MediationManager] Network restored, reloading ads");
    if (_useNewSdkV4) {
        if (NewSDKV4::AdControllerV4* controller = Controller()) controller->HandleNetworkRestored();
    } else {
        if (_rewardAd) _rewardAd->HandleNetworkRestored();
        if (_interAd) _interAd->HandleNetworkRestored();
    }
    // Outside the branch because the banner unit serves both modes.
    if (_bannerAd) _bannerAd->HandleNetworkRestored();
}
