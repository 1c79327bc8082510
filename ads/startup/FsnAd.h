#pragma once
// One ad object of the full-screen native-ad library, with its callbacks brought to the main
// thread. The library calls its listeners on its own threads; the listener proxies only queue an
// action in PendingCallbacks, which the manager drains on the main thread every frame and when
// focus returns. A proxy holds its wrapper weakly, so a callback that arrives after the wrapper
// was dropped does nothing.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class INativeFsnAd;
}

// Actions queued by any thread and run on the main thread. Enqueue never blocks for long (one
// short lock around a push), so a library thread is never held up by the game.
class FsnPendingCallbacks {
  public:
    void Enqueue(std::function<void()> action);
    // Takes the oldest action; false when the queue is empty.
    bool TryDequeue(std::function<void()>& action);
    size_t Count() const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> actions_;
};

class FsnAd : public std::enable_shared_from_this<FsnAd> {
  public:
    static constexpr const char* ANDROID_TEST_DEVICE_IDS_RESOURCE = "FsnAndroidTestDeviceIds";

    using LoadingCompleted = std::function<void(int32_t code, const std::string& message)>;
    using AdPaid = std::function<void(const std::string& adSource, const std::string& adUnitId, double valueMicros,
                                      const std::string& currencyCode)>;
    using AdCompleted = std::function<void(const std::string& errorMessage)>;

    // Creates the library object, calls "Init" and "SetFsnListener" and logs the creation.
    static std::shared_ptr<FsnAd> Create(const std::string& adUnitId, int32_t countDownSec, bool startMuteVideo);
    ~FsnAd();

    void SetFsnListener(LoadingCompleted onLoadingCompleted, AdPaid onAdPaid);
    void LoadAd();
    // The completion runs at most once for this show.
    void ShowAd(AdCompleted onAdCompleted);
    bool IsAdReady() const;
    bool IsAdLoading() const;
    // Releases the library object; later calls do nothing and answer false.
    void Dispose();
    bool IsDisposed() const { return !androidFsnAd_; }

    void InvokeLoadingCompleted(int32_t code, const std::string& message);
    void InvokeAdPaid(const std::string& adSource, const std::string& adUnitId, double valueMicros,
                      const std::string& currencyCode);
    // Takes the completion, clears it and runs it.
    void InvokeAdCompleted(const std::string& errorMessage);

    const std::string& AdUnitId() const { return adUnitId_; }

    // The queue every wrapper shares.
    static FsnPendingCallbacks& PendingCallbacks();
    // Runs the queued actions until the queue is empty, each in its own guard: an exception is
    // logged and the next action follows. Answers how many ran.
    static int DispatchPendingCallbacks();

    // Reads the test-device ids and merges them into the mobile-ads request configuration.
    static void ApplyAndroidTestDeviceIds();
    // The ids of the "FsnAndroidTestDeviceIds" text asset in the resource folder; none without it.
    static std::vector<std::string> ReadAndroidTestDeviceIds();
    // Lines trimmed; empty ones and "#" ones skipped; 16 characters: MD5 of the lower-case form,
    // upper-case hex; any other: upper-cased; duplicates dropped, first appearance kept.
    static std::vector<std::string> ParseTestDeviceIds(std::string_view text);
    static std::string Md5HexUpper(std::string_view value);

  private:
    FsnAd() = default;
    class LoadListener;
    class CompletedListener;

    std::string adUnitId_;
    int32_t handle_ = 0;  // the library hands out no handle here
    LoadingCompleted onLoadingCompleted_;
    AdPaid onAdPaid_;
    AdCompleted onAdCompleted_;
    std::shared_ptr<platform::INativeFsnAd> androidFsnAd_;
};
