/*
 * Carries the manager's port calls to the platform's audio-ad network and brings the network's
 * events back as the manager's Handle* calls. The network is looked up afresh on every call, and
 * Track notices when a different object answers, then drops the subscription flags and the
 * remembered unit kinds that belonged to the old one. The start answer is subscribed per start and
 * released as soon as it arrives. Unit notices share one set of handlers for audio and display
 * units, so Routed decides by the kind stored in CreateUnit and by the groups switched on whether
 * a notice goes further.
 */
#include "ads/audio/OdeeoNetworkAdapter.h"

#include <stdexcept>

#include "platform/services/Services.h"

namespace {

// A value outside the named kinds leaves the switch and becomes an audio icon, so a new kind needs
// its own case here or it is created as the wrong unit.
platform::AudioAdUnitKind ToUnitKind(OdeeoAdKind kind) {
    switch (kind) {
        case OdeeoAdKind::AudioIcon: return platform::AudioAdUnitKind::AudioIcon;
        case OdeeoAdKind::RewardedAudioIcon: return platform::AudioAdUnitKind::RewardedAudioIcon;
        case OdeeoAdKind::AudioBanner: return platform::AudioAdUnitKind::AudioBanner;
        case OdeeoAdKind::RewardedAudioBanner: return platform::AudioAdUnitKind::RewardedAudioBanner;
        case OdeeoAdKind::DisplayBanner: return platform::AudioAdUnitKind::DisplayBanner;
    }
    return platform::AudioAdUnitKind::AudioIcon;
}

// The channels are passed by position, so this relies on AudioAdColor taking them in the order r,
// g, b, a.
platform::AudioAdColor ToColor(const OdeeoColor& c) { return {c.r, c.g, c.b, c.a}; }

// The network names its placement types after the unit kinds; the reports use the type names
// ending in "Ad".
std::string PlacementTypeName(const std::string& networkType) {
    // An absent type stays empty, so it is not reported as a bare "Ad".
    if (networkType.empty()) return networkType;
    // The suffix is added at most once and the test is case-sensitive: "AudioIcon" becomes
    // "AudioIconAd", while "AudioIconAd" comes back unchanged.
    if (networkType.size() > 2 && networkType.compare(networkType.size() - 2, 2, "Ad") == 0) return networkType;
    return networkType + "Ad";
}

}  // namespace

// Throwing instead of returning an empty set lets a caller tell a network without a blacklist from
// one whose blacklist is empty; the caller has to be ready to catch.
std::set<std::string> OdeeoNetworkPort::ReadActivityBlacklist() const {
    throw std::runtime_error("the audio-ad network has no activity blacklist here");
}
void OdeeoNetworkPort::WriteActivityBlacklist(const std::set<std::string>&) {
    throw std::runtime_error("the audio-ad network has no activity blacklist here");
}

// Track goes first: if the network was replaced, it clears the flags and both removals do nothing.
// Otherwise they take this object's handlers off the live network, which would else keep calling a
// destroyed adapter. The audio-ad service must still be reachable at this point.
OdeeoNetworkAdapter::~OdeeoNetworkAdapter() {
    Track();
    UnsubscribeStart();
    UnsubscribeNotices();
}

platform::IAudioAdNetwork& OdeeoNetworkAdapter::Net() const { return platform::Services::AudioAds(); }

void OdeeoNetworkAdapter::Track() {
    // The stored pointer serves only for this comparison and is not dereferenced, so it may
    // outlive the network it names.
    const platform::IAudioAdNetwork* current = &Net();
    if (tracked_ == current) return;
    // The network the subscriptions were made on is gone with its events.
    tracked_ = current;
    // With the flags down, the next Start or Subscribe call attaches handlers to the new network.
    // Until a group is subscribed again Routed rejects its notices, and a display id counts as
    // audio until CreateUnit records it anew.
    startSubscribed_ = noticesSubscribed_ = audioGroup_ = displayGroup_ = false;
    kinds_.clear();
}

