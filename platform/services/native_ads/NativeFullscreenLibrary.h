#pragma once
// The closed full-screen native-ad library as the game reaches it: one ad object per ad unit,
// configured with "Init", given a load listener with "SetFsnListener", loaded with "LoadAd" and
// shown with "ShowAd", which opens the library's own full-screen activity (the application loses
// focus while it runs) and later reports the end of the show to a completed listener.
//
// Threads: every listener method is called on one of the library's worker threads, never on the
// main thread. The calls into the library are made on the main thread.
#include <memory>
#include <string>

namespace platform {

// The load listener of one ad object; called on a worker thread.
class INativeFsnLoadListener {
  public:
    virtual ~INativeFsnLoadListener() = default;
    // code 0: loaded; otherwise the library's error code and message.
    virtual void OnLoadingCompleted(int code, const std::string& message) = 0;
    virtual void OnLoadingStarted() = 0;
    virtual void OnAdPaid(const std::string& adSource, const std::string& adUnitId, double valueMicros,
                          const std::string& currencyCode) = 0;
};

// The completion of one show; called on a worker thread with an empty message when the ad
// closed normally, else the library's error ("Another ad is showing", ...).
class INativeFsnCompletedListener {
  public:
    virtual ~INativeFsnCompletedListener() = default;
    virtual void OnAdCompleted(const std::string& errorMessage) = 0;
};

// One ad object of the library.
class INativeFsnAd {
  public:
    virtual ~INativeFsnAd() = default;
    virtual void Init(const std::string& adUnitId, int countdownSeconds, bool flagA, bool startMuted, bool flagB) = 0;
    virtual void SetFsnListener(std::shared_ptr<INativeFsnLoadListener> listener) = 0;
    virtual void LoadAd() = 0;
    virtual void ShowAd(std::shared_ptr<INativeFsnCompletedListener> listener) = 0;
    virtual bool IsAdReady() const = 0;
    virtual bool IsAdLoading() const = 0;
};

class INativeFsnLibrary {
  public:
    virtual ~INativeFsnLibrary() = default;
    // Creates the library's ad object.
    virtual std::shared_ptr<INativeFsnAd> CreateAd() = 0;
};

}  // namespace platform
