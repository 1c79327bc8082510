// The player record's profile cosmetics: the unlock entries of avatars, frames and badges, built
// from the profile catalogue, the applied items with their spend events, and the player's name.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/util/SaturatingMath.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/SystemInfo.h"
#include "platform/time/DateTime.h"
#include "player_data/record/GameData.h"
#include "player_data/record/RecordHooks.h"
#include "player_data/record/ResourceEvents.h"

namespace {

// SetCurrentAvatar and SetCurrentFrame send this reason with their spend events; the two
// placements below tell an avatar from a frame.
constexpr const char* ApplyReason = "use";
constexpr const char* ApplyAvatarPlacement = "apply_avatar";
constexpr const char* ApplyFramePlacement = "apply_frame";
// Badges all report under this one resource name, since UnlockBadge, unlike the avatar and frame
// unlocks, takes no name from its caller.
constexpr const char* BadgeResourceName = "badge";

// Linear search by exact name; the first match wins, and the pointer is const when the list is. It
// points into the vector, so it must not be kept across a push_back, which may move the entries.
template <class List>
auto* FindByName(List& list, std::string_view name) {
    // decltype does not evaluate its operand, so nothing is dereferenced here and an empty list
    // simply yields null.
    decltype(&*list.begin()) found = nullptr;
    // An empty name counts as no item, even if a stored entry has an empty type.
    if (name.empty()) return found;
    for (auto& entry : list) {
        if (entry.type == name) {
            found = &entry;
            break;
        }
    }
    return found;
}

bool Holds(const std::vector<std::string>& names, std::string_view name) {
    if (name.empty()) return false;
    for (const std::string& held : names)
        if (held == name) return true;
    return false;
}

// Marks the item unlocked; answers whether this was its first unlock. An item without an entry
// gets one: the catalogue pass adds entries only for what it finds missing, so an unlock granted
// before that pass (or for an item it has not listed yet) is kept, not dropped.
bool UnlockEntry(std::vector<AvatarSaveData>& list, std::string_view name) {
    AvatarSaveData* entry = FindByName(list, name);
    if (!entry) {
        // The entry starts at 0 progress but unlocked, so AddMissingEntry later finds it by name
        // and leaves it as it is.
        list.push_back(AvatarSaveData{std::string(name), 0, true});
        return true;
    }
    if (entry->isUnlocked) return false;
    entry->isUnlocked = true;
    return true;
}

// One catalogue item without an entry gets one. The older ownership list (none for badges) makes
// an item that is otherwise earned count as owned.
void AddMissingEntry(std::vector<AvatarSaveData>& list, std::string_view name, ProfileRewardCatalog catalog,
                     const std::vector<std::string>* older) {
    if (name.empty() || FindByName(list, name)) return;
    // Ownership is worked out only when the entry is created. A None item starts unlocked; any
    // other needs its name in the older list, so a badge, which has no such list, starts locked.
    // An existing entry is not judged again when the catalogue or the older list changes.
    const bool owned = catalog == ProfileRewardCatalog::None || (older && Holds(*older, name));
    list.push_back(AvatarSaveData{std::string(name), 0, owned});
}

// Adds progress without touching isUnlocked; unlocking is UnlockEntry's job. Unlike UnlockEntry,
// it creates no missing entry. The result tells the caller whether there is a change to save, and
// kind serves only the log text.
bool UpdateProgress(std::vector<AvatarSaveData>& list, std::string_view kind, std::string_view name,
                    int32_t amountToUnlock) {
    AvatarSaveData* entry = FindByName(list, name);
    if (!entry) {
        platform::Debug::LogError(
            "[GameData] No " + std::string(kind) + " entry \"" + std::string(name) +
            "\" to add unlock progress to; the profile catalogue was not loaded for it.");
        return false;
    }
    entry->amountToUnlock = SaturatingAdd(entry->amountToUnlock, amountToUnlock);
    return true;
}

}  // namespace

