/*
 * Places the player's avatar and a group of simulated players on a path of leaves, keeps them
 * moving with the leaves, and chooses who sinks and where they land. Layout rebuilds the whole
 * board from step numbers; LateUpdate then carries each rider along with its leaf. The order of
 * the bot list is the formation, two to a row from the front, and the sink picks rely on it. Step
 * 0 is the start area and has no leaf.
 */
#include "events/swamp_quest/ui/SwampQuestLeafPath.h"

#include <algorithm>

#include "events/swamp_quest/ui/SwampQuestMilestoneView.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/engine/Templates.h"
#include "platform/ui/RectTransform.h"

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using platform::Vector3;

namespace {
// Below this squared change an avatar is left where it is: no placement churn for a still leaf.
constexpr float kRideEpsilonSq = 1e-10f;
}  // namespace

// The parent at this moment becomes the avatar's home, to which ClearBoard and Layout return it,
// so call this while the avatar is in its normal place and not inside a sink mask.
void SwampQuestLeafPath::SetUserAvatar(GameObject* user) {
    _user = Ref<GameObject>(user);
    _userParent = user ? user->transform().parent() : nullptr;
}

GameObject* SwampQuestLeafPath::UserAvatar() const { return _user.Get(); }

// The front rows are passed as a number of slots, two per row: 2 rows give 4 slots. At least one
// profile is requested even when the pool is empty.
void SwampQuestLeafPath::BuildRoster(int32_t seed, SwampQuestBotRoster::CountAt botsAtStep) {
    _roster = std::make_unique<SwampQuestBotRoster>(seed, std::move(botsAtStep), jumpSinkCount,
                                                    2 * sinkFromFrontRows);
    _botData = SwampQuestBotGenerator().GenerateWithDefaultFrame(seed, std::max(1, _roster->PoolSize()));
    // Layout takes a remainder by the number of profiles, so the list must never be empty.
    if (_botData.empty()) _botData.push_back(SwampQuestBotProfile{});
}

// A listed object is destroyed by ClearBoard unless RemoveSinkObject takes it off the list first.
void SwampQuestLeafPath::AddSinkObject(GameObject* made) {
    if (made) _sinkMasks.emplace_back(made);
}

// Only forgets the object and does not destroy it; entries already destroyed leave the list as
// well.
void SwampQuestLeafPath::RemoveSinkObject(GameObject* made) {
    std::erase_if(_sinkMasks, [made](const Ref<GameObject>& r) { return !r || r.Get() == made; });
}

void SwampQuestLeafPath::ClearBoard() {
    // A sinking cut short leaves the player inside its mask: it comes home before the masks go,
    // or their destruction would take the player's avatar with them.
    if (GameObject* user = _user.Get()) {
        // A tween still running would go on moving the avatar after the new layout has placed it.
        platform::Tweens::Kill(&user->transform());
        if (_userParent && user->transform().parent() != _userParent)
            user->transform().SetParent(_userParent, /*worldPositionStays=*/false);
    }
    for (auto& bot : _bots)
        if (GameObject* b = bot.Get()) platform::Object::Destroy(b);
    _bots.clear();
    _leafRiders.clear();
    for (auto& made : _sinkMasks)
        if (GameObject* m = made.Get()) platform::Object::Destroy(m);
    _sinkMasks.clear();
    _sunkLeaves.clear();
}

void SwampQuestLeafPath::OnDestroy() { _leafRiders.clear(); }

// The step is also the index into milestonePoints. The result is null for step 0, for a step past
// the path, for an empty point and for a point without a view, so callers must check it.
SwampQuestMilestoneView* SwampQuestLeafPath::GetLeaf(int step) const {
    if (step < 1 || step > LeafCount || step >= static_cast<int>(milestonePoints.size())) return nullptr;
    platform::RectTransform* point = milestonePoints[step];
    return point ? point->gameObject().GetComponent<SwampQuestMilestoneView>() : nullptr;
}

