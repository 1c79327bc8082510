/*
 * Simulates the start of an ads network with no network behind it. The first start that is not
 * silenced draws one scripted step and keeps its outcome as the adapter status. Later starts draw
 * nothing more and answer with that same status. The main-thread switch and the request
 * configuration are stored and read back, and the start does not consult them.
 */
#include "platform/services/mobile_ads/EmbeddedMobileAdsService.h"

#include <exception>
#include <mutex>

namespace platform {

struct EmbeddedMobileAdsService::Impl {
    mutable std::mutex mutex;  // lastThread is written by the completion thread
    ServiceScript script;
    bool mainThreadEvents = false;
    MobileAdsRequestConfiguration configuration;
    bool silent = false;
    bool initialized = false;
    MobileAdsInitializationStatus status;
    int starts = 0;
    std::thread::id lastThread;

    // Blocks until the callback has returned, which is why the worker may capture these locals by
    // reference. With no callback no thread is spawned and lastThread keeps its earlier value.
    void Complete(const std::function<void(const MobileAdsInitializationStatus&)>& onComplete) {
        if (!onComplete) return;
        MobileAdsInitializationStatus answer = status;
        std::exception_ptr thrown;
        std::thread worker([this, &onComplete, &answer, &thrown] {
            {
                // Released before the callback runs, so a callback may itself call
                // LastCompletionThread without blocking on this mutex.
                std::lock_guard lock(mutex);
                lastThread = std::this_thread::get_id();
            }
            // An exception must not end the process on the worker: it reaches the caller.
            try {
                onComplete(answer);
            } catch (...) {
                thrown = std::current_exception();
            }
        });
        worker.join();
        // Read after the join, which makes the worker's write to thrown visible here.
        if (thrown) std::rethrow_exception(thrown);
    }
};

EmbeddedMobileAdsService::EmbeddedMobileAdsService() : impl_(std::make_shared<Impl>()) {}
EmbeddedMobileAdsService::~EmbeddedMobileAdsService() = default;

void EmbeddedMobileAdsService::SetRaiseAdEventsOnMainThread(bool onMainThread) {
    impl_->mainThreadEvents = onMainThread;
}
bool EmbeddedMobileAdsService::RaisesAdEventsOnMainThread() const { return impl_->mainThreadEvents; }

void EmbeddedMobileAdsService::SetRequestConfiguration(MobileAdsRequestConfiguration configuration) {
    impl_->configuration = std::move(configuration);
}
MobileAdsRequestConfiguration EmbeddedMobileAdsService::GetRequestConfiguration() const {
    return impl_->configuration;
}

void EmbeddedMobileAdsService::Initialize(std::function<void(const MobileAdsInitializationStatus&)> onComplete) {
    Impl& s = *impl_;
    ++s.starts;
    // A silenced start is counted but takes no scripted step and leaves initialized as it was.
    if (s.silent) return;
    if (!s.initialized) {
        ScriptStep step = s.script.Next("Initialize");
        MobileAdsAdapterStatus adapter{kAdapterName, !step.failure, step.failure ? *step.failure : "Ready"};
        s.status.adapters = {adapter};
        // A scripted failure also ends up here: failure "x" gives ready false, description "x" and
        // IsInitialized() true. Set before the completion, so the callback already sees it.
        s.initialized = true;
    }
    s.Complete(onComplete);
}

bool EmbeddedMobileAdsService::IsInitialized() const { return impl_->initialized; }
ServiceScript& EmbeddedMobileAdsService::Script() { return impl_->script; }
void EmbeddedMobileAdsService::SetSilent(bool silent) { impl_->silent = silent; }
int EmbeddedMobileAdsService::InitializeCount() const { return impl_->starts; }

std::thread::id EmbeddedMobileAdsService::LastCompletionThread() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->lastThread;
}

}  // namespace platform
