#pragma once
// Shared plumbing of the embedded services: scripted answer timing, JSON-lines journals and
// the small files kept in the data directory. Not for game code.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Task.h"
#include "platform/services/ServiceScript.h"

namespace platform::detail {

// Completes when the step says the answer is due; without an engine, frame and second waits
// become one trip around the main-thread queue.
Task<> WaitForScriptedAnswer(ScriptStep step);

// A wait on the engine's real-time clock; without an engine, one trip around the queue.
Task<> WaitRealSeconds(double seconds);

// Throws the step's scripted failure, if any.
void ThrowScriptedFailure(const ScriptStep& step);

// An append-only journal of one JSON text per line. Each line is flushed as it is written, so
// a crash loses at most the line being written. An empty path keeps nothing on disk.
class JsonLinesFile {
  public:
    explicit JsonLinesFile(std::filesystem::path path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Answers false (logging the first failure) when the line could not be written.
    bool Append(std::string_view line);
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool failureLogged_ = false;
};

// The lines of a journal; a missing file has none.
std::vector<std::string> ReadJournalLines(const std::filesystem::path& path);

// The whole file; nullopt when it does not exist or cannot be read (then *error says why).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string* error);

// Writes through a temporary file and a rename, so a reader sees the old or the new text.
bool WriteTextFileAtomically(const std::filesystem::path& path, std::string_view text, std::string* error);

// Writes a file only the owner may ever read: a temporary file made with mode 0600 (never wider,
// whatever the umask) is written and synced, then renamed over the old one, so a reader sees the
// old text or the new, never a part. With syncDirectory the directory is synced as well, so the
// rename itself survives a power cut. Without syncFile the text is not waited for on the disk
// (a killed process still keeps it; a machine crash may lose it). *error (when given) says why it
// failed.
bool WritePrivateFile(const std::filesystem::path& path, const std::string& text, std::string* error,
                      bool syncDirectory = false, bool syncFile = true);

// Moves a file that could not be read aside (name + ".corrupt"), so it is kept for inspection. A
// copy kept aside earlier stays: the next one is name + ".corrupt.2", ".corrupt.3" and so on.
// Answers the name the file now has, or an empty path when it could not be moved (logged).
std::filesystem::path MoveFileAside(const std::filesystem::path& path);
// "kept as <file name>" for what MoveFileAside answered, "not moved aside" when it answered none.
std::string AsideNote(const std::filesystem::path& aside);

// A JSON object of key -> value read as texts, in the object's order: strings verbatim,
// integers in decimal, other numbers in their shortest round-trip form, booleans as
// "true"/"false", objects and arrays as compact JSON text, null as nullopt. Answers nullopt
// when the text is not a JSON object (*error says why).
using FlatJsonEntries = std::vector<std::pair<std::string, std::optional<std::string>>>;
std::optional<FlatJsonEntries> ParseFlatJsonObject(std::string_view text, std::string* error);

}  // namespace platform::detail
