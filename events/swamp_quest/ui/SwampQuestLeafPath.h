#pragma once
// The Swamp Quest board: a start area and eight leaves, one per milestone. Lays out the simulated
// players in rows of two behind the player's spot, keeps the player drawn over them, lets every
// avatar ride its leaf's bobbing, and decides who sinks at a jump or a loss and where in the water
// each sinker lands. Sits on the main screen's object; main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "events/swamp_quest/SwampQuestBots.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"

namespace platform {
class GameObject;
class RectTransform;
class Transform;
}  // namespace platform

class SwampQuestMilestoneView;

class SwampQuestLeafPath : public platform::Behaviour {
  public:
    static constexpr int LeafCount = 8;

    // Scene references and tuning.
    std::vector<platform::RectTransform*> milestonePoints = std::vector<platform::RectTransform*>(LeafCount + 1);
    platform::RectTransform* startAreaUser = nullptr;
    std::vector<platform::RectTransform*> startAreaBots;
    std::vector<platform::RectTransform*> startAreaWaterPoints;
    platform::Vector2 userLeafOffset{-3.f, -21.f};
    float formationColGap = 90.f;
    float formationRowGap = 35.f;
    std::vector<float> formationRowHalfGaps{45.f};
    platform::Vector2 waterJumpOffset{200.f, -60.f};
    int jumpSinkCount = 3;
    int sinkFromFrontRows = 3;
    // Copied once per simulated player; shown through showBot with its profile.
    platform::GameObject* botTemplate = nullptr;
    platform::Transform* profileRoot = nullptr;
    // The player's avatar (its parent at the time it is set is its own parent).
    void SetUserAvatar(platform::GameObject* user);
    // How an avatar shows a profile; the player's avatar is shown by showUser.
    std::function<void(platform::GameObject&, const SwampQuestBotProfile&)> showBot;
    std::function<void(platform::GameObject&)> showUser;

    // Roster and layout.
    void BuildRoster(int32_t seed, SwampQuestBotRoster::CountAt botsAtStep);
    void Layout(int botStep, int botCount, int userStep, const std::set<int>* sinkSlots = nullptr);
    platform::Vector3 PointPosition(int step, int index, int count) const;
    float RowHalfGap(int row) const;
    void RideLeaf(platform::GameObject* avatar, int step);
    void StopRiding(platform::GameObject* avatar);
    // Targets: avatars on their way to a world position (their target height counts).
    void SortProfiles(const std::unordered_map<platform::GameObject*, platform::Vector3>* targets = nullptr);
    SwampQuestMilestoneView* GetLeaf(int step) const;

    // Water.
    std::vector<platform::RectTransform*> GetWaterPoints(int step) const;
    platform::Vector3 WaterPosition(platform::GameObject* avatar, int step, int index,
                                    const std::vector<int>& order) const;
    std::vector<int> ShuffledWaterOrder(int step) const;

    // Who sinks.
    std::vector<int> PickSinkSlots(int botCount, int count) const;
    std::set<int32_t> JumpSinkSlots(int toStep) const;
    int JumpSinkCount(int botCount, int toStep, int keepCount, bool userJumps) const;
    int LoseSinkCount(int botCount) const;
    std::vector<platform::GameObject*> PickEliminated(int count);

    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (size_t n = list.size(); n > 1;) {
            const size_t k = static_cast<size_t>(platform::Random::Range(0, static_cast<int32_t>(n)));
            --n;
            std::swap(list[k], list[n]);
        }
    }

    // Objects made for sinking; the next layout destroys those still alive.
    void AddSinkObject(platform::GameObject* made);
    void RemoveSinkObject(platform::GameObject* made);

    // Slot i holds entry i after a layout; a sunk bot reads as gone.
    const std::vector<platform::Ref<platform::GameObject>>& Bots() const { return _bots; }
    platform::GameObject* UserAvatar() const;
    platform::Transform* UserParent() const { return _userParent; }
    int UserStep() const { return _userStep; }
    const std::set<int>& SunkLeaves() const { return _sunkLeaves; }
    void MarkSunk(int step) { _sunkLeaves.insert(step); }
    const std::vector<SwampQuestBotProfile>& BotData() const { return _botData; }
    const SwampQuestBotRoster* Roster() const { return _roster.get(); }
    size_t RiderCount() const { return _leafRiders.size(); }

    // Moves every riding avatar with its leaf's offset (after the frame's updates).
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    struct Rider {
        platform::Ref<platform::GameObject> avatar;
        int step = 0;
        platform::Vector3 applied{0, 0, 0};
    };
    void ClearBoard();

    std::unique_ptr<SwampQuestBotRoster> _roster;
    std::vector<SwampQuestBotProfile> _botData{SwampQuestBotProfile{}};
    std::vector<platform::Ref<platform::GameObject>> _bots;
    std::vector<platform::Ref<platform::GameObject>> _plannedSink;
    platform::Ref<platform::GameObject> _user;
    platform::Transform* _userParent = nullptr;
    int _userStep = 0;
    std::unordered_map<platform::GameObject*, Rider> _leafRiders;
    std::vector<platform::GameObject*> _riderBuffer;
    std::set<int> _sunkLeaves;
    std::vector<platform::Ref<platform::GameObject>> _sinkMasks;
};
