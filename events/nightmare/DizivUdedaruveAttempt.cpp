#include "events/nightmare/DizivUdedaruveAttempt.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbHttp.h"
#include "gameplay/TempData.h"
#include "platform/crypto/Crypto.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Time.h"
#include "platform/store/DeviceStore.h"

namespace {

using Attempt = DizivUdedaruveAttempt;
using Entry = DizivUdedaruveAttempt::Entry;
using Status = DizivUdedaruveRunStatus;
using Error = DizivUdedaruveLbError;

// The queue's memory; empty at every launch, only the stored text survives.
struct QueueState {
    bool loaded = false;
    Attempt::Store store;
    std::string currentKey;         // the run in progress, kept after its win until it is closed
    std::string lastRunKey;         // the most recently won run
    double currentStartRealtime = 0;
    bool monitorRunning = false;
    bool connectivityRunning = false;
    int32_t retryCount = 0;
    double nextRetryAt = 0;
    int32_t generation = 0;  // moved by ClearQueue: callbacks of older chains change nothing
    double chainCallAt = 0;  // real time of the running chain's last call out
    // Each loop knows the serial it was started under; a reset moves it, so a loop left running
    // on a runner that outlived the reset ends at its next look instead of acting.
    uint64_t loopSerial = 0;
    platform::RoutineHandle monitor;
    platform::RoutineHandle connectivity;
    bool flushing = false;  // a send chain runs
};

QueueState& Q() {
    static QueueState state;
    return state;
}

double Now() { return platform::Time::realtimeSinceStartupAsDouble(); }

bool OnlineNow() {
    const auto& check = Attempt::OnlineCheck;
    return check ? check() : DizivUdedaruveGameplay::IsOnlineNow();
}

bool AppRuns() { return platform::Engine::Current() != nullptr; }

std::string NewKey() {
    try {
        return platform::HexString(platform::SecureRandomBytes(16));
    } catch (const std::exception& e) {
        // A run without a key would be refused by the service and lost; the device generator is
        // the fallback.
        platform::Debug::LogError(std::string("[DizivUdedaruve] attempt key: secure random failed (") + e.what() +
                                  "), using the device generator");
        return platform::Guid::NewGuid().ToString("N");
    }
}

void RaiseChanged() {
    try {
        Attempt::Changed.Invoke();
    } catch (const std::exception& e) {
        platform::Debug::LogError(std::string("[DizivUdedaruve] attempt queue: a Changed listener failed: ") +
                                  e.what());
    } catch (...) {
        platform::Debug::LogError("[DizivUdedaruve] attempt queue: a Changed listener failed");
    }
}

std::vector<Entry>& Entries() {
    // Loads on first access; the class's Items() hands out the same list.
    (void)Attempt::Items();
    return Q().store.items;
}

void Save() {
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    if (!store) return;
    store->SetString(Attempt::QueuePrefKey, platform::JsonUtility::ToJson(Q().store));
    store->Save();
}

Entry* Find(const std::string& key) {
    if (key.empty()) return nullptr;
    for (Entry& entry : Entries())
        if (entry.key == key) return &entry;
    return nullptr;
}

void Remove(const std::string& key) {
    auto& items = Entries();
    items.erase(std::remove_if(items.begin(), items.end(), [&](const Entry& e) { return e.key == key; }),
                items.end());
}

// The status of the current run, from its entry (when it is won).
void RefreshStatus() {
    const Entry* entry = Find(Q().currentKey);
    if (!entry || !entry->won) return;
    Attempt::SetCurrentRunStatus(entry->onlineSeen ? Status::Queued : Status::OfflineWin);
}

void MarkOnline(const std::string& key) {
    Entry* entry = Find(key);
    if (!entry) return;
    entry->onlineSeen = true;
    const bool won = entry->won;
    Save();
    if (key != Q().currentKey) return;
    RefreshStatus();
    RaiseChanged();
    if (won) Attempt::Flush();
}

void ConnectivityCheck() {
    const Entry* entry = Find(Q().currentKey);
    if (entry && !entry->onlineSeen && OnlineNow()) MarkOnline(entry->key);
}

// Clears a loop's running flag when its routine ends in any way (finished, stopped, or its runner
// destroyed with the engine), unless a reset has started afresh meanwhile.
struct LoopFlag {
    bool QueueState::*flag;
    uint64_t serial;
    ~LoopFlag() {
        if (Q().loopSerial == serial) Q().*flag = false;
    }
};

platform::Routine ConnectivityLoop(uint64_t serial) {
    LoopFlag running{&QueueState::connectivityRunning, serial};
    for (;;) {
        if (Q().loopSerial != serial) co_return;
        const Entry* entry = Find(Q().currentKey);
        if (!entry || entry->onlineSeen) co_return;
        co_await platform::WaitForSecondsRealtime{Attempt::ConnectivityCheckInterval};
        if (Q().loopSerial != serial) co_return;
        ConnectivityCheck();
    }
}

platform::Routine MonitorLoop(uint64_t serial) {
    LoopFlag running{&QueueState::monitorRunning, serial};
    bool wasOnline = DizivUdedaruveGameplay::IsOnlineNow();
    for (;;) {
        if (Q().loopSerial != serial || Entries().empty()) co_return;
        co_await platform::WaitForSecondsRealtime{Attempt::MonitorInterval};
        if (Q().loopSerial != serial) co_return;
        const bool online = DizivUdedaruveGameplay::IsOnlineNow();
        if (online && (!wasOnline || Now() >= Q().nextRetryAt)) Attempt::Flush();
        wasOnline = online;
    }
}

void StartConnectivityLoop() {
    QueueState& q = Q();
    if (q.connectivityRunning || !AppRuns()) return;
    q.connectivityRunning = true;
    q.connectivity = DizivUdedaruveLbRunner::Run(ConnectivityLoop(q.loopSerial));
}

void StartMonitor() {
    QueueState& q = Q();
    if (q.monitorRunning || Entries().empty() || !AppRuns()) return;
    q.monitorRunning = true;
    q.monitor = DizivUdedaruveLbRunner::Run(MonitorLoop(q.loopSerial));
}

void StopChain(bool success) {
    QueueState& q = Q();
    q.flushing = false;
    if (success) {
        q.retryCount = 0;
        q.nextRetryAt = 0;
    } else {
        const double delay = std::min<double>(Attempt::RetryMaxDelay,
                                              Attempt::RetryMinDelay * std::pow(2.0, std::min(q.retryCount, 4)));
        ++q.retryCount;
        q.nextRetryAt = Now() + delay;
    }
    StartMonitor();
}

void Step(int32_t generation);

void Drop(const std::string& key, const char* call, const DizivUdedaruveLbResult& result, int32_t generation) {
    QueueState& q = Q();
    const Entry* entry = Find(key);
    if (!entry) {
        Step(generation);
        return;
    }
    platform::Debug::LogWarning("[DizivUdedaruve] " + std::string(call) + " lượt " + entry->levelId + " (seq " +
                                std::to_string(entry->seq) + ") bị từ chối / lỗi server quá số lần thử (" +
                                DizivUdedaruveLbErrorName(result.Error) + " " + result.Code.value_or("") + ", " +
                                std::to_string(entry->serverFailures) + " lần) → bỏ, không tính điểm.");
    if (key == q.currentKey || key == q.lastRunKey) Attempt::SetCurrentRunStatus(Status::Dropped);
    if (key == q.currentKey) q.currentKey.clear();
    Remove(key);
    Save();
    RaiseChanged();
    Step(generation);
}

void HandleError(const std::string& key, const char* call, const DizivUdedaruveLbResult& result,
                 int32_t generation) {
    Entry* entry = Find(key);
    if (!entry) {
        Step(generation);
        return;
    }
    switch (result.Error) {
        case Error::Offline:
            StopChain(false);
            return;
        case Error::Rejected:
        case Error::EventNotActive:
        case Error::AuthBlocked:
            Drop(key, call, result, generation);
            return;
        case Error::NotJoined:
        case Error::RateLimited:
        case Error::Server:
        default: {
            // Counted and saved before the decision, so a crash cannot hand out free retries.
            ++entry->serverFailures;
            const bool exhausted = entry->serverFailures >= Attempt::MaxServerFailuresPerEntry;
            Save();
            if (exhausted) {
                Drop(key, call, result, generation);
                return;
            }
            if (result.Error == Error::NotJoined) DizivUdedaruveService::MarkNotJoined();
            StopChain(false);
            return;
        }
    }
}

void OnStarted(const std::string& key, int32_t generation, const DizivUdedaruveLbResult& result) {
    if (generation != Q().generation) return;
    Entry* entry = Find(key);
    if (!entry) {
        // The run was closed (or pushed out) while its start was in flight.
        Step(generation);
        return;
    }
    if (!result.IsOk()) {
        HandleError(key, "start", result, generation);
        return;
    }
    entry->seq = result.Seq;
    const bool seen = entry->onlineSeen;
    Save();
    // An answered call proves the device online.
    if (!seen) MarkOnline(key);
    if (generation != Q().generation) return;
    Step(generation);
}

void OnCompleted(const std::string& key, int32_t generation, const DizivUdedaruveLbResult& result) {
    QueueState& q = Q();
    if (generation != q.generation) return;
    Entry* entry = Find(key);
    if (!entry) {
        Step(generation);
        return;
    }
    const bool lastRun = key == q.lastRunKey;
    if (result.IsOk()) {
        Remove(key);
        Save();
        if (lastRun) Attempt::SetCurrentRunStatus(Status::Accepted);
        DizivUdedaruveService::ApplyAttemptAccepted(&result, true, lastRun);
        RaiseChanged();
        if (generation != q.generation) return;
        Step(generation);
        return;
    }
    // A doubled result the service does not take: once more with the tokens before the multiplier.
    if (result.Code && *result.Code == Attempt::InvalidTokensCode && entry->baseTokens > 0 &&
        entry->baseTokens < entry->tokens) {
        platform::Debug::LogWarning("[DizivUdedaruve] complete lượt " + entry->levelId + " bị " +
                                    Attempt::InvalidTokensCode + " với " + std::to_string(entry->tokens) +
                                    " token → gửi lại với token gốc " + std::to_string(entry->baseTokens) + ".");
        entry->tokens = entry->baseTokens;
        if (lastRun) TempData::NightmareTokensEarned = entry->baseTokens;
        Save();
        Step(generation);
        return;
    }
    HandleError(key, "complete", result, generation);
}

void Step(int32_t generation) {
    QueueState& q = Q();
    if (generation != q.generation) return;
    auto& items = Entries();
    if (items.empty()) {
        StopChain(true);
        return;
    }
    // A join the service has not confirmed (or no longer knows) is confirmed first.
    if (const auto payload = DizivUdedaruveService::FindPayload(); payload && payload->joined &&
                                                                   !payload->joinConfirmed) {
        q.chainCallAt = Now();
        DizivUdedaruveService::RequestConfirmJoin([generation](bool joined) {
            if (generation != Q().generation) return;
            const auto now = DizivUdedaruveService::FindPayload();
            if (joined && (!now || !now->joined || now->joinConfirmed)) {
                Step(generation);
            } else {
                StopChain(false);
            }
        });
        return;
    }
    const Entry& oldest = items.front();
    const std::string key = oldest.key;
    q.chainCallAt = Now();
    if (oldest.seq < 1) {
        DizivUdedaruveLbApi::Current().StartAttempt(
            oldest.levelId, oldest.key,
            [key, generation](const DizivUdedaruveLbResult& result) { OnStarted(key, generation, result); });
        return;
    }
    if (oldest.IsReady()) {
        DizivUdedaruveLbApi::Current().CompleteAttempt(
            oldest.seq, true, oldest.levelId, oldest.tokens, oldest.durationMs,
            [key, generation](const DizivUdedaruveLbResult& result) { OnCompleted(key, generation, result); });
        return;
    }
    // The run in progress: started, not won yet. Entries behind it wait.
    StopChain(true);
}

}  // namespace

