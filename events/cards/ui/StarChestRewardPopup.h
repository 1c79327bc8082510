#pragma once
// The popup that shows what a bought star chest held: the title and the continue button grow in,
// then the reward cells appear at the chest type's slots, highest reward type first, each one
// floating. The rewards were granted before it shows; it only presents them. Cached and reused:
// each Init rebuilds the cells it shows.
#include <functional>
#include <vector>

#include "events/cards/CardStarChestData.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace platform
class CardCollectionAlbum;
class CardConfigSO;
class KitButton;
class RewardItem;

struct ListPosRewardItemFlyByType {
    StarChestType type = StarChestType::Bronze;
    std::vector<platform::Ref<platform::Transform>> listPos;
};

class StarChestRewardPopup : public FrameBase {
  public:
    static constexpr const char* TemplateName = "StarChestRewardPopup";
    static constexpr int CellCount = 6;
    // Registers the template (idempotent): title, claim text, continue button, CellCount reward
    // cells and one row of slot positions per chest type (as many slots as that chest's cells).
    static void RegisterTemplate();

    platform::Ref<CardConfigSO> cardConfig;
    platform::Ref<platform::GameObject> title;
    platform::Ref<platform::ParticleSystem> fxStart;
    platform::Ref<KitButton> btnContinue1;
    platform::Ref<platform::GameObject> txtClaim;
    float timeScaleBtn = 0.5f;
    std::vector<ListPosRewardItemFlyByType> dataPos;
    std::vector<platform::Ref<RewardItem>> rewardItems;

    void Awake() override;
    void OnDestroy() override;
    void OnShow(std::function<void()> onCompleted, bool instant) override;

    void Init(StarChestType typeChest, std::function<void()> actionHide);
    void SetPosReward(StarChestType type);
    void SetRewardOpen();
    void OnClose();

    StarChestType TypeChest() const { return typeChest_; }
    const std::vector<RewardItem*>& Shown() const { return rewardItemShows; }
    bool IsOpenDone() const { return openDone_; }

  private:
    CardConfigSO* Config() const;

    std::vector<platform::Ref<platform::Transform>> listPosRewardItem;
    std::vector<RewardItem*> rewardItemShows;
    std::function<void()> _actionHide;
    StarChestType typeChest_ = StarChestType::Bronze;
    bool openDone_ = false;
    bool closing_ = false;
    platform::Tween titleTween_;
    platform::Tween claimTween_;
    platform::RoutineHandle open_;
    KitClickHook hookContinue_;
};
