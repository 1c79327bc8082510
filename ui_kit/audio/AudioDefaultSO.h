#pragma once
// The audio table: which clip each sound name plays. A configuration asset in the resource folder
// ("AudioDefaultSOVer3.json"); entries store the name's number, as templates do, and the clip by
// its name in the clip table (resources/Audio/AudioTable.json):
//
//   {"lstAudioClip": [{"enumAudio": 9, "audioClip": "box_in"}, ...]}
//
// The asset is loaded on first use and kept; after the first fetch of remote values the service
// forgets it (ReloadCachedInstance), so the next request reads the file again.
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"
#include "ui_kit/audio/EnumAudio.h"

struct AudioInfo {
    EnumAudio enumAudio = EnumAudio::None;
    // The clip's name in the clip table; empty for none.
    std::string audioClip;

    EnumAudio Id() const { return enumAudio; }
    // The clip itself, or none when the name is empty or the clip table lacks it.
    platform::AudioClip* AudioClip() const;
};
PLATFORM_RECORD(AudioInfo, enumAudio, audioClip)

class AudioDefaultSO : public platform::ScriptableObject {
  public:
    static constexpr const char* kResourcePath = "AudioDefaultSOVer3";

    std::vector<AudioInfo> lstAudioClip;

    // The table asset, loaded when none is cached (or it came from another path); none, with an
    // error logged, when the resource folder lacks it. The next call then tries again.
    static AudioDefaultSO* Instance();
    // Forgets the cached asset: the next Instance() reads the file again.
    static void ReloadCachedInstance();
    // The first entry with that name, or none.
    std::optional<AudioInfo> GetAudioInfoByEnumAudio(EnumAudio audio) const;
    // The clip of a name through the current table: none without a table, an entry or a clip.
    static platform::AudioClip* ClipOf(EnumAudio audio);

    static void EnsureRegistered();

    PLATFORM_RECORD_FRIEND(AudioDefaultSO, lstAudioClip)

  private:
    static platform::Ref<AudioDefaultSO>& Cached();
    static std::string& LastPath();
};