const std::vector<Entry>& DizivUdedaruveAttempt::Items() {
    QueueState& q = Q();
    if (q.loaded) return q.store.items;
    q.loaded = true;
    q.store = Store{};
    platform::DeviceStore* device = platform::Engine::CurrentStore();
    if (!device) return q.store.items;
    std::string text;
    try {
        text = device->GetString(QueuePrefKey, "");
        if (!text.empty()) q.store = platform::JsonUtility::FromJson<Store>(text);
    } catch (const std::exception& e) {
        // The bad text stays until the next save replaces it.
        platform::Debug::LogError(std::string("[DizivUdedaruve] attempt queue: the stored queue does not read (") +
                                  e.what() + "); starting empty");
        q.store = Store{};
        return q.store.items;
    }
    // Only finished, reportable wins of this event survive a restart; a run cut off mid-play is gone.
    const std::string eventId = DizivUdedaruveService::CurrentLbEventId();
    auto& items = q.store.items;
    const size_t before = items.size();
    items.erase(std::remove_if(items.begin(), items.end(),
                               [&](const Entry& e) {
                                   return !(e.won && e.onlineSeen && e.eventId == eventId && !e.key.empty());
                               }),
                items.end());
    if (items.size() != before) Save();
    return q.store.items;
}

void DizivUdedaruveAttempt::Begin(const std::string& levelId) {
    CloseRun();
    QueueState& q = Q();
    // From now on the current run is this one: an older win answered later is no longer the run
    // the win screen and the in-run values belong to.
    q.lastRunKey.clear();
    auto& items = Entries();
    // The queue never exceeds MaxEntries: the oldest go silently.
    if (items.size() > static_cast<size_t>(MaxEntries - 1))
        items.erase(items.begin(), items.end() - (MaxEntries - 1));
    q.currentKey = NewKey();
    q.currentStartRealtime = Now();
    Entry entry;
    entry.key = q.currentKey;
    entry.levelId = levelId;
    entry.eventId = DizivUdedaruveService::CurrentLbEventId();
    items.push_back(std::move(entry));
    SetCurrentRunStatus(DizivUdedaruveRunStatus::None);
    Save();
    ConnectivityCheck();
    StartConnectivityLoop();
    RaiseChanged();
    Flush();
}

