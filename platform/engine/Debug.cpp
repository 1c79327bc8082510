/*
 * Passes each message through one on/off switch to every registered sink, and implements the sinks
 * that print to stderr or keep messages in memory. The Log functions and LogException all end in
 * Debug::Write, which calls the sinks outside the list's lock. Threads that log at the same time
 * can therefore enter one sink together, and a sink with state needs its own lock, as
 * CaptureLogSink has. ScopedLogCapture registers such a sink for its own lifetime.
 */
#include "platform/engine/Debug.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "platform/engine/Exceptions.h"

namespace platform {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::shared_ptr<ILogSink>> sinks;
};

LogState& State() {
    static LogState state;
    return state;
}

std::atomic<bool> g_enabled{true};

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "info";
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
        case LogType::Exception:
            return "exception";
    }
    return "?";
}

void Debug::Write(LogType type, std::string_view message) {
    // Relaxed is enough because the flag guards no other data; a message racing with SetLogEnabled
    // may go either way.
    if (!g_enabled.load(std::memory_order_relaxed)) return;
    auto& state = State();
    // Copy the sink list so a sink may log or change the list without deadlock.
    std::vector<std::shared_ptr<ILogSink>> sinks;
    {
        std::lock_guard lock(state.mutex);
        sinks = state.sinks;
    }
    // The copied pointers keep each sink alive through the loop, so a sink removed meanwhile may
    // still get this message.
    for (auto& sink : sinks) sink->Write(type, message);
}

void Debug::Log(std::string_view message) {
    Write(LogType::Log, message);
}
void Debug::LogWarning(std::string_view message) {
    Write(LogType::Warning, message);
}
void Debug::LogError(std::string_view message) {
    Write(LogType::Error, message);
}

void Debug::LogException(const std::exception& error) {
    std::string text;
    // With TypeName "X" and the text "bad key" the line reads "X: bad key"; other exceptions give
    // their text alone.
    if (auto* ours = dynamic_cast<const Exception*>(&error)) {
        text = ours->TypeName() + ": " + ours->what();
    } else {
        text = error.what();
    }
    Write(LogType::Exception, text);
}

void Debug::LogException(std::exception_ptr error) {
    // Rethrowing a null exception_ptr is undefined behaviour, so null ends here and logs nothing.
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        // Caught by reference, the exception keeps its dynamic type, which the cast in the other
        // overload needs.
        LogException(e);
    } catch (...) {
        Write(LogType::Exception, "unknown exception");
    }
}

bool Debug::logEnabled() {
    return g_enabled.load();
}
void Debug::SetLogEnabled(bool enabled) {
    g_enabled.store(enabled);
}

void Debug::AddSink(std::shared_ptr<ILogSink> sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    // Duplicates are kept: a sink added twice gets each message twice, and one RemoveSink takes
    // out both.
    state.sinks.push_back(std::move(sink));
}

void Debug::RemoveSink(const std::shared_ptr<ILogSink>& sink) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::erase(state.sinks, sink);
}

void Debug::ClearSinks() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.sinks.clear();
}

void StderrLogSink::Write(LogType type, std::string_view message) {
    // Relies on the numeric order of LogType: types below minimum_ are dropped.
    if (static_cast<int>(type) < static_cast<int>(minimum_)) return;
    std::string line = "[";
    line += LogTypeName(type);
    line += "] ";
    line += message;
    line += '\n';
    // One call for the whole line, so lines from several threads do not mix mid-line.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

void CaptureLogSink::Write(LogType type, std::string_view message) {
    std::lock_guard lock(mutex_);
    // Copies the text, as the view may not outlive the call.
    entries_.push_back({type, std::string(message)});
}

std::vector<CaptureLogSink::Entry> CaptureLogSink::Entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

bool CaptureLogSink::Contains(std::string_view text) const {
    // Takes no lock here: CountContaining locks mutex_, and a second lock on the same thread would
    // deadlock.
    return CountContaining(text) > 0;
}

bool CaptureLogSink::Contains(LogType type, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return e.type == type && e.message.find(text) != std::string::npos;
    });
}

int CaptureLogSink::Count(LogType type) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.type == type; }));
}

int CaptureLogSink::CountContaining(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        // An empty text is found in every entry, so it counts them all.
        return e.message.find(text) != std::string::npos;
    }));
}

void CaptureLogSink::Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CaptureLogSink>()) {
    Debug::AddSink(sink_);
}
ScopedLogCapture::~ScopedLogCapture() {
    // Removes by pointer, so nested captures each take out just their own sink.
    Debug::RemoveSink(sink_);
}

std::string ExceptionMessage(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace platform
