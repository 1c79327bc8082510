#pragma once
// What the game asked of its audio sources, for tests (and the host) to read. Every
// play, one-shot, stop, pause and unpause call is one record, oldest first. The log
// keeps the latest kCapacity records; totalRecorded() counts them all.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum class AudioEventKind { Play, PlayOneShot, Stop, Pause, UnPause };

struct AudioRecord {
    AudioEventKind kind = AudioEventKind::Play;
    int32_t sourceId = 0;   // the AudioSource's instance id
    std::string source;     // its object's name
    std::string clip;       // the clip played (the source's clip for the other calls), "" for none
    float volume = 1;       // the source's volume at the call
    float volumeScale = 1;  // a one-shot's factor (1 otherwise)
    bool loop = false;
    bool mute = false;
    // It would be heard: a clip, not muted, some volume, and not held by the listener pause.
    bool audible = false;
    int frame = 0;
    double unscaledTime = 0;
};

class AudioLog {
  public:
    static constexpr size_t kCapacity = 10000;

    static std::vector<AudioRecord> Entries();
    // The plays and one-shots of a clip (of every clip with an empty name), oldest first.
    static std::vector<AudioRecord> Plays(const std::string& clip = "");
    static int Count(AudioEventKind kind, const std::string& clip = "");
    static uint64_t totalRecorded();
    static void Clear();

    static void Add(AudioRecord record);
};

}  // namespace platform
