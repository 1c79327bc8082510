#pragma once
// The engine log: four levels, an enable switch, pluggable sinks. Thread-safe:
// worker threads (HTTP, SNTP) may log too.
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogType { Log, Warning, Error, Exception };

const char* LogTypeName(LogType type);

class ILogSink {
  public:
    virtual ~ILogSink() = default;
    virtual void Write(LogType type, std::string_view message) = 0;
};

class Debug {
  public:
    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
    static void LogException(const std::exception& error);
    static void LogException(std::exception_ptr error);
    static void Write(LogType type, std::string_view message);

    // The engine's logger switch: while off nothing reaches any sink.
    static bool logEnabled();
    static void SetLogEnabled(bool enabled);

    static void AddSink(std::shared_ptr<ILogSink> sink);
    static void RemoveSink(const std::shared_ptr<ILogSink>& sink);
    static void ClearSinks();
};

// Writes "[level] message" lines to stderr, from a minimum level up.
class StderrLogSink : public ILogSink {
  public:
    explicit StderrLogSink(LogType minimum = LogType::Log) : minimum_(minimum) {}
    void Write(LogType type, std::string_view message) override;
    void SetMinimum(LogType minimum) { minimum_ = minimum; }

  private:
    LogType minimum_;
};

// Keeps every line for tests to read.
class CaptureLogSink : public ILogSink {
  public:
    struct Entry {
        LogType type;
        std::string message;
    };
    void Write(LogType type, std::string_view message) override;
    std::vector<Entry> Entries() const;
    bool Contains(std::string_view text) const;
    bool Contains(LogType type, std::string_view text) const;
    int Count(LogType type) const;
    int CountContaining(std::string_view text) const;
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Adds a capture sink for the scope of a test and removes it after.
class ScopedLogCapture {
  public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CaptureLogSink& operator*() { return *sink_; }
    CaptureLogSink* operator->() { return sink_.get(); }

  private:
    std::shared_ptr<CaptureLogSink> sink_;
};

}  // namespace platform
