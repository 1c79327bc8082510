/*
 * Derives the simulated players of a run from its seed: the generator draws their looks, the
 * roster works out who stands in which slot at each step. The roster's constructor plays all steps
 * through once, removing the sinking slots, trimming or filling up to the next step's count and
 * storing each list. Later queries read those lists and draw the sinking slots again with the same
 * key, so they agree with what was built. The order and number of random draws are therefore part
 * of the result.
 */
#include "events/swamp_quest/SwampQuestBots.h"

#include <algorithm>
#include <string>
#include <utility>

#include "events/swamp_quest/SwampQuestTables.h"
#include "platform/engine/Debug.h"

namespace {

// Sizes beyond the 32-bit range read as INT32_MAX instead of wrapping to a negative count.
int32_t CountOf(size_t size) {
    return static_cast<int32_t>(std::min<size_t>(size, INT32_MAX));
}

}  // namespace

// ---- looks ----

SwampQuestBotGenerator::SwampQuestBotGenerator(const ProfileConfig* profileConfig)
    : _profileConfig(profileConfig ? profileConfig : ProfileConfig::Instance()) {}

const FrameReward* SwampQuestBotGenerator::DefaultFrame() const {
    const ProfileConfig* catalogue = Catalogue();
    if (!catalogue) return nullptr;
    for (const FrameReward& entry : catalogue->listFrameRewards)
        if (entry.frameType == FrameType::Default) return &entry;
    return nullptr;
}

std::vector<SwampQuestBotProfile> SwampQuestBotGenerator::Generate(int32_t seed, int32_t count) const {
    // Cut before the vector is sized, so an oversized request never allocates its full length.
    if (count > MaxProfiles) {
        platform::Debug::LogError("[SwampQuest] " + std::to_string(count) +
                                  " simulated players asked for; making " + std::to_string(MaxProfiles));
        count = MaxProfiles;
    }
    // A negative count gives an empty list. Without a catalogue the list still has its full
    // length, with all three pointers null in each profile.
    std::vector<SwampQuestBotProfile> profiles(static_cast<size_t>(std::max(0, count)));
    const ProfileConfig* catalogue = Catalogue();
    if (!catalogue || profiles.empty()) return profiles;

    const auto& avatars = catalogue->listAvatarRewards;
    const auto& frames = catalogue->listFrameRewards;
    // Only badges that can be shown take part in the draw.
    std::vector<const BadgeReward*> badges;
    for (const BadgeReward& entry : catalogue->listBadgeRewards)
        if (!entry.badgeObject.empty()) badges.push_back(&entry);

    SwampQuestRandom rng(seed);
    for (SwampQuestBotProfile& profile : profiles) {
        // Always four draws, so one list changing size never shifts the draws of the others.
        const int32_t a = rng.Next(std::max(1, CountOf(avatars.size())));
        const int32_t f = rng.Next(std::max(1, CountOf(frames.size())));
        const double r = rng.NextDouble();
        const int32_t b = rng.Next(std::max(1, CountOf(badges.size())));
        // An empty list still uses up its draw, from a range of 1, and the drawn index is then
        // ignored in favour of null.
        profile.avatar = avatars.empty() ? nullptr : &avatars[static_cast<size_t>(a)];
        profile.frame = frames.empty() ? nullptr : &frames[static_cast<size_t>(f)];
        // A roll of 0.25 shows the drawn badge, while 0.3 or more shows none. The index counts
        // within the filtered badges, not the catalogue's list.
        profile.badge = (r < BadgeChance && !badges.empty()) ? badges[static_cast<size_t>(b)] : nullptr;
    }
    return profiles;
}

std::vector<SwampQuestBotProfile> SwampQuestBotGenerator::GenerateWithDefaultFrame(int32_t seed,
                                                                                   int32_t count) const {
    // Frames are replaced after all draws are done, so avatars and badges match those of Generate
    // for the same seed.
    std::vector<SwampQuestBotProfile> profiles = Generate(seed, count);
    if (const FrameReward* frame = DefaultFrame())
        for (SwampQuestBotProfile& profile : profiles) profile.frame = frame;
    return profiles;
}

// ---- roster ----

SwampQuestBotRoster::SwampQuestBotRoster(int32_t seed, CountAt botCountAt, int32_t sinkPerJump,
                                         int32_t frontSlots)
    : _seed(seed),
      _botCountAt(std::move(botCountAt)),
      _sinkPerJump(std::max(0, sinkPerJump)),
      _frontSlots(std::max(0, frontSlots)) {
    _steps.reserve(StepCount);
    std::vector<int32_t> list;
    int32_t counter = 0;
    int32_t n = BotCount(0);
    // Pass s stores step s - 1 and then prepares step s. With 10 players at step 0, 3 sinking and
    // 9 wanted at step 1, ids 0 to 9 leave 7 survivors, and the next pass adds 10 and 11. With
    // only 5 wanted, the last 2 survivors are dropped instead.
    for (int32_t s = 1; s <= StepCount; ++s) {
        Fill(list, n, counter);
        _steps.push_back(list);
        // The jump out of the last step is not played here; FinalSinkSlots works it out once the
        // number of winners is known.
        if (s == StepCount) break;
        // Those who did not sink move on in slot order; surplus ones leave, fresh ones fill up.
        list = Survivors(list, JumpSinkSlots(s, CountOf(list.size())));
        n = BotCount(s);
        // Fill can only lengthen a list, so a surplus has to be cut here. The players cut are not
        // among the jump's sinking slots.
        if (CountOf(list.size()) > n) list.resize(static_cast<size_t>(n));
    }
    // The counter only rises, so an id that has left never comes back as a new player, and its
    // final value is the number of ids used.
    _poolSize = counter;
}

