#pragma once
// The countdown of one event id on a home icon, an event popup or a button. By default it counts to
// the end of the event's joined cycle window; with usePayloadTime it first tries the end times kept
// in the offer events' payloads (CountdownSources). The time left is read at a refresh (enable,
// focus regain, ForceRefreshImmediate, or a CycleWindowUpdatedEvent of its id) and then counted
// down on the real-time clock, so a moved device clock shows only at the next refresh. At zero, or
// at once when the event is over by reward, it shows the finished text ("LAST_CHANCE" for the
// starter pack and the piggy bank, else "TOKEN_TIMER_FINISHED") and raises onFinishedTime.
#include <string>

#include "events/CountdownClock.h"
#include "events/CountdownSources.h"
#include "events/EventBusMessages.h"
#include "events/UserEventCycleSnapshot.h"
#include "platform/bus/Bus.h"

class TimerEvent : public CountdownClock, public platform::IListener<CycleWindowUpdatedEvent> {
  public:
    static constexpr const char* LastChanceTerm = "LAST_CHANCE";

    std::string eventId = "token_collection";
    // Below one hour, still show an hours field "00".
    bool keepHoursUnderOneHour = false;
    bool usePayloadTime = false;
    PayloadTimerType payloadType = PayloadTimerType::None;

    // Re-reads the source and redraws. Without a joined snapshot and without usePayloadTime the
    // text is left as it is.
    void ForceRefreshImmediate();

    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void React(const CycleWindowUpdatedEvent& message) override;

  protected:
    std::string FinishedText() const override;
    std::string TimeText(int32_t seconds) const override;

  private:
    // Remaining time of the snapshot path (the token collection's pre-start access counts to the
    // window's start).
    double SnapshotRemainSeconds(const UserEventCycleSnapshot& snapshot) const;
    void RunFinishSteps();
    void TrySendTokenGraceNotice();

    bool tokenGraceDisplayFinishedNotified = false;
};
