/*
 * Compares the player's current profile with the last one an upload accepted, and hands it to the
 * plugged-in Uploader when they differ. The static state moves forward only when Uploader answers
 * true, so a refused, throttled or unsent profile still differs on the next call and is tried
 * again.
 */
#include "events/nightmare/DizivUdedaruveProfileSync.h"

#include "platform/engine/Debug.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "player_data/record/GameData.h"

std::optional<DizivUdedaruveLbProfile> DizivUdedaruveProfileSync::Current() {
    const GameData* data = GameData::Instance();
    if (!data) return std::nullopt;
    return DizivUdedaruveLbProfile{data->PlayerName(), data->CurrentAvatar(), data->CurrentFrame(),
                                   data->CurrentBadge()};
}

DizivUdedaruveProfileSync::Result DizivUdedaruveProfileSync::SyncIfChanged() {
    const std::optional<DizivUdedaruveLbProfile> profile = Current();
    if (!profile) return Result::NoRecord;
    if (lastUploaded_ && *lastUploaded_ == *profile) return Result::Unchanged;
    if (!Uploader) {
        // Said once per run: the profile popup hides often.
        if (!warnedNoUploader_) {
            platform::Debug::LogWarning(
                "[Nightmare] leaderboard profile upload not available: the changed profile stays pending");
            warnedNoUploader_ = true;
        }
        return Result::NoUploader;
    }
    const int64_t now = platform::DateTime::UtcNow().Ticks();
    // The first upload has nothing to wait for, and a device clock set back does not block
    // uploads: with the last one at second 100, a call at 129 waits, while one at 130 or at 90
    // goes on.
    if (lastUploaded_ && now - lastUploadTicks_ < MinSecondsBetweenUploads * platform::TimeSpan::TicksPerSecond &&
        now >= lastUploadTicks_)
        return Result::Throttled;
    if (!Uploader(*profile)) return Result::Busy;
    lastUploaded_ = profile;
    lastUploadTicks_ = now;
    return Result::Uploaded;
}

void DizivUdedaruveProfileSync::Reset() {
    lastUploaded_.reset();
    lastUploadTicks_ = 0;
    warnedNoUploader_ = false;
    Uploader = nullptr;
}