// Fills gaps in the record and overwrites no existing entry, name or applied item, so it can run
// repeatedly. The entries come first, because the Update methods can add progress only to items
// that have one.
void GameData::LoadProfileData() {
    // An unset hook and a hook that returns nothing are treated alike. Without a catalogue the
    // player still gets a name, and the applied items can still come from the older lists.
    const std::optional<RecordHooks::ProfileCatalogueItems> config =
        RecordHooks::ProfileCatalogue ? RecordHooks::ProfileCatalogue() : std::nullopt;
    if (config) {
        for (const auto& [avatarType, catalog] : config->avatars)
            AddMissingEntry(listAvatarSaveData, AvatarTypeName(avatarType), catalog, &listHomeData);
        for (const auto& [frameType, catalog] : config->frames) {
            // The golden frame follows the season pass and is never owned.
            if (frameType == FrameType::Golden) continue;
            AddMissingEntry(listFrameSaveData, FrameTypeName(frameType), catalog, &listFrameData);
        }
        for (const auto& [badgeType, catalog] : config->badges)
            AddMissingEntry(listBadgeSaveData, BadgeTypeName(badgeType), catalog, nullptr);
    } else {
        platform::Debug::LogError(
            "[GameData] LoadProfileData: no profile catalogue; the unlock lists stay as stored.");
    }

    if (playerName.empty()) {
        // A generator of its own, seeded by the device: naming the player must not take a number
        // from the game's generator, or every seeded run (box colours, level choices) would play
        // differently from the first home visit on. The name still repeats on the same device.
        const std::string& device = platform::SystemInfo::deviceUniqueIdentifier();
        // The mask keeps the low 31 bits of the hash, so the seed is never negative after the
        // cast.
        platform::SystemRandom names(static_cast<int32_t>(std::hash<std::string>{}(device) & 0x7fffffff));
        playerName = "Player" + std::to_string(names.Next(10000, 99999));
        // This is the only save made directly here, and it also stores the entries added above.
        // The avatar and frame chosen below are set after it.
        Save(true);
    }
    if (currentAvatar.empty()) {
        const std::string_view halloween = AvatarTypeName(AvatarType::Halloween);
        // A Halloween avatar in the older list wins over the catalogue's first avatar. With
        // neither available, currentAvatar stays empty and the next call tries again.
        if (Holds(listHomeData, halloween))
            currentAvatar = std::string(halloween);
        else if (config && !config->avatars.empty())
            currentAvatar = std::string(AvatarTypeName(config->avatars.front().first));
    }
    if (currentFrame.empty()) {
        const std::string_view halloween = FrameTypeName(FrameType::Halloween);
        if (Holds(listFrameData, halloween))
            currentFrame = std::string(halloween);
        else if (config && !config->frames.empty())
            currentFrame = std::string(FrameTypeName(config->frames.front().first));
    }
    // Runs last, so the hook sees the frame chosen above rather than an empty one.
    if (RecordHooks::ReconcileGoldenBenefit) RecordHooks::ReconcileGoldenBenefit();
}

// ---- entries ----

const AvatarSaveData* GameData::GetAvatar(AvatarType type) const {
    // Null means there is no entry, which is not the same as a locked item. The pointer is good
    // only until listAvatarSaveData next grows; the frame and badge getters work the same way.
    return FindByName(listAvatarSaveData, AvatarTypeName(type));
}

const AvatarSaveData* GameData::GetFrame(FrameType type) const {
    return FindByName(listFrameSaveData, FrameTypeName(type));
}

const AvatarSaveData* GameData::GetBadge(BadgeType type) const {
    return FindByName(listBadgeSaveData, BadgeTypeName(type));
}

bool GameData::IsAvatarUnlock(AvatarType type) const {
    return IsAvatarUnlock(std::string(AvatarTypeName(type)));
}

