#include "gameplay/level/LevelExitGate.h"

#include <algorithm>
#include <exception>
#include <typeinfo>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"
#include "platform/engine/TypeName.h"
#include "platform/text/Format.h"

namespace {

std::string TypeNameOf(const ILevelExitInterceptor* interceptor) {
    return interceptor ? platform::TypeNameOf(typeid(*interceptor)) : std::string();
}

void LogCurrentException() {
    platform::Debug::LogException(std::current_exception());
}

bool GuardedHasWork(ILevelExitInterceptor* interceptor) {
    try {
        return interceptor->HasWork();
    } catch (...) {
        LogCurrentException();
        return false;
    }
}

}  // namespace

// ---------------------------------------------------------------- registry

void LevelExitGate::Register(ILevelExitInterceptor* interceptor) {
    if (!interceptor) return;
    if (std::find(interceptors_.begin(), interceptors_.end(), interceptor) != interceptors_.end()) return;
    interceptors_.push_back(interceptor);
}

void LevelExitGate::Unregister(ILevelExitInterceptor* interceptor) {
    std::erase(interceptors_, interceptor);
}

float LevelExitGate::Now() {
    return Clock ? Clock() : platform::Time::realtimeSinceStartup();
}

void LevelExitGate::ResetForTests() {
    Abandon();
    interceptors_.clear();
    CoroutineRunner = nullptr;
    Clock = nullptr;
    _startedAt = 0.f;
}

// ---------------------------------------------------------------- gate

bool LevelExitGate::TryDefer(std::function<void()> continuation) {
    if (isRunning_) {
        if (!IsStale()) return true;
        platform::Debug::LogError(
            platform::Format("[LevelExitGate] stale after {0:0.#}s ({1}), force release", Now() - _startedAt,
                             TypeNameOf(_current)));
        Abandon();
    }
    if (!HasAnyWork()) return false;
    isRunning_ = true;
    _startedAt = Now();
    const int runId = ++_runId;
    platform::Routine routine = RunAll(runId, std::move(continuation));
    platform::Behaviour* host = CoroutineRunner ? CoroutineRunner() : nullptr;
    if (host && !host->isActiveAndEnabled()) {
        // An inactive behaviour would never step the run, and the exit would hang until stale.
        platform::Debug::LogWarning("[LevelExitGate] runner inactive, using LevelExitGateRunner");
        host = nullptr;
    }
    platform::RoutineHandle handle;
    if (host) {
        handle = host->StartCoroutine(std::move(routine));
    } else {
        handle = LevelExitGateRunner::Run(std::move(routine));
        host = LevelExitGateRunner::Instance();
    }
    // The run may have finished inside its first step already.
    if (isRunning_ && _runId == runId) {
        runHandle_ = handle;
        runHost_ = host;
    }
    return true;
}

bool LevelExitGate::IsStale() {
    if (Now() - _startedAt < StaleSeconds) return false;
    if (!_current) return true;
    try {
        return !_current->IsWaitingForUser();
    } catch (...) {
        LogCurrentException();
        return true;
    }
}

bool LevelExitGate::HasAnyWork() {
    // A copy: an interceptor may change the registry from inside HasWork.
    const std::vector<ILevelExitInterceptor*> snapshot = interceptors_;
    for (ILevelExitInterceptor* interceptor : snapshot)
        if (GuardedHasWork(interceptor)) return true;
    return false;
}

void LevelExitGate::Abandon() {
    ++_runId;
    _current = nullptr;
    isRunning_ = false;
    // The abandoned routine takes no further step, nor does the interceptor routine it was
    // stepping: the frames are destroyed, so their guards run. Stopped where it was started, so
    // this holds for a replaced runner too.
    platform::RoutineHandle handle = std::exchange(runHandle_, {});
    platform::Ref<platform::Behaviour> host = std::exchange(runHost_, {});
    if (auto* runner = host.Get(); runner && handle.IsRunning()) runner->StopCoroutine(handle);
}

platform::Routine LevelExitGate::RunAll(int runId, std::function<void()> continuation) {
    // Interceptors registered after the run began are not part of it.
    const std::vector<ILevelExitInterceptor*> snapshot = interceptors_;
    for (ILevelExitInterceptor* interceptor : snapshot) {
        if (_runId != runId) co_return;
        // One that left the registry since may be gone: it is not asked any more.
        if (std::find(interceptors_.begin(), interceptors_.end(), interceptor) == interceptors_.end())
            continue;
        if (!GuardedHasWork(interceptor)) continue;
        _current = interceptor;
        platform::Routine work;
        try {
            work = interceptor->Run();
        } catch (...) {
            LogCurrentException();
            continue;
        }
        if (!work) continue;
        try {
            co_await std::move(work);
        } catch (...) {
            // The rest of this interceptor's work is dropped; the next one follows.
            LogCurrentException();
        }
    }
    if (_runId != runId) co_return;
    _current = nullptr;
    isRunning_ = false;
    runHandle_ = {};
    runHost_.Reset();
    if (!continuation) co_return;
    try {
        continuation();
    } catch (...) {
        LogCurrentException();
    }
}

// ---------------------------------------------------------------- runner

platform::RoutineHandle LevelExitGateRunner::Run(platform::Routine routine) {
    if (!_instance) {
        auto* host = platform::GameObject::Create("LevelExitGateRunner");
        platform::Object::DontDestroyOnLoad(host);
        _instance = host->AddComponent<LevelExitGateRunner>();
    }
    return _instance->StartCoroutine(std::move(routine));
}
