#pragma once
// What the tracker, the hooks, the home button and the home-flow steps ask of the umbrella
// service, its clock and its content, gathered behind one seam so a test can answer for the
// service with a record and a configuration of its own. The default answers are the service's.
// Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/time/DateTime.h"
#include "ui_kit/rewards/Reward.h"

class UmbrellaConfigSO;
struct MissionProgressData;
struct UmbrellaPayload;

class UmbrellaServiceOps {
  public:
    virtual ~UmbrellaServiceOps() = default;

    static UmbrellaServiceOps& Current();
    // nullptr puts the service back.
    static void Install(UmbrellaServiceOps* ops);

    virtual bool IsEnable();
    virtual bool IsActive();
    // UmbrellaTimeProvider::IsTimeInvalid: the device clock is turned back.
    virtual bool IsTimeInvalid();
    virtual bool IsBlockedByTimeCheat();
    virtual bool CanOpen();
    // The event's clock (UmbrellaTimeProvider::Now).
    virtual platform::DateTime Now();
    virtual UmbrellaConfigSO* Config();
    virtual std::shared_ptr<UmbrellaPayload> GetPayLoad();
    // The mission's entry in the record, made when missing.
    virtual MissionProgressData& GetProgress(UmbrellaPayload& payload, int32_t missionId);
    virtual void SavePayload();
    virtual bool CheckAnyMissionClaimableInCurrentStage();
    virtual bool CheckAnyStageRewardClaimable();
    virtual bool IsAllStageCompleted();
    virtual std::unique_ptr<std::vector<Reward>> ClaimAllAvailableRewards();
    virtual void MarkSessionEnded();

  private:
    static inline UmbrellaServiceOps* installed_ = nullptr;
};