bool GameData::IsFrameUnlock(FrameType type) const {
    return IsFrameUnlock(std::string(FrameTypeName(type)));
}

bool GameData::IsBadgeUnlock(BadgeType type) const {
    const AvatarSaveData* entry = GetBadge(type);
    return entry && entry->isUnlocked;
}

bool GameData::IsAvatarUnlock(const std::string& typeName) const {
    const AvatarSaveData* entry = FindByName(listAvatarSaveData, typeName);
    // An item with no entry reads as locked.
    return entry && entry->isUnlocked;
}

bool GameData::IsFrameUnlock(const std::string& typeName) const {
    // Golden is answered by the hook alone, so access can come and go with no stored unlock to
    // undo. Without the hook it is locked, and an entry of that name in the list would be ignored.
    if (typeName == FrameTypeName(FrameType::Golden))
        return RecordHooks::HasGoldenFrameAccess && RecordHooks::HasGoldenFrameAccess();
    const AvatarSaveData* entry = FindByName(listFrameSaveData, typeName);
    return entry && entry->isUnlocked;
}

void GameData::UpdateAvatarData(AvatarType type, int32_t amountToUnlock) {
    // A missing entry is logged by UpdateProgress and changes nothing, so there is no save for it.
    if (UpdateProgress(listAvatarSaveData, "avatar", AvatarTypeName(type), amountToUnlock)) Save(true);
}

void GameData::UpdateFrameData(FrameType type, int32_t amountToUnlock) {
    if (UpdateProgress(listFrameSaveData, "frame", FrameTypeName(type), amountToUnlock)) Save(true);
}

void GameData::UpdateBadgeData(BadgeType type, int32_t amountToUnlock) {
    if (UpdateProgress(listBadgeSaveData, "badge", BadgeTypeName(type), amountToUnlock)) Save(true);
}

// ---- unlocks ----

void GameData::UnlockAvatar(AvatarType type, const std::string& reason, const std::string& placement,
                            const std::string& resourceName) {
    const std::string_view name = AvatarTypeName(type);
    if (name.empty()) return;  // not an avatar: nothing to store under a name
    // Must be taken from the call that changes the entry: once it returns, a first unlock and a
    // repeat look the same in the list.
    const bool first = UnlockEntry(listAvatarSaveData, name);
    // Saves on a repeat unlock too; only the earn event is limited to the first one.
    Save(true);
    if (first)
        DispatchRewardEffect([=] {
            // The strings are captured by value because, inside a reward transaction, this runs
            // after the caller's arguments may be gone.
            ResourceEvents::PushEventResourceEarn(ResourceType::item, resourceName, 1, reason, placement);
        });
}

void GameData::UnlockFrame(FrameType type, const std::string& reason, const std::string& placement,
                           const std::string& resourceName) {
    // Matches LoadProfileData, which gives Golden no entry: a stored unlock would outlive the
    // access that IsFrameUnlock asks the hook about.
    if (type == FrameType::Golden) return;
    const std::string_view name = FrameTypeName(type);
    if (name.empty()) return;
    const bool first = UnlockEntry(listFrameSaveData, name);
    Save(true);
    if (first)
        DispatchRewardEffect([=] {
            ResourceEvents::PushEventResourceEarn(ResourceType::item, resourceName, 1, reason, placement);
        });
}

void GameData::UnlockBadge(BadgeType type, const std::string& reason, const std::string& placement) {
    const std::string_view name = BadgeTypeName(type);
    if (name.empty()) return;
    const bool first = UnlockEntry(listBadgeSaveData, name);
    Save(true);
    if (first)
        DispatchRewardEffect([=] {
            ResourceEvents::PushEventResourceEarn(ResourceType::item, BadgeResourceName, 1, reason,
                                                  placement);
        });
}