// Asks the count function afresh at each call, while At returns the lists fixed at construction.
int32_t SwampQuestBotRoster::BotCount(int32_t step) const {
    if (!_botCountAt) return 0;
    const int32_t count = _botCountAt(step);
    if (count > MaxBotsPerStep) {
        platform::Debug::LogError("[SwampQuest] " + std::to_string(count) + " simulated players at step " +
                                  std::to_string(step) + "; showing " + std::to_string(MaxBotsPerStep));
        return MaxBotsPerStep;
    }
    return std::max(0, count);
}

const std::vector<int32_t>& SwampQuestBotRoster::At(int32_t step) const {
    return _steps[static_cast<size_t>(std::clamp(step, 0, StepCount - 1))];
}

std::set<int32_t> SwampQuestBotRoster::JumpSinkSlots(int32_t toStep) const {
    // toStep - 1 computed wide: At clamps it anyway.
    const int64_t from = static_cast<int64_t>(toStep) - 1;
    return JumpSinkSlots(toStep, CountOf(At(static_cast<int32_t>(std::max<int64_t>(from, 0))).size()));
}

// Fewer players than the usual number of sinkers means that all of them sink.
std::set<int32_t> SwampQuestBotRoster::JumpSinkSlots(int32_t toStep, int32_t count) const {
    return SinkSlots(toStep, count, std::min(_sinkPerJump, count));
}

std::set<int32_t> SwampQuestBotRoster::FinalSinkSlots(int32_t keep) const {
    const int32_t c = CountOf(At(StepCount - 1).size());
    // With 12 players and 5 to keep, 7 sink; keeping 20 sinks none, and a negative keep sinks all
    // 12. The subtraction is done in 64 bits so that an extreme keep cannot overflow.
    const int64_t sink = std::clamp<int64_t>(static_cast<int64_t>(c) - keep, 0, c);
    return SinkSlots(StepCount, c, static_cast<int32_t>(sink));
}

std::vector<int32_t> SwampQuestBotRoster::FinalWinners(int32_t keep) const {
    return Survivors(At(StepCount - 1), FinalSinkSlots(keep));
}

std::set<int32_t> SwampQuestBotRoster::SinkSlots(int32_t key, int32_t count, int32_t sink) const {
    count = std::max(0, count);
    const int32_t k = std::clamp(sink, 0, count);
    // Unsigned arithmetic makes the wrap-around well defined. The key gives each jump its own
    // order under one seed.
    const uint32_t mixed = static_cast<uint32_t>(key) * 7919u + static_cast<uint32_t>(_seed) * 486187739u;
    SwampQuestRandom rng(static_cast<int32_t>(mixed));

    const int32_t frontCount = std::min(_frontSlots, count);
    std::vector<int32_t> front, back;
    front.reserve(static_cast<size_t>(frontCount));
    back.reserve(static_cast<size_t>(count - frontCount));
    for (int32_t p = 0; p < frontCount; ++p) front.push_back(p);
    for (int32_t p = frontCount; p < count; ++p) back.push_back(p);
    // Both parts are shuffled in full, front first, whatever the number of sinkers. For the same
    // key and count, a smaller sink therefore always picks a subset of a larger one.
    Shuffle(front, rng);
    Shuffle(back, rng);

    std::set<int32_t> result;
    // With 10 slots, 6 of them in front, 3 sinkers all come from slots 0 to 5; 8 sinkers take all
    // six and two of slots 6 to 9.
    for (int32_t p : front) {
        if (CountOf(result.size()) == k) break;
        result.insert(p);
    }
    for (int32_t p : back) {
        if (CountOf(result.size()) == k) break;
        result.insert(p);
    }
    return result;
}

std::vector<int32_t> SwampQuestBotRoster::Survivors(const std::vector<int32_t>& list,
                                                    const std::set<int32_t>& sinkSlots) {
    std::vector<int32_t> out;
    out.reserve(list.size());
    // Matches positions, not ids: the list 4, 7, 9 with slot 1 sinking leaves 4 and 9.
    for (size_t p = 0; p < list.size(); ++p)
        if (!sinkSlots.contains(static_cast<int32_t>(p))) out.push_back(list[p]);
    return out;
}

void SwampQuestBotRoster::Fill(std::vector<int32_t>& list, int32_t count, int32_t& counter) {
    while (CountOf(list.size()) < count) list.push_back(counter++);
}

void SwampQuestBotRoster::Shuffle(std::vector<int32_t>& list, SwampQuestRandom& rng) {
    // A Fisher-Yates shuffle. It makes one draw fewer than there are entries, and none for an
    // empty or single-entry list.
    for (int32_t n = CountOf(list.size()); n >= 2; --n) {
        const int32_t j = rng.Next(n);
        std::swap(list[static_cast<size_t>(j)], list[static_cast<size_t>(n - 1)]);
    }
}

void SwampQuestBotRoster::ResetForTests() {
    LastFinalSeed = 0;
    // Leaves no value at all, which differs from a stored list with no winners.
    LastFinalWinners.reset();
}