void DizivUdedaruveAttempt::Win(int32_t tokens, int32_t baseTokens) {
    QueueState& q = Q();
    Entry* entry = Find(q.currentKey);
    if (!entry || entry->won) return;
    entry->won = true;
    q.lastRunKey = entry->key;
    entry->tokens = std::max(0, tokens);
    entry->baseTokens = std::max(0, baseTokens);
    entry->durationMs = static_cast<int64_t>(std::max(0.0, (Now() - q.currentStartRealtime) * 1000.0));
    Save();
    ConnectivityCheck();
    RefreshStatus();
    RaiseChanged();
    Flush();
}

void DizivUdedaruveAttempt::CloseRun() {
    QueueState& q = Q();
    Entry* entry = Find(q.currentKey);
    const std::string key = q.currentKey;
    q.currentKey.clear();
    if (!entry) return;
    if (entry->won && entry->onlineSeen) return;
    // A win never seen online does not count; a lost or abandoned run is never reported.
    if (entry->won) SetCurrentRunStatus(DizivUdedaruveRunStatus::Dropped);
    Remove(key);
    Save();
    RaiseChanged();
}

bool DizivUdedaruveAttempt::IsFlushing() { return Q().flushing; }

void DizivUdedaruveAttempt::Flush() {
    QueueState& q = Q();
    if (q.flushing && Now() - q.chainCallAt > ChainAnswerTimeoutSeconds) {
        // An answer that never came (its runner gone, say) would hold the chain for the rest of
        // the run: the chain is abandoned and its late answers ignored.
        platform::Debug::LogWarning("[DizivUdedaruve] attempt queue: no answer after " +
                                    std::to_string(static_cast<int>(ChainAnswerTimeoutSeconds)) +
                                    " s, starting the send again");
        ++q.generation;
        q.flushing = false;
    }
    if (q.flushing || Entries().empty()) return;
    q.flushing = true;
    Step(q.generation);
}

