#pragma once
// The building blocks of the Swamp Quest main screen's presentations: an avatar's jump to a target,
// an avatar's jump into the water and sinking behind a mask, and the pop of a counter whose number
// runs with count ticks and one closing ting; plus the jump's sound and vibration. Every builder
// hands back a tween on real time that a routine may wait for. A tween that has started runs to
// its end even when the routine that made it stops: its end still destroys a sunk simulated player
// and the objects made for the sinking. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "events/swamp_quest/ui/SwampQuestWidgets.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"
#include "ui_kit/audio/EnumAudio.h"

namespace platform {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace platform

class SwampQuestLeafPath;
class SwampQuestMilestoneView;

class SwampQuestMainScreenTweens {
  public:
    enum class SinkFxMode { Splash = 0, Skeleton = 1 };
    // Which counter a pop is for: the players counter ticks, the level counter only tings.
    enum class Counter { Other, Level, Players };

    float jumpPower = 80.f;
    float jumpDuration = 0.5f;
    float jumpPrepareDuration = 0.1f;
    float jumpPrepareScaleY = 0.85f;
    float jumpRiseScaleX = 0.88f;
    float jumpLandScaleY = 0.8f;
    float jumpTilt = 12.f;
    float sinkWaterLine = 0.5f;
    float sinkDuration = 0.5f;
    SinkFxMode sinkFxMode = SinkFxMode::Splash;
    float textPopScale = 1.3f;
    float textScaleUpDuration = 0.2f;
    float textDelayBeforeChange = 0.1f;
    float textChangeDuration = 0.2f;
    float playerChangeDuration = 0.8f;
    float tingDelay = 0.f;
    float textDelayAfterChange = 0.4f;
    float textScaleDownDuration = 0.2f;

    // Optional scene references.
    platform::GameObject* sinkMaskTemplate = nullptr;
    platform::Transform* sinkLayer = nullptr;
    platform::GameObject* splashTemplate = nullptr;
    platform::GameObject* sinkSkeletonTemplate = nullptr;
    platform::ParticleSystem* collectFx = nullptr;
    platform::Transform* profileRoot = nullptr;
    std::string sinkSkeletonSkin = "default";
    std::string sinkSkeletonAnimation = "Sink";
    platform::Vector2 sinkSkeletonOffset{0, 0};

    // The board whose riders, player's parent and sink objects the tweens use (may be null).
    explicit SwampQuestMainScreenTweens(SwampQuestLeafPath* path = nullptr);
    ~SwampQuestMainScreenTweens();
    SwampQuestMainScreenTweens(const SwampQuestMainScreenTweens&) = delete;
    SwampQuestMainScreenTweens& operator=(const SwampQuestMainScreenTweens&) = delete;
    // The scale an avatar returns to; its scale when first asked, unless the screen tells.
    std::function<platform::Vector3(platform::GameObject&)> baseScaleOf;

    platform::Sequence JumpTween(platform::GameObject* avatar, platform::Vector3 target, bool land,
                                 SwampQuestMilestoneView* landOn = nullptr, int rideStep = -1);
    platform::Sequence SinkTween(platform::GameObject* avatar, platform::Vector3 waterPoint, bool destroyWhenDone);
    platform::GameObject* AttachSinkMask(platform::GameObject* avatar, platform::Vector3 waterPoint);
    void PlaySplash(platform::Vector3 position);
    // A skeletal splash at the water point, drawn just behind `behind`; it lives for its animation.
    void PlaySinkSkeleton(platform::Vector3 waterPoint, platform::Transform* behind);
    void PlayCollectFx(platform::Transform* text);
    // Base scale of a text: the one it had when first popped.
    platform::Sequence PopText(platform::Transform* text, Counter counter, int from, int to,
                               std::function<void(int)> setter, float changeDuration);

    void PlayJumpFeedback();
    static void PlaySfx(EnumAudio audio);
    static void Vibrate(int amplitude, int64_t milliseconds);

    SwampQuestCountSound& PlayersSound() { return *_playersSound; }
    SwampQuestCountSound& LevelSound() { return *_levelSound; }

  private:
    platform::Vector3 BaseScale(platform::GameObject& avatar) const;

    platform::Ref<SwampQuestLeafPath> _path;
    // Cleared when these tweens go: a sinking still running then skips its mask and splash.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    // Shared with the running pops, which may end after these tweens' owner has gone.
    std::shared_ptr<SwampQuestCountSound> _playersSound = std::make_shared<SwampQuestCountSound>();
    std::shared_ptr<SwampQuestCountSound> _levelSound = std::make_shared<SwampQuestCountSound>();
    std::unordered_map<const platform::Transform*, platform::Vector3> _textBase;
};
