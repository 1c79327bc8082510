/*
 * Supplies scripted waits, an append-only line journal and small-file helpers to the embedded
 * services. Waiting for a step and throwing its failure are separate calls, so a caller can let a
 * failure arrive after its delay. The two file writers fill a sibling named with ".tmp" and rename
 * it over the target, which keeps its old text until then. Both use the same temporary name for a
 * given path, so writes to one path must not overlap.
 */
#include "platform/services/detail/ServiceSupport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/json/Json.h"

namespace platform::detail {

Task<> WaitRealSeconds(double seconds) {
    if (!Engine::Current()) {
        co_await Task<>::Yield();
        co_return;
    }
    co_await WaitForSecondsRealtime{static_cast<float>(seconds)};
}

// The step is taken by value so that the coroutine keeps its own copy across its suspensions.
Task<> WaitForScriptedAnswer(ScriptStep step) {
    using Timing = ScriptStep::Timing;
    if (step.timing == Timing::AtOnce) co_return;
    // Without an engine there are no frames or game clock to wait on, so Frames and seconds steps
    // take the NextFrame route. AtOnce has already returned, without suspending at all.
    if (step.timing == Timing::NextFrame || !Engine::Current()) {
        co_await Task<>::Yield();
        co_return;
    }
    if (step.timing == Timing::Frames) {
        // A count of zero or less finishes here without suspending.
        for (int i = 0; i < step.frames; ++i) co_await WaitForNextFrame{};
    } else {
        co_await WaitForSeconds{static_cast<float>(step.seconds)};
    }
}

void ThrowScriptedFailure(const ScriptStep& step) {
    if (step.failure) throw InvalidOperationException(*step.failure);
}

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : path_(std::move(path)) {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    file_ = std::fopen(path_.c_str(), "ab");
    if (!file_) {
        failureLogged_ = true;
        Debug::LogError("cannot open " + path_.string() + " for appending: " + std::strerror(errno) +
                        "; records are kept in memory only");
    }
}

JsonLinesFile::~JsonLinesFile() {
    if (file_) std::fclose(file_);
}

// An empty path counts as success, since nothing was meant to reach the disk. After a failed open
// every call answers false, silently, because the constructor has already logged and set
// failureLogged_.
bool JsonLinesFile::Append(std::string_view line) {
    if (path_.empty()) return true;
    if (!file_) return false;
    // The newline joins the text before the write, so record and terminator go out together. The
    // line itself must hold no newline, or ReadJournalLines would return it as two records.
    std::string text(line);
    text += '\n';
    bool ok = std::fwrite(text.data(), 1, text.size(), file_) == text.size() && std::fflush(file_) == 0;
    if (!ok && !failureLogged_) {
        failureLogged_ = true;
        Debug::LogError("cannot append to " + path_.string() + ": " + std::strerror(errno));
    }
    return ok;
}

std::vector<std::string> ReadJournalLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines are dropped. Moving the string out is fine because getline clears it before
        // filling it again.
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::string> ReadTextFile(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        if (error) *error = path.filename().string() + " does not exist";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + path.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    // For an empty file this insertion sets the fail bit on text, not on in, so the answer is an
    // empty string rather than nullopt.
    text << in.rdbuf();
    if (in.bad()) {
        if (error) *error = "cannot read " + path.string();
        return std::nullopt;
    }
    return text.str();
}

bool WriteTextFileAtomically(const std::filesystem::path& path, std::string_view text, std::string* error) {
    std::error_code ec;
    // The error code is not checked here: if the folder is missing, opening the temporary file
    // fails and that is what gets reported.
    std::filesystem::create_directories(path.parent_path(), ec);
    auto temp = path;
    temp += ".tmp";
    {
        // The inner block closes the stream before the rename. The flush comes before the test so
        // that an error in writing buffered bytes is seen too.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        out.flush();
        if (!out) {
            if (error) *error = "cannot write " + temp.string();
            return false;
        }
    }
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // The message is built first because the remove below reuses ec and would overwrite the
        // reason.
        if (error) *error = "cannot replace " + path.string() + ": " + ec.message();
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

std::filesystem::path MoveFileAside(const std::filesystem::path& path) {
    std::filesystem::path base = path;
    base += ".corrupt";
    std::filesystem::path target = base;
    std::error_code ec;
    // symlink_status does not follow links, so even a dangling link counts as a taken name. With
    // "a.corrupt" and "a.corrupt.2" present, the loop tries both and stops at "a.corrupt.3".
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
        target = base;
        target += "." + std::to_string(n);
    }
    std::filesystem::rename(path, target, ec);
    if (ec) {
        Debug::LogWarning("cannot move " + path.string() + " aside: " + ec.message());
        return {};
    }
    return target;
}

std::string AsideNote(const std::filesystem::path& aside) {
    return aside.empty() ? std::string("not moved aside") : "kept as " + aside.filename().string();
}

std::optional<FlatJsonEntries> ParseFlatJsonObject(std::string_view text, std::string* error) {
    std::string why;
    auto document = TryParseOrderedJson(text, &why);
    if (!document) {
        if (error) *error = "not valid JSON: " + why;
        return std::nullopt;
    }
    if (!document->is_object()) {
        if (error)
            *error = std::string("the top level is a JSON ") + document->type_name() + ", not an object";
        return std::nullopt;
    }
    FlatJsonEntries entries;
    entries.reserve(document->size());
    for (const auto& [key, value] : document->items()) {
        // Stays nullopt for a JSON null, which keeps null apart from an empty string. Strings are
        // handled before CompactText, which would give them as quoted JSON: "x" yields x, true
        // yields true and [1,2] yields [1,2].
        std::optional<std::string> textValue;
        if (value.is_string()) {
            textValue = value.get<std::string>();
        } else if (value.is_boolean()) {
            textValue = value.get<bool>() ? "true" : "false";
        } else if (!value.is_null()) {
            textValue = CompactText(value);
        }
        entries.emplace_back(key, std::move(textValue));
    }
    return entries;
}

bool WritePrivateFile(const std::filesystem::path& path, const std::string& text, std::string* error,
                      bool syncDirectory, bool syncFile) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    const std::filesystem::path temp = path.string() + ".tmp";
    // The mode given to open applies only when the file is created. The fchmod that follows also
    // narrows a temporary file left over from an earlier run, before any text goes in.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (error) *error = "cannot create " + temp.string() + ": " + std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0600);
    size_t written = 0;
    // write may take only part of the text, so the loop resumes at the first unwritten byte and
    // retries after a signal. Any other error, or no progress, ends it with written short of the
    // size. Empty text skips the loop and counts as complete.
    while (written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    const bool ok = written == text.size() && (!syncFile || ::fsync(fd) == 0);
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        if (error) *error = "cannot write " + path.string() + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    // Syncing the directory is skipped unless the file was synced as well.
    if (!syncDirectory || !syncFile) return true;
    const std::filesystem::path parent = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    const int dirFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool dirSynced = dirFd >= 0 && ::fsync(dirFd) == 0;
    if (dirFd >= 0) ::close(dirFd);
    // By now the rename has happened, so false here means the new text is in place but its
    // directory entry may not survive a power cut.
    if (!dirSynced) {
        if (error) *error = "cannot sync the directory of " + path.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace platform::detail
