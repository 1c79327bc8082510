/*
 * Wraps a native full-screen ad so that its results reach the game's callbacks at a moment the
 * game chooses. The native listeners put closures into one queue shared by all ads, and
 * DispatchPendingCallbacks runs them on its caller's thread. Each closure holds a weak pointer to
 * its ad, so a result that arrives after the ad is gone is dropped. Create comes first, then
 * SetFsnListener, LoadAd and ShowAd. Apart from that, a text resource of test-device ids is
 * normalised and merged into the mobile-ads request configuration.
 */
#include "ads/startup/FsnAd.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <fstream>
#include <sstream>

#include "platform/crypto/Crypto.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/services/Services.h"
#include "platform/services/native_ads/NativeFullscreenLibrary.h"
#include "platform/text/Format.h"

// ---- the queue ----

void FsnPendingCallbacks::Enqueue(std::function<void()> action) {
    // An empty function would throw when called, so it is refused here and the dispatch loop needs
    // no check of its own.
    if (!action) return;
    std::lock_guard lock(mutex_);
    actions_.push_back(std::move(action));
}

// Hands the oldest action out instead of running it: the caller runs it with the lock released, so
// an action may itself enqueue another.
bool FsnPendingCallbacks::TryDequeue(std::function<void()>& action) {
    std::lock_guard lock(mutex_);
    if (actions_.empty()) return false;
    action = std::move(actions_.front());
    actions_.pop_front();
    return true;
}

size_t FsnPendingCallbacks::Count() const {
    std::lock_guard lock(mutex_);
    return actions_.size();
}

void FsnPendingCallbacks::Clear() {
    std::lock_guard lock(mutex_);
    actions_.clear();
}

// ---- the listener proxies: worker thread, queue only ----

class FsnAd::LoadListener : public platform::INativeFsnLoadListener {
  public:
    explicit LoadListener(std::weak_ptr<FsnAd> ad) : ad_(std::move(ad)) {}
    void OnLoadingCompleted(int code, const std::string& message) override {
        // The text is captured by value, because the closure runs after this call has returned and
        // the reference may no longer be valid.
        PendingCallbacks().Enqueue([ad = ad_, code, message] {
            if (auto live = ad.lock()) live->InvokeLoadingCompleted(code, message);
        });
    }
    void OnLoadingStarted() override {}
    void OnAdPaid(const std::string& adSource, const std::string& adUnitId, double valueMicros,
                  const std::string& currencyCode) override {
        PendingCallbacks().Enqueue([ad = ad_, adSource, adUnitId, valueMicros, currencyCode] {
            if (auto live = ad.lock()) live->InvokeAdPaid(adSource, adUnitId, valueMicros, currencyCode);
        });
    }

  private:
    std::weak_ptr<FsnAd> ad_;
};

class FsnAd::CompletedListener : public platform::INativeFsnCompletedListener {
  public:
    explicit CompletedListener(std::weak_ptr<FsnAd> ad) : ad_(std::move(ad)) {}
    void OnAdCompleted(const std::string& errorMessage) override {
        PendingCallbacks().Enqueue([ad = ad_, errorMessage] {
            if (auto live = ad.lock()) live->InvokeAdCompleted(errorMessage);
        });
    }

  private:
    std::weak_ptr<FsnAd> ad_;
};

// ---- the wrapper ----

std::shared_ptr<FsnAd> FsnAd::Create(const std::string& adUnitId, int32_t countDownSec, bool startMuteVideo) {
    std::shared_ptr<FsnAd> ad(new FsnAd());
    ad->adUnitId_ = adUnitId;
    ad->androidFsnAd_ = platform::Services::NativeFsn().CreateAd();
    // Without a native ad the wrapper is still returned; IsAdReady and IsAdLoading then answer
    // false and LoadAd does nothing.
    if (ad->androidFsnAd_) {
        ad->androidFsnAd_->Init(adUnitId, countDownSec, false, startMuteVideo, true);
        // The listener gets only a weak pointer: the ad owns the native object, and a strong
        // pointer back could keep both alive for good.
        ad->androidFsnAd_->SetFsnListener(std::make_shared<LoadListener>(ad));
    }
    platform::Debug::Log(platform::Format("[FsnAd] Create id={0} handle={1}", adUnitId, ad->handle_));
    return ad;
}

FsnAd::~FsnAd() { Dispose(); }

// Replaces both callbacks. They are looked up at dispatch, so a result already queued goes to the
// callbacks set by then.
void FsnAd::SetFsnListener(LoadingCompleted onLoadingCompleted, AdPaid onAdPaid) {
    onLoadingCompleted_ = std::move(onLoadingCompleted);
    onAdPaid_ = std::move(onAdPaid);
}

void FsnAd::LoadAd() {
    if (androidFsnAd_) androidFsnAd_->LoadAd();
}