void OdeeoNetworkAdapter::UnsubscribeStart() {
    // The flag makes a repeated call harmless, as when the answer has already unsubscribed and the
    // destructor calls again.
    if (!startSubscribed_) return;
    startSubscribed_ = false;
    Net().StartSucceeded().Remove(this, &OdeeoNetworkAdapter::OnStartSucceeded);
    Net().StartFailed().Remove(this, &OdeeoNetworkAdapter::OnStartFailed);
}

// The removals must mirror the additions in SubscribeAudioNotices; an event added only there would
// keep its handler after the adapter is gone. The group flags stay as they are.
void OdeeoNetworkAdapter::UnsubscribeNotices() {
    if (!noticesSubscribed_) return;
    noticesSubscribed_ = false;
    platform::AudioAdEvents& e = Net().Events();
    e.availabilityChanged.Remove(this, &OdeeoNetworkAdapter::OnAvailability);
    e.loadFailed.Remove(this, &OdeeoNetworkAdapter::OnLoadFailed);
    e.shown.Remove(this, &OdeeoNetworkAdapter::OnShown);
    e.showFailed.Remove(this, &OdeeoNetworkAdapter::OnShowFailed);
    e.closed.Remove(this, &OdeeoNetworkAdapter::OnClosed);
    e.clicked.Remove(this, &OdeeoNetworkAdapter::OnClicked);
    e.impression.Remove(this, &OdeeoNetworkAdapter::OnImpression);
    e.reward.Remove(this, &OdeeoNetworkAdapter::OnReward);
    e.muted.Remove(this, &OdeeoNetworkAdapter::OnMuted);
    e.paused.Remove(this, &OdeeoNetworkAdapter::OnPaused);
    e.resumed.Remove(this, &OdeeoNetworkAdapter::OnResumed);
}

void OdeeoNetworkAdapter::SetLogLevel(int32_t level) { Net().SetLogLevel(level); }

void OdeeoNetworkAdapter::Start(const std::string& appKey) {
    Track();
    // The handlers are attached before Initialize, so an answer raised inside that call is not
    // lost. A second Start before the answer adds no second pair, so one answer reaches the
    // manager once.
    if (!startSubscribed_) {
        startSubscribed_ = true;
        Net().StartSucceeded().Add(this, &OdeeoNetworkAdapter::OnStartSucceeded);
        Net().StartFailed().Add(this, &OdeeoNetworkAdapter::OnStartFailed);
    }
    Net().Initialize(appKey);
}

void OdeeoNetworkAdapter::OnStartSucceeded() {
    // Unsubscribing comes before the manager is told, so a Start made from within its handler
    // subscribes anew; in the other order that new subscription would be removed at once.
    UnsubscribeStart();
    manager_.HandleStartSucceeded();
}

void OdeeoNetworkAdapter::OnStartFailed(int32_t code, const std::string& message) {
    UnsubscribeStart();
    manager_.HandleStartFailed(code, message);
}

void OdeeoNetworkAdapter::CreateUnit(OdeeoAdKind kind, const std::string& placementId) {
    Track();
    // The first kind given for an id decides its notice group.
    kinds_.emplace(placementId, kind);
    // The kind is stored before this call, so a notice raised during creation is already routed by
    // it.
    Net().CreateUnit(ToUnitKind(kind), placementId);
}

void OdeeoNetworkAdapter::SubscribeAudioNotices() {
    Track();
    // Set ahead of the early return: when the display group came first the handlers are already
    // attached, and this call only has to open the audio group.
    audioGroup_ = true;
    if (noticesSubscribed_) return;
    noticesSubscribed_ = true;
    platform::AudioAdEvents& e = Net().Events();
    e.availabilityChanged.Add(this, &OdeeoNetworkAdapter::OnAvailability);
    e.loadFailed.Add(this, &OdeeoNetworkAdapter::OnLoadFailed);
    e.shown.Add(this, &OdeeoNetworkAdapter::OnShown);
    e.showFailed.Add(this, &OdeeoNetworkAdapter::OnShowFailed);
    e.closed.Add(this, &OdeeoNetworkAdapter::OnClosed);
    e.clicked.Add(this, &OdeeoNetworkAdapter::OnClicked);
    e.impression.Add(this, &OdeeoNetworkAdapter::OnImpression);
    e.reward.Add(this, &OdeeoNetworkAdapter::OnReward);
    e.muted.Add(this, &OdeeoNetworkAdapter::OnMuted);
    e.paused.Add(this, &OdeeoNetworkAdapter::OnPaused);
    e.resumed.Add(this, &OdeeoNetworkAdapter::OnResumed);
}