void GameData::UnlockAvatar(int32_t avatarType, const std::string& reason, const std::string& placement,
                            const std::string& resourceName) {
    // A raw number is checked before the cast, so an undefined value stores, saves and sends
    // nothing.
    if (!IsDefinedAvatarType(avatarType)) return;
    UnlockAvatar(static_cast<AvatarType>(avatarType), reason, placement, resourceName);
}

void GameData::UnlockFrame(int32_t frameType, const std::string& reason, const std::string& placement,
                           const std::string& resourceName) {
    if (!IsDefinedFrameType(frameType)) return;
    UnlockFrame(static_cast<FrameType>(frameType), reason, placement, resourceName);
}

// ---- applied items ----

void GameData::SetCurrentAvatar(const std::string& name) {
    // Compared before the assignment, which would make the two equal. Applying the same item again
    // still saves but sends no second spend event.
    const bool changed = currentAvatar != name;
    currentAvatar = name;
    Save(true);
    // An empty name takes the item off without an event. The spend goes out at once rather than
    // through DispatchRewardEffect, and whether the item is unlocked is not checked here.
    if (changed && !name.empty())
        ResourceEvents::PushEventResourceSpend(ResourceType::item, AppliedAvatarResourceName(name), 1,
                                               ApplyReason, ApplyAvatarPlacement);
}

void GameData::SetCurrentFrame(const std::string& name) {
    const bool changed = currentFrame != name;
    currentFrame = name;
    Save(true);
    if (changed && !name.empty())
        ResourceEvents::PushEventResourceSpend(ResourceType::item, AppliedFrameResourceName(name), 1,
                                               ApplyReason, ApplyFramePlacement);
}

std::string GameData::AppliedAvatarResourceName(std::string_view avatarType) {
    // The suffix keeps an avatar and a frame of the same type apart: "Halloween" gives
    // "halloween_avatar" here and "halloween_frame" below.
    return ToSnakeCase(avatarType) + "_avatar";
}

std::string GameData::AppliedFrameResourceName(std::string_view frameType) {
    return ToSnakeCase(frameType) + "_frame";
}

std::string GameData::ToSnakeCase(std::string_view pascal) {
    std::string snake;
    // Each character adds at most two, an underscore and a letter, so twice the length is always
    // enough.
    snake.reserve(pascal.size() * 2);
    for (size_t i = 0; i < pascal.size(); ++i) {
        const char c = pascal[i];
        // ASCII only: the analytics names must not change with the device's language.
        if (c >= 'A' && c <= 'Z') {
            // No underscore goes before the first letter, but each later capital gets its own:
            // "SeasonPass" becomes "season_pass" and "ABTest" becomes "a_b_test". Digits and other
            // characters pass through unchanged.
            if (i > 0) snake.push_back('_');
            snake.push_back(static_cast<char>(c - 'A' + 'a'));
        } else {
            snake.push_back(c);
        }
    }
    return snake;
}

// ---- older ownership lists ----

bool GameData::IsAvatarExists(AvatarType type) const {
    // Reads only the older list, so it can differ from IsAvatarUnlock: an avatar unlocked through
    // UnlockAvatar is not added here.
    return Holds(listHomeData, AvatarTypeName(type));
}

bool GameData::IsFrameExist(FrameType type) const {
    return Holds(listFrameData, FrameTypeName(type));
}

// Returns true only when the name was added; an empty or already held name gives false. It does
// not save, so the caller must, and it does not unlock an entry that already exists.
bool GameData::AddAvatarData(AvatarType type) {
    const std::string_view name = AvatarTypeName(type);
    if (name.empty() || Holds(listHomeData, name)) return false;
    listHomeData.emplace_back(name);
    return true;
}

// Follows the same rules as AddAvatarData, on the older frame list.
bool GameData::AddFrameData(FrameType type) {
    const std::string_view name = FrameTypeName(type);
    if (name.empty() || Holds(listFrameData, name)) return false;
    listFrameData.emplace_back(name);
    return true;
}
