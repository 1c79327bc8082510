/*
 * Holds the current services in a single lazily built registry, with a slot for each interface. A
 * getter goes through Get, which makes the embedded default when the slot is empty or its default
 * belongs to another engine; a setter goes through Install, which marks the service as a
 * replacement. Either path subscribes to the end of the current engine, and that event empties the
 * slots through DropAll, as Reset does by hand. The game-ops service needs extra steps because its
 * address must also be registered with InProcessHttp, and the route has to follow the service in
 * the slot.
 */
#include "platform/services/Services.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/net/InProcessHttp.h"

namespace platform {

namespace {

// One service with the facts needed to decide its fate: a default is replaced when the engine
// changes and may be cast to its embedded type, a replacement neither.
template <class Interface>
struct Slot {
    std::shared_ptr<Interface> service;
    // Set only by Get, next to the make_shared of the embedded type; the static_cast in
    // GetEmbedded relies on that.
    bool embedded = false;
    Engine* engine = nullptr;  // current when the service was put in
};

struct Registry {
    Slot<IAnalyticsService> analytics;
    Slot<IRemoteConfigService> remoteConfig;
    Slot<IMessagingService> messaging;
    Slot<IAttributionService> attribution;
    Slot<IGameOpsService> gameOps;
    Slot<IStoreService> store;
    Slot<IAuthService> auth;
    Slot<IDocumentStore> documents;
    Slot<IFacebookSdk> facebook;
    Slot<IAndroidBridge> android;
    Slot<IReviewService> review;
    Slot<IAppUpdateService> appUpdate;
    Slot<IMediationService> mediation;
    Slot<IConsentService> consent;
    Slot<IMobileAdsService> mobileAds;
    Slot<IMarketingService> marketing;
    Slot<IHeaderBiddingService> headerBidding;
    Slot<INativeFsnLibrary> nativeFsn;
    Slot<IAudioAdNetwork> audioAds;
    Slot<INotificationScheduler> notifications;
    // The engine whose end drops the services. Null also means that OnEngineDestroyed is not
    // subscribed, so the two must change together.
    Engine* watched = nullptr;
    ~Registry();
};

// A plain bool with a constant initialiser and no destructor, so it can still be read at process
// exit after the registry itself is destroyed.
bool g_registryGone = false;

// Built on first use, so a call made during static initialisation elsewhere still finds a
// constructed registry.
Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

Registry::~Registry() {
    // A destructor's body runs before the members are destroyed, so the flag is already set when
    // the slots release their services, and a DropAll reached from there does nothing.
    g_registryGone = true;
}

void Unroute(const std::shared_ptr<IGameOpsService>& service);

// Empties the slots in two phases: the services move into locals, the slots are reset, and the
// locals release them when the function returns. Locals are destroyed in reverse order of
// declaration, so notifications goes first and gameOps last; moving a line changes that order. A
// service shared with other code lives on until its last owner lets go.
void DropAll() {
    if (g_registryGone) return;
    auto& r = TheRegistry();
    // Comes before the move, because the route is removed by the address that the service in the
    // slot reports.
    Unroute(r.gameOps.service);
    auto gameOps = std::move(r.gameOps);
    r.gameOps = {};
    // Moved out first, so a service's destructor that reaches Services finds empty slots.
    auto analytics = std::move(r.analytics);
    auto remoteConfig = std::move(r.remoteConfig);
    auto messaging = std::move(r.messaging);
    auto attribution = std::move(r.attribution);
    auto store = std::move(r.store);
    auto documents = std::move(r.documents);
    auto auth = std::move(r.auth);
    auto facebook = std::move(r.facebook);
    auto android = std::move(r.android);
    auto review = std::move(r.review);
    auto appUpdate = std::move(r.appUpdate);
    auto mediation = std::move(r.mediation);
    auto consent = std::move(r.consent);
    auto mobileAds = std::move(r.mobileAds);
    auto marketing = std::move(r.marketing);
    auto headerBidding = std::move(r.headerBidding);
    auto nativeFsn = std::move(r.nativeFsn);
    auto audioAds = std::move(r.audioAds);
    auto notifications = std::move(r.notifications);
    // Moving a slot empties only its pointer; the embedded flag and the engine pointer are merely
    // copied. Assigning an empty slot clears those too.
    r.analytics = {};
    r.remoteConfig = {};
    r.messaging = {};
    r.attribution = {};
    r.store = {};
    r.documents = {};
    r.auth = {};
    r.facebook = {};
    r.android = {};
    r.review = {};
    r.appUpdate = {};
    r.mediation = {};
    r.consent = {};
    r.mobileAds = {};
    r.marketing = {};
    r.headerBidding = {};
    r.nativeFsn = {};
    r.audioAds = {};
    r.notifications = {};
}

// Unsubscribes and clears watched before the services are dropped, so the next WatchCurrentEngine
// finds a consistent state and subscribes afresh.
void OnEngineDestroyed() {
    Engine::destroyed().Remove(&OnEngineDestroyed);
    if (g_registryGone) return;
    TheRegistry().watched = nullptr;
    DropAll();
}

// Services live for one engine run: they are dropped when that engine goes away.
void WatchCurrentEngine() {
    Engine* engine = Engine::Current();
    auto& r = TheRegistry();
    // With no engine there is nothing to watch yet; Get calls this on each access, so the watch
    // begins with the first access under an engine.
    if (!engine || r.watched == engine) return;
    // Subscribes only when nothing was watched. Moving from one engine to another changes the
    // pointer alone, so the handler is not added twice.
    if (!r.watched) Engine::destroyed().Add(&OnEngineDestroyed);
    r.watched = engine;
}

template <class Embedded, class Interface>
Interface& Get(Slot<Interface>& slot) {
    Engine* engine = Engine::Current();
    // A default made under no engine (or another one) would keep its files in the wrong place.
    if (slot.service && slot.embedded && slot.engine != engine) slot = {};
    if (!slot.service) {
        slot.service = std::make_shared<Embedded>();
        slot.embedded = true;
        slot.engine = engine;
    }
    WatchCurrentEngine();
    return *slot.service;
}

// Embedded is named by the caller and Interface is deduced from the slot. Both accessors of a slot
// must name the same embedded type, since whichever runs first creates the object that the cast
// below relies on.
template <class Embedded, class Interface>
Embedded& GetEmbedded(Slot<Interface>& slot, const char* what) {
    // Runs before the check so that an empty slot gets its default instead of being taken for a
    // replacement.
    Get<Embedded>(slot);
    if (!slot.embedded)
        throw InvalidOperationException(std::string("a replacement ") + what + " service is installed");
    // The flag makes this cast valid without a run-time check. An embedded service installed by a
    // setter is still refused above, because Install leaves the flag false.
    return static_cast<Embedded&>(*slot.service);
}

// The net layer hands requests to the game-ops origin to the service in the slot. The route
// holds the service weakly: dropping the service ends it.
void Route(const std::shared_ptr<IGameOpsService>& service) {
    // A strong pointer in the handler would let the route keep the service alive after the slot
    // has dropped it.
    std::weak_ptr<IGameOpsService> weak = service;
    InProcessHttp::Register(service->BaseUrl(), [weak](const HttpRequest& request) {
        // The locked pointer keeps the service alive while AnswerAsync is being called, even if
        // the slot is emptied meanwhile.
        if (auto live = weak.lock()) return live->AnswerAsync(request);
        // A request that arrives after the service is gone gets a failed task instead of an
        // exception thrown at the net layer.
        return Task<HttpResponse>::FromException(
            std::make_exception_ptr(InvalidOperationException("the game-ops server is gone")));
    });
}

void Unroute(const std::shared_ptr<IGameOpsService>& service) {
    // Null is accepted because callers pass the slot's content as it is, and the slot may be
    // empty.
    if (service) InProcessHttp::Unregister(service->BaseUrl());
}

template <class Interface>
void Install(Slot<Interface>& slot, std::shared_ptr<Interface> service) {
    // Holds the old service until the function returns, so if its destructor runs then, it finds
    // the slot already settled.
    auto previous = std::move(slot.service);
    // Also sets embedded back to false, which marks whatever is installed below as a replacement.
    slot = {};
    // A null service leaves the slot empty, and the next Get fills it with the default.
    if (!service) return;
    slot.service = std::move(service);
    slot.engine = Engine::Current();
    // Ties the replacement to the running engine at once, without waiting for its first use.
    WatchCurrentEngine();
}

}  // namespace

// The reference is good only while the service stays in its slot: a setter, Reset, the end of the
// engine or, for a default, a change of engine can end it. Call the getter again instead of
// storing the result. The other getters behave alike.
IAnalyticsService& Services::Analytics() {
    return Get<EmbeddedAnalyticsService>(TheRegistry().analytics);
}
IRemoteConfigService& Services::RemoteConfig() {
    return Get<EmbeddedRemoteConfigService>(TheRegistry().remoteConfig);
}
IMessagingService& Services::Messaging() {
    return Get<EmbeddedMessagingService>(TheRegistry().messaging);
}
IAttributionService& Services::Attribution() {
    return Get<EmbeddedAttributionService>(TheRegistry().attribution);
}
IGameOpsService& Services::GameOps() {
    auto& slot = TheRegistry().gameOps;
    // A second owner for the length of the call. Get may drop an outdated default, and its address
    // is still needed to remove the route; keeping it alive also means the new service cannot
    // reuse its memory and compare equal.
    auto before = slot.service;
    IGameOpsService& service = Get<EmbeddedGameOpsService>(slot);
    if (slot.service != before) {
        // The old route goes first: if both services report the same address, unregistering later
        // would remove the new route.
        Unroute(before);
        Route(slot.service);
    }
    return service;
}
IStoreService& Services::Store() {
    return Get<EmbeddedStoreService>(TheRegistry().store);
}
IAuthService& Services::Auth() {
    return Get<EmbeddedAuthService>(TheRegistry().auth);
}
IDocumentStore& Services::DocumentStore() {
    return Get<EmbeddedDocumentStore>(TheRegistry().documents);
}
IFacebookSdk& Services::Facebook() {
    return Get<EmbeddedFacebookSdk>(TheRegistry().facebook);
}
IAndroidBridge& Services::Android() {
    return Get<EmbeddedAndroidBridge>(TheRegistry().android);
}
IReviewService& Services::Review() {
    return Get<EmbeddedReviewService>(TheRegistry().review);
}
IAppUpdateService& Services::AppUpdate() {
    return Get<EmbeddedAppUpdateService>(TheRegistry().appUpdate);
}
IMediationService& Services::Mediation() {
    return Get<EmbeddedMediationService>(TheRegistry().mediation);
}
IConsentService& Services::Consent() {
    return Get<EmbeddedConsentService>(TheRegistry().consent);
}
IMobileAdsService& Services::MobileAds() {
    return Get<EmbeddedMobileAdsService>(TheRegistry().mobileAds);
}
IMarketingService& Services::Marketing() {
    return Get<EmbeddedMarketingService>(TheRegistry().marketing);
}
IHeaderBiddingService& Services::HeaderBidding() {
    return Get<EmbeddedHeaderBiddingService>(TheRegistry().headerBidding);
}
INativeFsnLibrary& Services::NativeFsn() {
    return Get<EmbeddedNativeFsnLibrary>(TheRegistry().nativeFsn);
}
IAudioAdNetwork& Services::AudioAds() {
    return Get<EmbeddedAudioAdNetwork>(TheRegistry().audioAds);
}
INotificationScheduler& Services::Notifications() {
    return Get<EmbeddedNotificationScheduler>(TheRegistry().notifications);
}

// Install shares ownership with the caller, so a test can keep its own pointer to the service and
// inspect it afterwards. The setters below do the same.
void Services::SetAnalytics(std::shared_ptr<IAnalyticsService> service) {
    Install(TheRegistry().analytics, std::move(service));
}
void Services::SetRemoteConfig(std::shared_ptr<IRemoteConfigService> service) {
    Install(TheRegistry().remoteConfig, std::move(service));
}
void Services::SetMessaging(std::shared_ptr<IMessagingService> service) {
    Install(TheRegistry().messaging, std::move(service));
}
void Services::SetAttribution(std::shared_ptr<IAttributionService> service) {
    Install(TheRegistry().attribution, std::move(service));
}
void Services::SetGameOps(std::shared_ptr<IGameOpsService> service) {
    auto& slot = TheRegistry().gameOps;
    // Must precede Install, which may release the last reference to the old service and with it
    // the address to unregister.
    Unroute(slot.service);
    Install(slot, std::move(service));
    // After a null service there is no route until GameOps makes the default and registers it.
    if (slot.service) Route(slot.service);
}
void Services::SetStore(std::shared_ptr<IStoreService> service) {
    Install(TheRegistry().store, std::move(service));
}
void Services::SetAuth(std::shared_ptr<IAuthService> service) {
    Install(TheRegistry().auth, std::move(service));
}
void Services::SetDocumentStore(std::shared_ptr<IDocumentStore> service) {
    Install(TheRegistry().documents, std::move(service));
}
void Services::SetFacebook(std::shared_ptr<IFacebookSdk> service) {
    Install(TheRegistry().facebook, std::move(service));
}
void Services::SetAndroid(std::shared_ptr<IAndroidBridge> service) {
    Install(TheRegistry().android, std::move(service));
}
void Services::SetReview(std::shared_ptr<IReviewService> service) {
    Install(TheRegistry().review, std::move(service));
}
void Services::SetAppUpdate(std::shared_ptr<IAppUpdateService> service) {
    Install(TheRegistry().appUpdate, std::move(service));
}
void Services::SetMediation(std::shared_ptr<IMediationService> service) {
    Install(TheRegistry().mediation, std::move(service));
}
void Services::SetConsent(std::shared_ptr<IConsentService> service) {
    Install(TheRegistry().consent, std::move(service));
}
void Services::SetMobileAds(std::shared_ptr<IMobileAdsService> service) {
    Install(TheRegistry().mobileAds, std::move(service));
}
void Services::SetMarketing(std::shared_ptr<IMarketingService> service) {
    Install(TheRegistry().marketing, std::move(service));
}
void Services::SetHeaderBidding(std::shared_ptr<IHeaderBiddingService> service) {
    Install(TheRegistry().headerBidding, std::move(service));
}
void Services::SetNativeFsn(std::shared_ptr<INativeFsnLibrary> service) {
    Install(TheRegistry().nativeFsn, std::move(service));
}
void Services::SetAudioAds(std::shared_ptr<IAudioAdNetwork> service) {
    Install(TheRegistry().audioAds, std::move(service));
}
void Services::SetNotifications(std::shared_ptr<INotificationScheduler> service) {
    Install(TheRegistry().notifications, std::move(service));
}

// The text only completes the exception message, here "a replacement analytics service is
// installed".
EmbeddedAnalyticsService& Services::EmbeddedAnalytics() {
    return GetEmbedded<EmbeddedAnalyticsService>(TheRegistry().analytics, "analytics");
}
EmbeddedRemoteConfigService& Services::EmbeddedRemoteConfig() {
    return GetEmbedded<EmbeddedRemoteConfigService>(TheRegistry().remoteConfig, "remote configuration");
}
EmbeddedMessagingService& Services::EmbeddedMessaging() {
    return GetEmbedded<EmbeddedMessagingService>(TheRegistry().messaging, "messaging");
}
EmbeddedAttributionService& Services::EmbeddedAttribution() {
    return GetEmbedded<EmbeddedAttributionService>(TheRegistry().attribution, "attribution");
}
EmbeddedGameOpsService& Services::EmbeddedGameOps() {
    auto& slot = TheRegistry().gameOps;
    // GetEmbedded is not used here, because it would put a default in the slot without a route; a
    // later GameOps call would then see an unchanged service and not add one.
    GameOps();  // makes and routes the default when none is in place
    if (!slot.embedded) throw InvalidOperationException("a replacement game-ops service is installed");
    return static_cast<EmbeddedGameOpsService&>(*slot.service);
}
EmbeddedStoreService& Services::EmbeddedStore() {
    return GetEmbedded<EmbeddedStoreService>(TheRegistry().store, "store");
}
EmbeddedAuthService& Services::EmbeddedAuth() {
    return GetEmbedded<EmbeddedAuthService>(TheRegistry().auth, "authentication");
}
EmbeddedDocumentStore& Services::EmbeddedDocuments() {
    return GetEmbedded<EmbeddedDocumentStore>(TheRegistry().documents, "document store");
}
EmbeddedFacebookSdk& Services::EmbeddedFacebook() {
    return GetEmbedded<EmbeddedFacebookSdk>(TheRegistry().facebook, "Facebook SDK");
}
EmbeddedAndroidBridge& Services::EmbeddedAndroid() {
    return GetEmbedded<EmbeddedAndroidBridge>(TheRegistry().android, "Android bridge");
}
EmbeddedReviewService& Services::EmbeddedReview() {
    return GetEmbedded<EmbeddedReviewService>(TheRegistry().review, "review");
}
EmbeddedAppUpdateService& Services::EmbeddedAppUpdate() {
    return GetEmbedded<EmbeddedAppUpdateService>(TheRegistry().appUpdate, "app update");
}
EmbeddedMediationService& Services::EmbeddedMediation() {
    return GetEmbedded<EmbeddedMediationService>(TheRegistry().mediation, "mediation");
}
EmbeddedConsentService& Services::EmbeddedConsent() {
    return GetEmbedded<EmbeddedConsentService>(TheRegistry().consent, "consent");
}
EmbeddedMobileAdsService& Services::EmbeddedMobileAds() {
    return GetEmbedded<EmbeddedMobileAdsService>(TheRegistry().mobileAds, "mobile ads");
}
EmbeddedMarketingService& Services::EmbeddedMarketing() {
    return GetEmbedded<EmbeddedMarketingService>(TheRegistry().marketing, "marketing");
}
EmbeddedHeaderBiddingService& Services::EmbeddedHeaderBidding() {
    return GetEmbedded<EmbeddedHeaderBiddingService>(TheRegistry().headerBidding, "header bidding");
}
EmbeddedNativeFsnLibrary& Services::EmbeddedNativeFsn() {
    return GetEmbedded<EmbeddedNativeFsnLibrary>(TheRegistry().nativeFsn, "native full-screen ads");
}
EmbeddedAudioAdNetwork& Services::EmbeddedAudioAds() {
    return GetEmbedded<EmbeddedAudioAdNetwork>(TheRegistry().audioAds, "audio ads");
}
EmbeddedNotificationScheduler& Services::EmbeddedNotifications() {
    return GetEmbedded<EmbeddedNotificationScheduler>(TheRegistry().notifications, "notification scheduler");
}

// The engine stays watched, so services made after a reset are still dropped when that engine
// ends.
void Services::Reset() {
    DropAll();
}

}  // namespace platform
