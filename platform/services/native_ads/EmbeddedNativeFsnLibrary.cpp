/*
 * Plays a full-screen ad library with one worker thread and a scripted show. The ads draw their
 * fill results and read the script on the calling thread, then post listener calls to a queue that
 * the worker empties in order. A show is a coroutine that takes focus, waits, posts its
 * completion, waits for the worker to go idle and gives focus back. Counters, script and random
 * generator carry no lock, so they belong to the main thread; the queue and each ad's flags have
 * their own mutexes.
 */
#include "platform/services/native_ads/EmbeddedNativeFsnLibrary.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <random>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Task.h"

namespace platform {

// Shared by the library and the ads it created, so an ad that outlives the library still has valid
// state to work on.
struct EmbeddedNativeFsnLibrary::Impl : std::enable_shared_from_this<Impl> {
    // ---- the worker: listeners run here, in the order the work was asked for
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    // True while a job runs outside the lock. The job has left the queue by then, so an empty
    // queue alone does not mean idle.
    bool busy = false;
    bool stopping = false;
    std::thread worker;

    // ---- main-thread state
    bool alive = true;
    std::mt19937 random{1};
    double fillRate = 1.0;
    double showDuration = 1.0;
    NativeFsnShowScript nextShow = NativeFsnShowScript::Normal;
    // Holds one completion at most; a later show that never completes replaces it.
    std::shared_ptr<INativeFsnCompletedListener> neverCompleted;
    int created = 0;
    int loads = 0;
    int shows = 0;
    std::string lastInitId;
    int lastInitCountdown = 0;

    Impl() {
        // Started in the constructor body, when the mutex, the conditions and the queue already
        // exist.
        worker = std::thread([this] { Run(); });
    }
    ~Impl() { Stop(); }

    // Jobs queued before the stop still run, because Run leaves its loop only on an empty queue;
    // the join waits for them. A second call returns at the flag, so the library's destructor and
    // ~Impl can both call it.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
            stopping = true;
        }
        wake.notify_all();
        if (worker.joinable()) worker.join();
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return stopping || !jobs.empty(); });
            if (jobs.empty()) {
                if (stopping) break;
                continue;
            }
            auto job = std::move(jobs.front());
            jobs.pop_front();
            busy = true;
            // Unlocked while the job runs, so a listener can post more work or load another ad
            // without a deadlock.
            lock.unlock();
            job();
            lock.lock();
            busy = false;
            if (jobs.empty()) idle.notify_all();
        }
        // Wakes a Flush that is still waiting when the worker ends.
        idle.notify_all();
    }

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex);
            // After the stop no worker is left to run the job, so it is dropped and its listener
            // hears nothing.
            if (stopping) return;
            jobs.push_back(std::move(job));
        }
        wake.notify_one();
    }

    // Also answers true once stopping is set. Called from inside a job it would wait out the bound
    // and answer false, since busy stays true until that job returns.
    bool Flush(std::chrono::milliseconds bound) {
        std::unique_lock lock(mutex);
        return idle.wait_for(lock, bound, [this] { return stopping || (jobs.empty() && !busy); });
    }
};

namespace {

class EmbeddedAd : public INativeFsnAd {
  public:
    explicit EmbeddedAd(std::shared_ptr<EmbeddedNativeFsnLibrary::Impl> library) : library_(std::move(library)) {}

    // The three flags are ignored. The id and the countdown are copied to the library so that its
    // getters can report the latest Init of any ad.
    void Init(const std::string& adUnitId, int countdownSeconds, bool, bool, bool) override {
        adUnitId_ = adUnitId;
        library_->lastInitId = adUnitId;
        library_->lastInitCountdown = countdownSeconds;
    }
    void SetFsnListener(std::shared_ptr<INativeFsnLoadListener> listener) override {
        std::lock_guard lock(*state_);
        listener_ = std::move(listener);
    }
    void LoadAd() override {
        auto& lib = *library_;
        ++lib.loads;
        // Drawn here and not on the worker, so a seed gives the same results for the same order of
        // LoadAd calls. The draw lies in [0, 1): rate 0 never fills, rate 1 fills every time, and
        // at rate 0.25 a draw of 0.3 is no fill.
        const bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(lib.random) < lib.fillRate;
        {
            std::lock_guard lock(*state_);
            flags_->loading = true;
        }
        // Taken at the time of the call; a listener set later does not hear about this load.
        auto listener = Listener();
        // Captures the shared mutex and flags instead of this, so the ad may be destroyed before
        // the job runs.
        lib.Post([state = state_, flags = flags_, listener, filled] {
            if (listener) listener->OnLoadingStarted();
            {
                // The flags change before OnLoadingCompleted, so a listener that asks IsAdReady
                // gets the new answer, and the lock is gone by then. A load without fill also
                // clears the ready flag of an earlier one.
                std::lock_guard lock(*state);
                flags->loading = false;
                flags->ready = filled;
            }
            if (listener) {
                if (filled)
                    listener->OnLoadingCompleted(0, "");
                else
                    listener->OnLoadingCompleted(3, EmbeddedNativeFsnLibrary::kNoFill);
            }
        });
    }
    void ShowAd(std::shared_ptr<INativeFsnCompletedListener> completed) override {
        auto& lib = *library_;
        ++lib.shows;
        const NativeFsnShowScript script = lib.nextShow;
        // A script serves one call and is used up even when the ad turns out not to be ready.
        lib.nextShow = NativeFsnShowScript::Normal;
        bool ready;
        {
            std::lock_guard lock(*state_);
            ready = flags_->ready;
            // Tested and cleared under one lock, so a loaded ad is shown once. AnotherAdShowing
            // leaves it ready for a later try.
            if (ready && script != NativeFsnShowScript::AnotherAdShowing) flags_->ready = false;
        }
        if (!ready) {
            lib.Post([completed] {
                if (completed) completed->OnAdCompleted(EmbeddedNativeFsnLibrary::kNotReady);
            });
            return;
        }
        switch (script) {
            case NativeFsnShowScript::AnotherAdShowing:
                lib.Post([completed] {
                    if (completed) completed->OnAdCompleted(EmbeddedNativeFsnLibrary::kAnotherAdShowing);
                });
                return;
            case NativeFsnShowScript::NoActivity:
                lib.neverCompleted = completed;
                return;
            case NativeFsnShowScript::NeverCompletes:
                lib.neverCompleted = completed;
                // The null completion makes RunShow skip the worker: focus goes and returns, and
                // the real listener waits in neverCompleted for CompleteLate.
                RunShow(library_, nullptr, nullptr, adUnitId_).Forget();
                return;
            case NativeFsnShowScript::Normal:
                RunShow(library_, completed, Listener(), adUnitId_).Forget();
                return;
        }
    }
    bool IsAdReady() const override {
        std::lock_guard lock(*state_);
        return flags_->ready;
    }
    bool IsAdLoading() const override {
        std::lock_guard lock(*state_);
        return flags_->loading;
    }