void FsnAd::ShowAd(AdCompleted onAdCompleted) {
    onAdCompleted_ = std::move(onAdCompleted);
    // weak_from_this works only on an object owned by a shared_ptr, which Create provides.
    if (androidFsnAd_) androidFsnAd_->ShowAd(std::make_shared<CompletedListener>(weak_from_this()));
}

bool FsnAd::IsAdReady() const { return androidFsnAd_ && androidFsnAd_->IsAdReady(); }
bool FsnAd::IsAdLoading() const { return androidFsnAd_ && androidFsnAd_->IsAdLoading(); }

// May be called repeatedly. The callbacks stay set, so results already queued are still delivered
// while the wrapper lives.
void FsnAd::Dispose() { androidFsnAd_.reset(); }

void FsnAd::InvokeLoadingCompleted(int32_t code, const std::string& message) {
    if (onLoadingCompleted_) onLoadingCompleted_(code, message);
}

void FsnAd::InvokeAdPaid(const std::string& adSource, const std::string& adUnitId, double valueMicros,
                         const std::string& currencyCode) {
    if (onAdPaid_) onAdPaid_(adSource, adUnitId, valueMicros, currencyCode);
}

void FsnAd::InvokeAdCompleted(const std::string& errorMessage) {
    // Taken out before the call, so one ShowAd completes at most once, and a callback that calls
    // ShowAd again does not have its new callback wiped.
    AdCompleted completed = std::move(onAdCompleted_);
    onAdCompleted_ = nullptr;
    if (completed) completed(errorMessage);
}

FsnPendingCallbacks& FsnAd::PendingCallbacks() {
    static FsnPendingCallbacks queue;
    return queue;
}

// Runs until the queue is empty, including actions added meanwhile: with two queued, the first of
// which adds a third, it returns 3. An action that throws is logged and counted, and the rest
// still run.
int FsnAd::DispatchPendingCallbacks() {
    int ran = 0;
    std::function<void()> action;
    while (PendingCallbacks().TryDequeue(action)) {
        ++ran;
        try {
            action();
        } catch (const std::exception& error) {
            platform::Debug::LogException(error);
        } catch (...) {
            platform::Debug::LogException(std::current_exception());
        }
        // Destroys the captures now; otherwise the next TryDequeue would destroy them while
        // holding the queue lock.
        action = nullptr;
    }
    return ran;
}

// ---- test-device ids ----

namespace {

std::string Trim(std::string_view text) {
    // The casts below matter: isspace is undefined for negative char values, which bytes above 127
    // can be.
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

std::string Cased(std::string text, bool upper) {
    for (char& c : text)
        c = static_cast<char>(upper ? std::toupper(static_cast<unsigned char>(c))
                                    : std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::string FsnAd::Md5HexUpper(std::string_view value) { return platform::Md5HexUpper(value); }

std::vector<std::string> FsnAd::ParseTestDeviceIds(std::string_view text) {
    std::vector<std::string> ids;
    size_t start = 0;
    // With "ab\n" the first pass ends at 2 and the second starts at 3, the size, giving an empty
    // line that is skipped; start then becomes 4 and the loop ends.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        // A 16-character line is lower-cased and hashed, so its letter case does not affect the
        // result; a line of another length is taken as an id and only upper-cased. Duplicates are
        // compared after this step, so a value and its own hash yield one entry.
        std::string id = line.size() == 16 ? Md5HexUpper(Cased(line, false)) : Cased(line, true);
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(std::move(id));
    }
    return ids;
}

std::vector<std::string> FsnAd::ReadAndroidTestDeviceIds() {
    const auto path = platform::Application::resourcePath() / (std::string(ANDROID_TEST_DEVICE_IDS_RESOURCE) + ".txt");
    // Binary mode may leave a carriage return at each line end; Trim removes it. A file that
    // cannot be opened gives an empty list.
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::ostringstream text;
    text << file.rdbuf();
    return ParseTestDeviceIds(text.str());
}

void FsnAd::ApplyAndroidTestDeviceIds() {
    const std::vector<std::string> ids = ReadAndroidTestDeviceIds();
    if (ids.empty()) return;
    try {
        auto& mobileAds = platform::Services::MobileAds();
        platform::MobileAdsRequestConfiguration configuration = mobileAds.GetRequestConfiguration();
        // Adds to the ids already configured instead of replacing them; the changed local
        // configuration takes effect through SetRequestConfiguration.
        for (const auto& id : ids)
            if (std::find(configuration.testDeviceIds.begin(), configuration.testDeviceIds.end(), id) ==
                configuration.testDeviceIds.end())
                configuration.testDeviceIds.push_back(id);
        mobileAds.SetRequestConfiguration(std::move(configuration));
        std::string joined;
        for (const auto& id : ids) joined += (joined.empty() ? "" : ", ") + id;
        platform::Debug::Log("[FsnAd] Test device IDs: " + joined);
    } catch (const std::exception& error) {
        platform::Debug::LogWarning(std::string("[FsnAd] ApplyAndroidTestDeviceIds failed: ") + error.what());
    }
}
