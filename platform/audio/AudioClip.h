#pragma once
// Audio clips and the table that names them. Nothing is decoded or heard: a clip is a
// name and a length, which is all playback needs to know when a sound ends.
//
// The table is the resource folder's "Audio/AudioTable.json" (format in the README
// beside it). It is read on first use, and again when the engine's resource folder
// changes; assets that refer to clips store their names and resolve them here.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Object.h"

namespace platform {

class AudioClip : public Object {
  public:
    AudioClip(std::string name, float lengthSeconds);

    // Seconds the clip plays at pitch 1.
    float length() const { return length_; }
    int frequency() const { return 44100; }
    int samples() const;

  private:
    float length_;
};

class AudioTable {
  public:
    // The clip of that name, or none (with a warning, once per name).
    static AudioClip* Get(const std::string& name);
    static bool Has(const std::string& name);
    // Every clip name, in the table's order (clips added at run time last).
    static std::vector<std::string> Names();
    // Adds a clip made at run time; an existing name keeps its clip (and warns).
    static AudioClip* Add(const std::string& name, float lengthSeconds);
    // Forgets every clip (references to them read empty) and reads the file again.
    static void Reload();
    // The file of the current engine's resource folder.
    static std::filesystem::path File();
};

}  // namespace platform
