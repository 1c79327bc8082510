/*
 * Looks up callbacks by event id to tell how long an event has left and whether a reward has ended
 * it. Both registries are function-local statics, created on first use, so they can be filled
 * during static initialization.
 */
#include "events/CountdownSources.h"

#include "player_data/cloud/EventIds.h"
#include "platform/time/DateTime.h"

namespace CountdownSources {

Registry<std::string, PayloadSource>& PayloadSources() {
    static Registry<std::string, PayloadSource> registry("CountdownSources");
    return registry;
}

Registry<std::string, FinishedByRewardRule>& FinishedByRewardRules() {
    static Registry<std::string, FinishedByRewardRule> registry("FinishedByReward");
    return registry;
}

double SecondsUntilUnix(int64_t endUnix) {
    const int64_t nowTicks = platform::DateTime::UtcNow().Ticks() - platform::DateTime::UnixEpochTicks;
    // A tick is 100 ns, so 15,000,000 ticks are 1.5 s and an end at 10 gives 8.5; a past end gives
    // a negative result.
    return static_cast<double>(endUnix) - static_cast<double>(nowTicks) / 1e7;
}

std::optional<double> PayloadRemainSeconds(const std::string& eventId, PayloadTimerType payloadType,
                                           int lastRow, const platform::Component* widget) {
    // Each source is tied to one id, so only one can match.
    const PayloadSource* source = PayloadSources().Find(eventId);
    if (!source || source->row > lastRow || !source->read) return std::nullopt;
    return source->read(payloadType, widget);
}

bool IsFinishedByReward(const std::string& eventId) {
    const FinishedByRewardRule* rule = FinishedByRewardRules().Find(eventId);
    // An unknown id or an empty rule counts as not finished.
    return rule && *rule && (*rule)();
}

}  // namespace CountdownSources
