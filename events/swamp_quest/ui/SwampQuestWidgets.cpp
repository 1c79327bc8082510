/*
 * Implements the tap relay, the invisible tap area and the counting sound. A counter is armed by
 * Begin, fed through Tick and closed by End, while _countBusyUntil keeps ticks of different
 * counters from overlapping.
 */
#include "events/swamp_quest/ui/SwampQuestWidgets.h"

#include "platform/audio/AudioClip.h"
#include "platform/engine/Time.h"
#include "ui_kit/audio/AudioDefaultSO.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"

void SwampQuestClickRelay::OnPointerClick(platform::PointerEventData& eventData) {
    // Copies: an action may replace the relay's actions while it runs.
    if (const auto onClick = OnClick) onClick();
    // Read only after onClick has run, so a change that action makes to OnClickData already counts
    // for this click.
    if (const auto onClickData = OnClickData) onClickData(eventData);
}

SwampQuestHitArea::SwampQuestHitArea() { SetColor(platform::Color::white()); }

void SwampQuestHitArea::SetColor(platform::Color color) {
    color.a = 0.f;
    platform::Graphic::SetColor(color);
}

void SwampQuestCountSound::Begin(int start) {
    KillTing();
    _last = start;
}

void SwampQuestCountSound::Tick(int value) {
    if (_last == NoValue || value == _last) return;
    // Stored even when no sound follows, so a value passed during a playing tick is not made up
    // later. With a 0.1 s clip started at 2.0, a change at 2.05 is silent and one at 2.15 ticks.
    _last = value;
    const float now = platform::Time::unscaledTime();
    if (now < _countBusyUntil) return;
    const AudioDefaultSO* table = AudioDefaultSO::Instance();
    if (!table) return;
    const auto info = table->GetAudioInfoByEnumAudio(EnumAudio::swamp_count);
    const platform::AudioClip* clip = info ? info->AudioClip() : nullptr;
    SettingManager* settings = SettingManager::Find();
    if (!clip || !settings) return;
    settings->PlaySound(EnumAudio::swamp_count);
    _countBusyUntil = now + clip->length();
}

void SwampQuestCountSound::End(float tingDelay) {
    _last = NoValue;
    KillTing();
    if (tingDelay <= 0.f) {
        PlayTing();
        return;
    }
    // The callback captures nothing, so it does not depend on this counter.
    _ting = platform::Tweens::DelayedCall(tingDelay, [] { PlayTing(); }, /*ignoreTimeScale=*/true);
}

void SwampQuestCountSound::Stop() {
    _last = NoValue;
    KillTing();
}

void SwampQuestCountSound::KillTing() {
    if (_ting.IsActive()) _ting.Kill(false);
    _ting = platform::Tween();
}

void SwampQuestCountSound::PlayTing() {
    if (SettingManager* settings = SettingManager::Find()) settings->PlaySound(EnumAudio::swamp_ting);
}