void OdeeoNetworkAdapter::SubscribeDisplayNotices() {
    // The platform's network raises both groups on the same events; the group decides which
    // notices of an id reach the manager.
    const bool audio = audioGroup_;
    // This call attaches the shared handlers but also switches the audio group on, so the earlier
    // value is put back afterwards. With only display subscribed, audioGroup_ goes false, true,
    // false, and notices of audio units stay held back.
    SubscribeAudioNotices();
    audioGroup_ = audio;
    displayGroup_ = true;
}

// An id with no recorded kind is treated as audio. With both groups on, a display banner passes
// for shown or closed notices (audioOnly false) but not for reward, mute or pause notices
// (audioOnly true).
bool OdeeoNetworkAdapter::Routed(const std::string& placementId, bool audioOnly) const {
    auto it = kinds_.find(placementId);
    const bool display = it != kinds_.end() && it->second == OdeeoAdKind::DisplayBanner;
    if (display) return !audioOnly && displayGroup_;
    return audioGroup_;
}

void OdeeoNetworkAdapter::OnAvailability(const std::string& id, bool available) {
    if (Routed(id, false)) manager_.HandleAvailability(id, available);
}
void OdeeoNetworkAdapter::OnLoadFailed(const std::string& id, const std::string& reason) {
    // Only display banners report a failed load; audio units just stay unavailable until a fill.
    auto it = kinds_.find(id);
    const bool display = it != kinds_.end() && it->second == OdeeoAdKind::DisplayBanner;
    if (display && Routed(id, false)) manager_.HandleDisplayLoadFailed(id, reason);
}
void OdeeoNetworkAdapter::OnShown(const std::string& id) {
    if (Routed(id, false)) manager_.HandleShow(id);
}
void OdeeoNetworkAdapter::OnShowFailed(const std::string& id, const std::string& reason,
                                       const std::string& description) {
    if (!Routed(id, false)) return;
    auto it = kinds_.find(id);
    // Display banners report their failures without a description.
    const bool display = it != kinds_.end() && it->second == OdeeoAdKind::DisplayBanner;
    manager_.HandleShowFailed(id, reason, display ? std::string() : description);
}
void OdeeoNetworkAdapter::OnClosed(const std::string& id, const std::string& reason) {
    if (Routed(id, false)) manager_.HandleClose(id, reason);
}
void OdeeoNetworkAdapter::OnClicked(const std::string& id) {
    if (Routed(id, false)) manager_.HandleClick(id);
}
void OdeeoNetworkAdapter::OnImpression(const std::string& id, const platform::AudioAdImpressionData& data) {
    if (!Routed(id, false)) return;
    // A notice without data fields (the network has none) gives the bare record.
    if (data.sessionId.empty() && data.placementType.empty() && data.payableAmount == 0 && data.eCPM == 0) {
        // All four tested fields must be missing for the bare record. A session id with a zero
        // amount still takes the full path below, while a notice carrying only a country ends
        // here.
        manager_.HandleImpression(id, std::nullopt);
        return;
    }
    OdeeoImpressionInfo info;
    info.SessionId = data.sessionId;
    info.PlacementType = PlacementTypeName(data.placementType);
    info.Country = data.country;
    info.PayableAmount = data.payableAmount;
    info.ECPM = data.eCPM;
    info.TransactionId = data.transactionId;
    info.CustomTag = data.customTag;
    manager_.HandleImpression(id, info);
}
void OdeeoNetworkAdapter::OnReward(const std::string& id, float amount) {
    if (Routed(id, true)) manager_.HandleReward(id, amount);
}
void OdeeoNetworkAdapter::OnMuted(const std::string& id, bool muted) {
    if (Routed(id, true)) manager_.HandleMuted(id, muted);
}
void OdeeoNetworkAdapter::OnPaused(const std::string& id, const std::string& reason) {
    if (Routed(id, true)) manager_.HandlePaused(id, reason, true);
}
void OdeeoNetworkAdapter::OnResumed(const std::string& id, const std::string& reason) {
    if (Routed(id, true)) manager_.HandlePaused(id, reason, false);
}

