#pragma once
// Keeps the player's leaderboard profile (name, avatar, frame, badge) in step with the record.
//
// Least form: the leaderboard's web client does not exist yet, so there is no upload of our own.
// The client plugs in through Uploader; without one a changed profile is only noted (a warning)
// and stays pending, never counted as uploaded. Uploads are throttled to one per
// MinSecondsBetweenUploads by the device clock; a throttled or refused (busy) profile stays
// pending and goes with the next call.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct DizivUdedaruveLbProfile {
    std::string name;
    std::string avatar;
    std::string frame;
    std::string badge;
    bool operator==(const DizivUdedaruveLbProfile&) const = default;
};

class DizivUdedaruveProfileSync {
  public:
    static constexpr int64_t MinSecondsBetweenUploads = 30;

    enum class Result { Unchanged, Uploaded, Throttled, Busy, NoUploader, NoRecord };

    // Sends the profile when it differs from the last uploaded one.
    static Result SyncIfChanged();

    // The profile as the record holds it now; none without a player record.
    static std::optional<DizivUdedaruveLbProfile> Current();
    static const std::optional<DizivUdedaruveLbProfile>& LastUploaded() { return lastUploaded_; }

    // The leaderboard client's upload: true when it took the profile, false when busy.
    static inline std::function<bool(const DizivUdedaruveLbProfile&)> Uploader;

    // Forgets the last upload and the uploader (a new engine, tests).
    static void Reset();

  private:
    static inline std::optional<DizivUdedaruveLbProfile> lastUploaded_;
    static inline int64_t lastUploadTicks_ = 0;
    static inline bool warnedNoUploader_ = false;
};
