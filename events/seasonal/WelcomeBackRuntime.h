#pragma once
// The returning-player runtime, created by the entry scene when the loading screen ends and
// disposed with it. It keeps its host, its pause state and whether it was disposed; loading its
// configuration, listening to trusted time, remote values, levels and the home screen, and the
// visit with its popups come with the seasonal events.
namespace platform {
class Behaviour;
}

class WelcomeBackRuntime {
  public:
    explicit WelcomeBackRuntime(platform::Behaviour* host) : host_(host) {}
    ~WelcomeBackRuntime() { Dispose(); }
    WelcomeBackRuntime(const WelcomeBackRuntime&) = delete;
    WelcomeBackRuntime& operator=(const WelcomeBackRuntime&) = delete;

    // Suspends (app paused) or resumes the runtime; ignored once disposed.
    void SetPaused(bool paused) {
        if (!disposed_) paused_ = paused;
    }
    bool IsPaused() const { return paused_; }
    // Once only.
    void Dispose() {
        if (disposed_) return;
        disposed_ = true;
        host_ = nullptr;
    }
    bool IsDisposed() const { return disposed_; }
    platform::Behaviour* Host() const { return host_; }

  private:
    platform::Behaviour* host_ = nullptr;
    bool paused_ = false;
    bool disposed_ = false;
};