void DizivUdedaruveAttempt::ClearQueue() {
    QueueState& q = Q();
    q.flushing = false;
    ++q.generation;
    q.retryCount = 0;
    q.nextRetryAt = 0;
    q.store = Store{};
    q.loaded = true;
    // The stored queue goes with its key (the identity reset leaves no queue text behind).
    if (platform::DeviceStore* store = platform::Engine::CurrentStore(); store && store->HasKey(QueueKey)) {
        store->DeleteKey(QueueKey);
        store->Save();
    }
    if (currentRunStatus_ == DizivUdedaruveRunStatus::Queued || currentRunStatus_ == DizivUdedaruveRunStatus::OfflineWin)
        currentRunStatus_ = DizivUdedaruveRunStatus::Dropped;
    RaiseChanged();
}

void DizivUdedaruveAttempt::ResetForTests() {
    QueueState& q = Q();
    if (DizivUdedaruveLbRunner* runner = DizivUdedaruveLbRunner::Instance()) {
        if (q.monitor) runner->StopCoroutine(q.monitor);
        if (q.connectivity) runner->StopCoroutine(q.connectivity);
    }
    const uint64_t serial = q.loopSerial + 1;
    const int32_t generation = q.generation + 1;
    q = QueueState{};
    q.loopSerial = serial;
    q.generation = generation;
    currentRunStatus_ = DizivUdedaruveRunStatus::None;
    OnlineCheck = nullptr;
}
