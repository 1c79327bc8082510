#pragma once
// One place where game code reaches the current phone services:
//
//   Services::Analytics().LogEvent("level_start", {{"level", 3}});
//   co_await Services::RemoteConfig().FetchAsync(std::chrono::seconds(0));
//
// Each service is the embedded default (made on first use, keeping its files in the data
// directory of the current engine; the authentication accounts and the documents in the
// embedded cloud folder, see EmbeddedCloud) unless a test installed another one with SetAnalytics and
// friends. When the engine that was current at first use goes away, every service is dropped,
// so the next engine starts with fresh defaults; Reset() does the same by hand. A default made
// while no engine ran keeps nothing on disk and is replaced once an engine runs.
//
// Main thread only.
#include <memory>

#include "platform/android/EmbeddedAndroidBridge.h"
#include "platform/notifications/EmbeddedNotificationScheduler.h"
#include "platform/services/ads/EmbeddedMediationService.h"
#include "platform/services/analytics/EmbeddedAnalyticsService.h"
#include "platform/services/attribution/EmbeddedAttributionService.h"
#include "platform/services/audio_ads/EmbeddedAudioAdNetwork.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "platform/services/consent/EmbeddedConsentService.h"
#include "platform/services/docstore/EmbeddedDocumentStore.h"
#include "platform/services/facebook/EmbeddedFacebookSdk.h"
#include "platform/services/gameops/EmbeddedGameOpsService.h"
#include "platform/services/header_bidding/EmbeddedHeaderBiddingService.h"
#include "platform/services/marketing/EmbeddedMarketingService.h"
#include "platform/services/messaging/EmbeddedMessagingService.h"
#include "platform/services/mobile_ads/EmbeddedMobileAdsService.h"
#include "platform/services/native_ads/EmbeddedNativeFsnLibrary.h"
#include "platform/services/remote_config/EmbeddedRemoteConfigService.h"
#include "platform/services/store/EmbeddedStoreService.h"
#include "platform/services/store_prompts/EmbeddedStorePrompts.h"

namespace platform {

class Services {
  public:
    static IAnalyticsService& Analytics();
    static IRemoteConfigService& RemoteConfig();
    static IMessagingService& Messaging();
    static IAttributionService& Attribution();
    // The game-ops server. While one is in place (the default is made on first use), the net
    // layer answers requests to its origin in process; before that, and after it is dropped,
    // requests to the default ".invalid" origin fail as unresolvable.
    static IGameOpsService& GameOps();
    static IStoreService& Store();
    static IAuthService& Auth();
    // Serves the documents of the user signed in to Auth().
    static IDocumentStore& DocumentStore();
    static IFacebookSdk& Facebook();
    static IAndroidBridge& Android();
    // The store's in-app review dialog and its update question.
    static IReviewService& Review();
    static IAppUpdateService& AppUpdate();
    // The ad-mediation network, the consent platform, the mobile-ads service and the
    // marketing-events service (advertising).
    static IMediationService& Mediation();
    static IConsentService& Consent();
    static IMobileAdsService& MobileAds();
    static IMarketingService& Marketing();
    // The header-bidding service (bids asked before mediated loads).
    static IHeaderBiddingService& HeaderBidding();
    // The full-screen native-ad library (its listeners run on a worker thread).
    static INativeFsnLibrary& NativeFsn();
    // The in-level audio-ad network.
    static IAudioAdNetwork& AudioAds();
    // The phone's local notification scheduler (the embedded one keeps its schedule in the data
    // directory, so it outlives the process as a phone's does).
    static INotificationScheduler& Notifications();

    // Installs a replacement (nullptr: back to the embedded default on next use). It stays
    // until the current engine goes away or Reset().
    static void SetAnalytics(std::shared_ptr<IAnalyticsService> service);
    static void SetRemoteConfig(std::shared_ptr<IRemoteConfigService> service);
    static void SetMessaging(std::shared_ptr<IMessagingService> service);
    static void SetAttribution(std::shared_ptr<IAttributionService> service);
    static void SetGameOps(std::shared_ptr<IGameOpsService> service);
    static void SetStore(std::shared_ptr<IStoreService> service);
    static void SetAuth(std::shared_ptr<IAuthService> service);
    static void SetDocumentStore(std::shared_ptr<IDocumentStore> service);
    static void SetFacebook(std::shared_ptr<IFacebookSdk> service);
    static void SetAndroid(std::shared_ptr<IAndroidBridge> service);
    static void SetReview(std::shared_ptr<IReviewService> service);
    static void SetAppUpdate(std::shared_ptr<IAppUpdateService> service);
    static void SetMediation(std::shared_ptr<IMediationService> service);
    static void SetConsent(std::shared_ptr<IConsentService> service);
    static void SetMobileAds(std::shared_ptr<IMobileAdsService> service);
    static void SetMarketing(std::shared_ptr<IMarketingService> service);
    static void SetHeaderBidding(std::shared_ptr<IHeaderBiddingService> service);
    static void SetNativeFsn(std::shared_ptr<INativeFsnLibrary> service);
    static void SetAudioAds(std::shared_ptr<IAudioAdNetwork> service);
    static void SetNotifications(std::shared_ptr<INotificationScheduler> service);

    // The embedded default, for scripting it; throws InvalidOperationException when a
    // replacement is installed.
    static EmbeddedAnalyticsService& EmbeddedAnalytics();
    static EmbeddedRemoteConfigService& EmbeddedRemoteConfig();
    static EmbeddedMessagingService& EmbeddedMessaging();
    static EmbeddedAttributionService& EmbeddedAttribution();
    static EmbeddedGameOpsService& EmbeddedGameOps();
    static EmbeddedStoreService& EmbeddedStore();
    static EmbeddedAuthService& EmbeddedAuth();
    static EmbeddedDocumentStore& EmbeddedDocuments();
    static EmbeddedFacebookSdk& EmbeddedFacebook();
    static EmbeddedAndroidBridge& EmbeddedAndroid();
    static EmbeddedReviewService& EmbeddedReview();
    static EmbeddedAppUpdateService& EmbeddedAppUpdate();
    static EmbeddedMediationService& EmbeddedMediation();
    static EmbeddedConsentService& EmbeddedConsent();
    static EmbeddedMobileAdsService& EmbeddedMobileAds();
    static EmbeddedMarketingService& EmbeddedMarketing();
    static EmbeddedHeaderBiddingService& EmbeddedHeaderBidding();
    static EmbeddedNativeFsnLibrary& EmbeddedNativeFsn();
    static EmbeddedAudioAdNetwork& EmbeddedAudioAds();
    static EmbeddedNotificationScheduler& EmbeddedNotifications();

    // Drops every service, defaults and replacements alike.
    static void Reset();
};

}  // namespace platform