// Bots stand on botStep and the player on userStep. The optional sinkSlots are formation slots
// whose bots are remembered for the next PickEliminated.
void SwampQuestLeafPath::Layout(int botStep, int botCount, int userStep, const std::set<int>* sinkSlots) {
    ClearBoard();
    const int lowest = std::min(botStep, userStep);
    for (int i = 1; i <= LeafCount && i < static_cast<int>(milestonePoints.size()); ++i) {
        platform::RectTransform* leaf = milestonePoints[i];
        if (!leaf) continue;
        // Leaves behind the hindmost group are already gone: with bots on 3 and the player on 4,
        // leaves 1 and 2 are scaled to zero and noted as sunk.
        if (i < lowest) {
            leaf->SetLocalScale(Vector3(0, 0, 0));
            _sunkLeaves.insert(i);
        } else {
            leaf->SetLocalScale(Vector3(1, 1, 1));
            if (auto* view = GetLeaf(i)) view->ResetPose();
        }
    }

    // Without a template, or with a negative count, only the player is placed.
    const int count = (botCount < 0 || !botTemplate) ? 0 : botCount;
    static const std::vector<int32_t> kNone;
    const std::vector<int32_t>& listed = _roster ? _roster->At(botStep) : kNone;
    // The roster's entries are used only when there is exactly one per bot; otherwise the slot
    // number itself selects the profile.
    const bool useRoster = _roster && static_cast<int>(listed.size()) == count;
    _plannedSink.clear();
    Transform* root = profileRoot ? profileRoot : &transform();
    _bots.reserve(static_cast<size_t>(count));
    const int profiles = static_cast<int>(_botData.size());
    for (int i = 0; i < count; ++i) {
        const int entry = useRoster ? listed[static_cast<size_t>(i)] : i;
        GameObject* bot = platform::Instantiate(botTemplate, root);
        if (!bot) {
            platform::Debug::LogError("SwampQuestLeafPath: the avatar template cannot be copied");
            break;
        }
        bot->SetActive(true);
        // Entries wrap around the profiles, negative ones too: with 10 profiles, entry 12 takes
        // profile 2 and entry -1 takes profile 9.
        if (showBot) showBot(*bot, _botData[static_cast<size_t>(((entry % profiles) + profiles) % profiles)]);
        bot->transform().SetPosition(PointPosition(botStep, i, count));
        RideLeaf(bot, botStep);
        _bots.emplace_back(bot);
        // The bot itself is kept, not its slot, so the plan survives a reordering of the list.
        if (sinkSlots && sinkSlots->contains(i)) _plannedSink.emplace_back(bot);
    }

    if (GameObject* user = _user.Get()) {
        if (_userParent && user->transform().parent() != _userParent)
            user->transform().SetParent(_userParent, /*worldPositionStays=*/false);
        user->SetActive(true);
        if (showUser) showUser(*user);
        // Index -1 stands for the player, who has no place in the rows.
        user->transform().SetPosition(PointPosition(userStep, -1, 0));
        RideLeaf(user, userStep);
    }
    // Sorting goes by height, so it has to wait until everyone is in position.
    SortProfiles();
    _userStep = userStep;
}

// Rows past the end of the list reuse its last gap; with two entries, row 5 takes the second. An
// empty list falls back to half the column gap.
float SwampQuestLeafPath::RowHalfGap(int row) const {
    if (formationRowHalfGaps.empty()) return formationColGap / 2.f;
    const int last = static_cast<int>(formationRowHalfGaps.size()) - 1;
    return formationRowHalfGaps[static_cast<size_t>(std::clamp(row, 0, last))];
}

// World position of one place at a step: a negative index is the player, others are formation
// slots out of count. Steps outside the path are clamped to its ends.
Vector3 SwampQuestLeafPath::PointPosition(int step, int index, int count) const {
    step = std::clamp(step, 0, LeafCount);
    if (step == 0) {
        if (index >= 0 && !startAreaBots.empty()) {
            // More bots than spots share them in turn: with 12 spots, slot 12 stands on spot 0
            // again.
            if (auto* spot = startAreaBots[static_cast<size_t>(index) % startAreaBots.size()]) return spot->position();
        } else if (index < 0 && startAreaUser) {
            return startAreaUser->position();
        }
    }
    const Transform* point = step < static_cast<int>(milestonePoints.size()) ? milestonePoints[step] : nullptr;
    if (!point) point = &transform();
    float x = point->localPosition().x + userLeafOffset.x;
    float y = point->localPosition().y + userLeafOffset.y;
    if (index >= 0) {
        // With 5 bots, slots 0 and 1 stand left and right in the first row, 2 and 3 in the second,
        // and slot 4 is alone in the third, three row gaps up and centred.
        const int row = index / 2;
        y += formationRowGap * static_cast<float>(row + 1);
        const bool even = index % 2 == 0;
        if (!(even && index + 1 >= count)) x += even ? -RowHalfGap(row) : RowHalfGap(row);
    }
    const Vector3 local(x, y, 0);
    // The sum is made in the parent's space, so a leaf scaled to zero does not distort the result.
    return point->parent() ? point->parent()->TransformPoint(local) : point->position();
}