  private:
    struct Flags {
        bool ready = false;
        bool loading = false;
    };

    std::shared_ptr<INativeFsnLoadListener> Listener() const {
        // Copies the pointer under the lock, so callers use the listener without holding it.
        std::lock_guard lock(*state_);
        return listener_;
    }

    // The activity is open for the show duration; the completion is delivered before focus returns.
    static Task<> RunShow(std::shared_ptr<EmbeddedNativeFsnLibrary::Impl> lib,
                          std::shared_ptr<INativeFsnCompletedListener> completed,
                          std::shared_ptr<INativeFsnLoadListener> listener, std::string adUnitId) {
        // The parameters are taken by value: the coroutine frame keeps the library state, the
        // listeners and the id alive across the wait, even if the ad object is gone.
        Engine* engine = Engine::Current();
        if (engine) engine->SetFocused(false);
        if (engine && lib->showDuration > 0)
            co_await WaitForSeconds{static_cast<float>(lib->showDuration)};
        else
            co_await Task<>::Yield();
        // The library was destroyed during the wait and its worker has stopped, so there is no one
        // to deliver the completion.
        if (!lib->alive) co_return;
        if (completed) {
            lib->Post([completed, listener, adUnitId] {
                // Paid and completed go out in one job, so no other listener call can come between
                // them.
                if (listener) listener->OnAdPaid("embedded", adUnitId, EmbeddedNativeFsnLibrary::kPaidMicros, "USD");
                completed->OnAdCompleted("");
            });
            // Holds focus back until the listeners have run, for at most 2 seconds.
            lib->Flush(std::chrono::milliseconds(2000));
        }
        // Asked again, because the engine from before the wait may no longer be the current one.
        if (Engine* now = Engine::Current()) now->SetFocused(true);
    }

    std::shared_ptr<EmbeddedNativeFsnLibrary::Impl> library_;
    std::shared_ptr<std::mutex> state_ = std::make_shared<std::mutex>();
    std::shared_ptr<Flags> flags_ = std::make_shared<Flags>();
    std::shared_ptr<INativeFsnLoadListener> listener_;
    std::string adUnitId_;
};

}  // namespace

EmbeddedNativeFsnLibrary::EmbeddedNativeFsnLibrary() : impl_(std::make_shared<Impl>()) {}

EmbeddedNativeFsnLibrary::~EmbeddedNativeFsnLibrary() {
    impl_->alive = false;
    // Needed here and not left to ~Impl, since an ad still held elsewhere keeps Impl alive. The
    // alive flag is cleared first so that a show still waiting ends at its check.
    impl_->Stop();
}

std::shared_ptr<INativeFsnAd> EmbeddedNativeFsnLibrary::CreateAd() {
    ++impl_->created;
    return std::make_shared<EmbeddedAd>(impl_);
}

void EmbeddedNativeFsnLibrary::SetSeed(uint32_t seed) { impl_->random.seed(seed); }
void EmbeddedNativeFsnLibrary::SetFillRate(double probability) { impl_->fillRate = std::clamp(probability, 0.0, 1.0); }
// With 0, which negative values become, a show resumes after one yield instead of a timed wait.
void EmbeddedNativeFsnLibrary::SetShowDuration(double seconds) { impl_->showDuration = std::max(0.0, seconds); }
void EmbeddedNativeFsnLibrary::ScriptNextShow(NativeFsnShowScript script) { impl_->nextShow = script; }

void EmbeddedNativeFsnLibrary::CompleteLate(const std::string& errorMessage) {
    // Moved out before posting, so one show completes late once at most and a second call does
    // nothing.
    auto completed = std::move(impl_->neverCompleted);
    impl_->neverCompleted.reset();
    if (!completed) return;
    impl_->Post([completed, errorMessage] { completed->OnAdCompleted(errorMessage); });
}

bool EmbeddedNativeFsnLibrary::Flush(std::chrono::milliseconds bound) { return impl_->Flush(bound); }

int EmbeddedNativeFsnLibrary::CreatedCount() const { return impl_->created; }
int EmbeddedNativeFsnLibrary::LoadCount() const { return impl_->loads; }
int EmbeddedNativeFsnLibrary::ShowCount() const { return impl_->shows; }
std::string EmbeddedNativeFsnLibrary::LastInitAdUnitId() const { return impl_->lastInitId; }
int EmbeddedNativeFsnLibrary::LastInitCountdown() const { return impl_->lastInitCountdown; }

}  // namespace platform
