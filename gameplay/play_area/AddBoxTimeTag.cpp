/*
 * Drives the bonus countdown tag from one pass, Refresh, which reads the stored end time, shows or
 * hides the tag and writes the text. Restart runs that pass at once and starts Tick only when time
 * remains; Tick then repeats it each second until it returns false. Enabling, resume, focus and a
 * changed bonus time all lead to Restart, so at most one ticker runs.
 */
#include "gameplay/play_area/AddBoxTimeTag.h"

#include <algorithm>
#include <cstdint>

#include "framework/events/GameConst.h"
#include "gameplay/play_area/Box.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"

void AddBoxTimeTag::OnEnable() {
    GameConst::OnChangeAddBoxBonusTime.Add(this, &AddBoxTimeTag::OnBonusTimeChanged);
    subscribed_ = true;
    Restart();
}

void AddBoxTimeTag::OnDisable() {
    if (subscribed_) GameConst::OnChangeAddBoxBonusTime.Remove(this, &AddBoxTimeTag::OnBonusTimeChanged);
    subscribed_ = false;
    if (ticker.IsRunning()) StopCoroutine(ticker);
    ticker = {};
    if (auto* tag = content.Get()) tag->SetActive(false);
}

void AddBoxTimeTag::OnApplicationPause(bool paused) {
    if (!paused) Restart();
}

void AddBoxTimeTag::OnApplicationFocus(bool focused) {
    if (focused) Restart();
}

void AddBoxTimeTag::OnBonusTimeChanged(ChangeAddBoxBonusTimeArgs /*args*/) {
    Restart();
}

void AddBoxTimeTag::Restart() {
    if (!isActiveAndEnabled()) return;
    if (ticker.IsRunning()) StopCoroutine(ticker);
    ticker = {};
    if (Refresh()) ticker = StartCoroutine(Tick());
}

bool AddBoxTimeTag::Refresh() {
    int64_t remaining = 0;
    if (const GameData* record = GameData::Instance())
        remaining = std::max<int64_t>(0, record->GetAddBoxEndTime() - platform::DateTime::UtcNow().ToUnixTimeSeconds());

    const platform::Transform* anchor = boxAnchor.Get();
    bool hasBox = false;
    if (anchor && anchor->gameObject().activeInHierarchy()) {
        for (const Box* box : anchor->gameObject().GetComponentsInChildren<Box>(false))
            if (box->isActiveAndEnabled()) hasBox = true;
    }
    // With the end time reached, remaining is clamped to 0 and the tag hides even if a box still
    // stands there.
    const bool show = remaining >= 1 && hasBox;
    if (auto* tag = content.Get(); tag && tag->activeSelf() != show) tag->SetActive(show);

    if (show)
        if (auto* text = countdown.Get()) {
            // 754 seconds reads "12:34"; 3725 seconds reads "1:02:05".
            if (remaining < 3600)
                text->SetText(platform::Format("{0}:{1:00}", remaining / 60, remaining % 60));
            else
                text->SetText(
                    platform::Format("{0}:{1:00}:{2:00}", remaining / 3600, (remaining % 3600) / 60, remaining % 60));
        }
    // The box plays no part in this answer: the ticker goes on without one, so the tag appears
    // within a second of the box arriving.
    return remaining > 0;
}

platform::Routine AddBoxTimeTag::Tick() {
    for (;;) {
        co_await platform::WaitForSecondsRealtime{kTickSeconds};
        if (!Refresh()) break;
    }
    ticker = {};
}
