#pragma once
// The returning-player runtime, created by the entry scene when the loading screen ends and
// disposed with it. It keeps its host, its pause state and whether it was disposed; loading its
// configuration, listening to trusted time, remote values, levels and the home screen, and the
// visit with its popups come with the seasonal events. Whether a welcome-back gift can be
// presented, and its presentation, are the service's to answer: it installs them with
// SetPresentation. Until it does, the runtime never presents.
#include <functional>
#include <memory>
#include <utility>

#include "platform/engine/Routine.h"

namespace platform {
class Behaviour;
}

class WelcomeBackRuntime {
  public:
    explicit WelcomeBackRuntime(platform::Behaviour* host) : host_(host) { current_ = this; }
    ~WelcomeBackRuntime() {
        Dispose();
        if (current_ == this) current_ = nullptr;
    }
    // The runtime made last and still alive (the entry scene's); none before the loading ends.
    static WelcomeBackRuntime* Current() { return current_; }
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

    // The service's own answer and its presentation (a routine that ends when it is done).
    void SetPresentation(std::function<bool()> canPresent, std::function<platform::Routine()> present) {
        canPresent_ = std::move(canPresent);
        present_ = std::move(present);
    }
    // False once disposed or while presenting; otherwise the service's answer (false without one).
    bool CanPresent() const {
        if (disposed_ || *presenting_) return false;
        return canPresent_ && present_ && canPresent_();
    }
    bool IsPresenting() const { return *presenting_; }
    // Presents the gift when it can and ends when the presentation is done; ends at once otherwise.
    platform::Routine Show() {
        if (!CanPresent()) return Done();
        return Present(presenting_, present_());
    }

  private:
    static platform::Routine Done() { co_return; }
    // Static with the shared flag: the presentation may outlive a disposed runtime.
    static platform::Routine Present(std::shared_ptr<bool> presenting, platform::Routine presentation) {
        struct Clear {
            std::shared_ptr<bool> flag;
            ~Clear() { *flag = false; }
        } clear{presenting};
        *presenting = true;
        co_await std::move(presentation);
        co_return;
    }

    static inline WelcomeBackRuntime* current_ = nullptr;

    std::function<bool()> canPresent_;
    std::function<platform::Routine()> present_;
    std::shared_ptr<bool> presenting_ = std::make_shared<bool>(false);
    platform::Behaviour* host_ = nullptr;
    bool paused_ = false;
    bool disposed_ = false;
};