// The plain forwards from here on do not call Track: they reach whichever network is current, but
// the adapter's own state is reset only at the next start, unit creation, subscription or
// destruction.
bool OdeeoNetworkAdapter::PlacementExists(const std::string& id) const { return Net().PlacementExists(id); }
bool OdeeoNetworkAdapter::IsAdAvailable(const std::string& id) const { return Net().IsAdAvailable(id); }
void OdeeoNetworkAdapter::Show(const std::string& id) { Net().ShowAd(id); }
void OdeeoNetworkAdapter::Remove(const std::string& id) { Net().RemoveAd(id); }
void OdeeoNetworkAdapter::Load(const std::string& id) { Net().LoadAd(id); }
void OdeeoNetworkAdapter::TrackRewardedOffer(const std::string& id) { Net().TrackRewardedOffer(id); }
bool OdeeoNetworkAdapter::AnyAudioAdPlaying() const { return Net().IsAnyAdPlaying(); }
int32_t OdeeoNetworkAdapter::DeviceVolume() const { return Net().DeviceVolume(); }
void OdeeoNetworkAdapter::Suspend(const std::string& id) { Net().SuspendAd(id); }
void OdeeoNetworkAdapter::Resume(const std::string& id) { Net().ResumeAd(id); }
void OdeeoNetworkAdapter::ApplicationPause(bool paused) { Net().OnApplicationPause(paused); }
void OdeeoNetworkAdapter::SetIconPosition(const std::string& id, int32_t spot, int32_t offsetX, int32_t offsetY) {
    // Position codes pass through untranslated, here and for banners, so the port's numbering has
    // to match the network's.
    Net().SetIconPosition(id, spot, offsetX, offsetY);
}
bool OdeeoNetworkAdapter::IsAdCached(const std::string& id) const { return Net().IsAdCached(id); }
bool OdeeoNetworkAdapter::IsRectBlocked(const std::string& id) const { return Net().IsRectBlocked(id); }
void OdeeoNetworkAdapter::SetIconSize(const std::string& id, int32_t sizePx) { Net().SetIconSize(id, sizePx); }
void OdeeoNetworkAdapter::LinkIconToRect(const std::string& id, float x, float y, float width, float height,
                                         const std::string& canvas, int32_t fallbackSpot) {
    Net().LinkIconToRect(id, platform::AudioAdRect{x, y, width, height}, canvas, fallbackSpot);
}
void OdeeoNetworkAdapter::SetBannerPosition(const std::string& id, int32_t code) { Net().SetBannerPosition(id, code); }
void OdeeoNetworkAdapter::SetRewardedPopUpBanner(const std::string& id, bool banner) {
    Net().SetRewardedPopUpStyle(id, banner ? platform::AudioAdPopUpStyle::Banner : platform::AudioAdPopUpStyle::Icon);
}
void OdeeoNetworkAdapter::SetColors(const std::string& id, const OdeeoColor& progressBar, const OdeeoColor& background,
                                    const OdeeoColor& animation) {
    // The three colours have the same type, so a swapped order would compile unnoticed; keep
    // progress bar, background, animation.
    Net().SetColors(id, ToColor(progressBar), ToColor(background), ToColor(animation));
}
void OdeeoNetworkAdapter::SetIsChildDirected(bool value) { Net().SetIsChildDirected(value); }
void OdeeoNetworkAdapter::SetDoNotSell(bool value) { Net().SetDoNotSell(value); }