// The applied offset starts at zero, so the avatar should stand at the leaf's resting position;
// the next LateUpdate adds the current bob in full.
void SwampQuestLeafPath::RideLeaf(GameObject* avatar, int step) {
    if (!avatar) return;
    _leafRiders[avatar] = Rider{Ref<GameObject>(avatar), step, Vector3(0, 0, 0)};
}

// The avatar stays where it is, including the bob already added.
void SwampQuestLeafPath::StopRiding(GameObject* avatar) { _leafRiders.erase(avatar); }

void SwampQuestLeafPath::LateUpdate() {
    if (_leafRiders.empty()) return;
    _riderBuffer.clear();
    // The loop below erases from the map, so it walks a copy of the keys; the buffer is a member
    // to reuse its memory.
    for (const auto& [key, rider] : _leafRiders) _riderBuffer.push_back(key);
    for (GameObject* key : _riderBuffer) {
        auto it = _leafRiders.find(key);
        if (it == _leafRiders.end()) continue;
        Rider& rider = it->second;
        // The key may belong to a destroyed object and serves only for lookup; the handle tells
        // whether the avatar still exists.
        GameObject* avatar = rider.avatar.Get();
        if (!avatar) {
            _leafRiders.erase(it);
            continue;
        }
        const SwampQuestMilestoneView* leaf = GetLeaf(rider.step);
        const Vector3 offset = leaf ? leaf->BobOffsetWorld() : Vector3(0, 0, 0);
        const Vector3 change = offset - rider.applied;
        // The applied offset is left alone here, so tiny changes add up until they pass the
        // threshold, a distance of 0.00001.
        if (change.x * change.x + change.y * change.y + change.z * change.z < kRideEpsilonSq) continue;
        Transform& t = avatar->transform();
        // Only the change since the last applied offset is added, which leaves room for other code
        // to move the avatar too.
        t.SetPosition(t.position() + change);
        rider.applied = offset;
    }
}

// Later siblings are drawn on top, so avatars go from highest to lowest and the lower ones cover
// those behind. An avatar in targets is sorted by the height it is heading for, and joins the sort
// even if it is not in the bot list.
void SwampQuestLeafPath::SortProfiles(const std::unordered_map<GameObject*, Vector3>* targets) {
    std::vector<GameObject*> set;
    set.reserve(_bots.size() + 1 + (targets ? targets->size() : 0));
    for (const auto& bot : _bots)
        if (GameObject* b = bot.Get()) set.push_back(b);
    GameObject* user = _user.Get();
    // A player who sits under another parent, such as a sink mask, is not reordered through this
    // check.
    const bool userIn = user && user->activeSelf() && user->transform().parent() == _userParent;
    if (userIn) set.push_back(user);
    if (targets)
        for (const auto& [avatar, where] : *targets)
            if (avatar && std::find(set.begin(), set.end(), avatar) == set.end()) set.push_back(avatar);
    auto height = [targets](GameObject* a) {
        if (targets) {
            auto it = targets->find(a);
            if (it != targets->end()) return it->second.y;
        }
        return a->transform().position().y;
    };
    // Stable, so bots at the same height, such as the two of a row, keep their list order.
    std::stable_sort(set.begin(), set.end(), [&](GameObject* a, GameObject* b) { return height(a) > height(b); });
    for (GameObject* a : set) a->transform().SetAsLastSibling();
    // The player is always drawn over the simulated players.
    if (userIn) user->transform().SetAsLastSibling();
}

// Steps past the path use the last leaf; a leaf without a view gives an empty list, which
// WaterPosition handles.
std::vector<platform::RectTransform*> SwampQuestLeafPath::GetWaterPoints(int step) const {
    if (step <= 0) return startAreaWaterPoints;
    const SwampQuestMilestoneView* leaf = GetLeaf(std::min(step, LeafCount));
    return leaf ? leaf->WaterPoints() : std::vector<platform::RectTransform*>{};
}

