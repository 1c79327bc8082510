#include "ui_kit/audio/AudioDefaultSO.h"

#include "framework/util/LogUtils.h"
#include "platform/engine/RecordAsset.h"
#include "platform/engine/Resources.h"

platform::AudioClip* AudioInfo::AudioClip() const {
    if (audioClip.empty() || !platform::AudioTable::Has(audioClip)) return nullptr;
    return platform::AudioTable::Get(audioClip);
}

void AudioDefaultSO::EnsureRegistered() {
    platform::EnsureRecordAssetRegistered<AudioDefaultSO>();
}

platform::Ref<AudioDefaultSO>& AudioDefaultSO::Cached() {
    static platform::Ref<AudioDefaultSO> cached;
    return cached;
}

std::string& AudioDefaultSO::LastPath() {
    static std::string path;
    return path;
}

AudioDefaultSO* AudioDefaultSO::Instance() {
    const std::string path = kResourcePath;
    // A Ref reads empty once its engine is gone, so a new engine (a new run) loads afresh.
    if (!Cached() || LastPath() != path) {
        LogUtils::Log("[AudioDefaultSO] Resource Load at Path " + path);
        EnsureRegistered();
        Cached() = platform::Resources::Load<AudioDefaultSO>(path);
        LastPath() = path;
        if (!Cached()) LogUtils::LogError("[AudioDefaultSO] Không tìm thấy asset ở Resources/" + path);
    }
    return Cached().Get();
}

void AudioDefaultSO::ReloadCachedInstance() {
    // The resource folder keeps its own copy by path: drop that too, or the "reload" would hand
    // back the same object without reading the file.
    if (AudioDefaultSO* cached = Cached().Get()) platform::Resources::UnloadAsset(cached);
    Cached().Reset();
    LastPath().clear();
}

std::optional<AudioInfo> AudioDefaultSO::GetAudioInfoByEnumAudio(EnumAudio audio) const {
    for (const AudioInfo& info : lstAudioClip)
        if (info.enumAudio == audio) return info;
    return std::nullopt;
}

platform::AudioClip* AudioDefaultSO::ClipOf(EnumAudio audio) {
    const AudioDefaultSO* table = Instance();
    if (!table) return nullptr;
    const std::optional<AudioInfo> info = table->GetAudioInfoByEnumAudio(audio);
    return info ? info->AudioClip() : nullptr;
}
