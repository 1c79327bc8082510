/*
 * Reads a JSON list of clips into one process-wide table and answers lookups by name from it.
 * Lookups, listing and adding go through Loaded(), which reads the file again when the resource
 * root differs from the one last read. The table owns its clips, so a pointer handed out lasts
 * until a reload or a root change clears the table, and that also drops clips added at run time.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/Resources.h"

namespace platform {

AudioClip::AudioClip(std::string name, float lengthSeconds) : length_(lengthSeconds) {
    SetName(std::move(name));
}

int AudioClip::samples() const {
    // Multiplied in double and rounded to the nearest: 0.5 seconds gives 22050 samples.
    return static_cast<int>(std::lround(static_cast<double>(length_) * frequency()));
}

namespace {

struct Table {
    bool loaded = false;
    std::filesystem::path root;
    std::map<std::string, std::unique_ptr<AudioClip>> clips;
    // The map iterates by name, so the listing order is kept apart; Insert adds to both.
    std::vector<std::string> order;
    std::set<std::string> reportedMissing;
};

Table& T() {
    static Table table;
    return table;
}

void Clear(Table& t) {
    t.clips.clear();
    t.order.clear();
    t.reportedMissing.clear();
    t.loaded = false;
}

AudioClip* Insert(Table& t, const std::string& name, float length) {
    // A null placeholder goes in first, so a duplicate name is found before a clip is built. The
    // null return means the name was taken.
    auto [it, inserted] = t.clips.emplace(name, nullptr);
    if (!inserted) return nullptr;
    it->second = std::make_unique<AudioClip>(name, length);
    t.order.push_back(name);
    return it->second.get();
}

void Read(Table& t) {
    auto file = AudioTable::File();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Debug::LogError("AudioTable: no audio table at '" + file.string() + "'; no clips are known");
        return;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    // The last argument turns exceptions off: malformed JSON comes back as a discarded value,
    // tested below.
    auto doc = nlohmann::json::parse(buffer.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("clips") || !doc["clips"].is_array()) {
        Debug::LogError("AudioTable: '" + file.string() + "' is not a table of clips ({\"clips\": [...]})");
        return;
    }
    int index = 0;
    for (const auto& entry : doc["clips"]) {
        // Skipped entries count too, so the number in a message is the entry's zero-based place in
        // the array.
        std::string where = "AudioTable: clip " + std::to_string(index++);
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty()) {
            Debug::LogError(where + " has no name; skipped");
            continue;
        }
        std::string name = entry["name"].get<std::string>();
        if (!entry.contains("length") || !entry["length"].is_number()) {
            Debug::LogError(where + " ('" + name + "') has no length in seconds; skipped");
            continue;
        }
        double length = entry["length"].get<double>();
        if (!std::isfinite(length) || length < 0) {
            Debug::LogError(where + " ('" + name + "') has a negative length; skipped");
            continue;
        }
        if (!Insert(t, name, static_cast<float>(length)))
            Debug::LogWarning("AudioTable: clip '" + name + "' is listed twice; the first one is kept");
    }
}

Table& Loaded() {
    auto& t = T();
    auto root = Resources::Root();
    if (!t.loaded || t.root != root) {
        Clear(t);
        // Set before reading, so a missing or malformed file is reported once and leaves an empty
        // table, not a new attempt at each lookup.
        t.loaded = true;
        t.root = root;
        Read(t);
    }
    return t;
}

}  // namespace

AudioClip* AudioTable::Get(const std::string& name) {
    auto& t = Loaded();
    auto it = t.clips.find(name);
    if (it != t.clips.end()) return it->second.get();
    if (t.reportedMissing.insert(name).second) Debug::LogWarning("AudioTable: no clip named '" + name + "'");
    return nullptr;
}

bool AudioTable::Has(const std::string& name) {
    return Loaded().clips.count(name) > 0;
}

std::vector<std::string> AudioTable::Names() {
    return Loaded().order;
}

AudioClip* AudioTable::Add(const std::string& name, float lengthSeconds) {
    // Loading first lets the file's clips claim their names before a run-time clip can.
    auto& t = Loaded();
    if (name.empty() || !std::isfinite(lengthSeconds) || lengthSeconds < 0) {
        Debug::LogError("AudioTable: a clip needs a name and a length of zero seconds or more");
        return nullptr;
    }
    if (AudioClip* clip = Insert(t, name, lengthSeconds)) return clip;
    Debug::LogWarning("AudioTable: clip '" + name + "' exists; it is kept");
    return t.clips[name].get();
}

void AudioTable::Reload() {
    Clear(T());
    Loaded();
}

std::filesystem::path AudioTable::File() {
    return Resources::Root() / "Audio" / "AudioTable.json";
}

}  // namespace platform