// A random permutation of the point indexes, to be handed to WaterPosition for the same step so
// that avatars spread over different points.
std::vector<int> SwampQuestLeafPath::ShuffledWaterOrder(int step) const {
    std::vector<int> order(GetWaterPoints(step).size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    Shuffle(order);
    return order;
}

// Prefers a water point of the step; without a usable one it works out a jump to the side of the
// leaf, or returns the avatar's own position when there is no leaf to measure from.
Vector3 SwampQuestLeafPath::WaterPosition(GameObject* avatar, int step, int index, const std::vector<int>& order) const {
    const std::vector<platform::RectTransform*> points = GetWaterPoints(step);
    const Vector3 own = avatar ? avatar->transform().position() : Vector3(0, 0, 0);
    if (!points.empty()) {
        const int n = static_cast<int>(points.size());
        // With 4 points, index 5 wraps to 1, and an order of 2, 0, 3, 1 then picks point 0. An
        // order of another length is ignored.
        const int at = ((index % n) + n) % n;
        const int pick = static_cast<int>(order.size()) == n ? order[static_cast<size_t>(at)] : at;
        if (pick >= 0 && pick < n && points[static_cast<size_t>(pick)]) return points[static_cast<size_t>(pick)]->position();
    }
    const int s = std::clamp(step, 0, LeafCount);
    const Transform* leaf = s < static_cast<int>(milestonePoints.size()) ? milestonePoints[s] : nullptr;
    if (!avatar || !leaf || !leaf->parent()) return own;
    const Transform* space = leaf->parent();
    Vector3 p = space->InverseTransformPoint(own);
    // Distance from the formation's centre line. Beyond 1 unit the avatar jumps outward on its own
    // side; nearer the centre the index decides, even to the left and odd to the right.
    const float d = p.x - leaf->localPosition().x - userLeafOffset.x;
    bool right;
    if (std::abs(d) > 1.f) right = d >= 0.f;
    else right = index % 2 != 0;
    p.x += right ? waterJumpOffset.x : -waterJumpOffset.x;
    p.y += waterJumpOffset.y;
    return space->TransformPoint(p);
}

// Random slots, taken from the front rows first and from the rest only when those run out. With 2
// front rows, 10 bots and a count of 6, slots 0 to 3 all go, plus two of 4 to 9. The count is
// capped at the number of bots.
std::vector<int> SwampQuestLeafPath::PickSinkSlots(int botCount, int count) const {
    std::vector<int> front, back;
    const int frontSlots = 2 * sinkFromFrontRows;
    for (int i = 0; i < botCount; ++i) (i < frontSlots ? front : back).push_back(i);
    Shuffle(front);
    Shuffle(back);
    front.insert(front.end(), back.begin(), back.end());
    front.resize(static_cast<size_t>(std::clamp(count, 0, std::max(botCount, 0))));
    return front;
}

// Empty without a roster or past step 7, where JumpSinkCount also changes its rule.
std::set<int32_t> SwampQuestLeafPath::JumpSinkSlots(int toStep) const {
    if (toStep <= 7 && _roster) return _roster->JumpSinkSlots(toStep);
    return {};
}

// The player takes one of the sinking places: a count of 5 leaves 4 for bots, or fewer when there
// are not that many.
int SwampQuestLeafPath::LoseSinkCount(int botCount) const {
    return std::clamp(jumpSinkCount - (_user ? 1 : 0), 0, std::max(botCount, 0));
}

// Past step 7, or when the player stays behind, everyone above keepCount sinks: 12 bots with 9 to
// keep gives 3, and with 15 to keep gives 0. Otherwise the fixed count applies, capped by the bots
// present.
int SwampQuestLeafPath::JumpSinkCount(int botCount, int toStep, int keepCount, bool userJumps) const {
    if (toStep > 7 || !userJumps) return std::clamp(botCount - keepCount, 0, std::max(botCount, 0));
    return std::min(botCount, jumpSinkCount);
}

std::vector<GameObject*> SwampQuestLeafPath::PickEliminated(int count) {
    count = std::clamp(count, 0, static_cast<int>(_bots.size()));
    std::vector<GameObject*> out;
    auto inBots = [this](GameObject* a) {
        return a && std::any_of(_bots.begin(), _bots.end(), [a](const Ref<GameObject>& b) { return b.Get() == a; });
    };
    // The slots planned by Layout count only if their number matches and each bot is still on the
    // board; otherwise new ones are drawn at random.
    bool planned = static_cast<int>(_plannedSink.size()) == count;
    for (const auto& p : _plannedSink) planned = planned && inBots(p.Get());
    if (planned) {
        for (const auto& p : _plannedSink) out.push_back(p.Get());
    } else {
        for (int slot : PickSinkSlots(static_cast<int>(_bots.size()), count))
            out.push_back(_bots[static_cast<size_t>(slot)].Get());
    }
    // A plan serves one pick, whether it was used or not.
    _plannedSink.clear();
    // The chosen bots move to the end and the others close up in their old order: A, B, C, D with
    // B chosen becomes A, C, D, B. The survivors thus hold slots 0 upward, and the chosen stay
    // listed, so ClearBoard still destroys them.
    if (count > 0) {
        std::vector<Ref<GameObject>> order;
        order.reserve(_bots.size());
        for (const auto& b : _bots)
            if (std::find(out.begin(), out.end(), b.Get()) == out.end()) order.push_back(b);
        for (GameObject* e : out) order.emplace_back(e);
        _bots = std::move(order);
    }
    return out;
}
