#pragma once
// The normal card rush (remote switch "card_rush_event"): during the current card season, a
// session on each Saturday of the season's weeks 1 to 6 and on each Saturday and Wednesday from
// week 7 on (CardRushSchedule), one session per such day. Switched off while the birthday card
// rush overrides it (the whole birthday box period).
//
// Its days are device-local days of the trusted clock (CardRushService::NormalNow); the saved
// window is kept as UTC ticks of those device-local bounds.
#include <string>

#include "events/cards/card_rush/CardRushManagerBase.h"
#include "events/cards/card_rush/CardRushPayload.h"

class CardRushManager : public CardRushManagerBase<CardRushManager, CardRushPayload> {
  public:
    static constexpr const char* RemoteKey = "card_rush_event";
    static constexpr const char* Tag = "[CardRush] ";

    std::string RemoteConfigKey() const override { return RemoteKey; }

    bool IsCardRushAvailable() const { return IsAvailable(); }
    // The just-started flag, a valid clock and an open session.
    bool IsJustStartedSession() const;
    // The timer's keep test: switched on, a configuration, no birthday override, an open session,
    // and the weekly schedule still names the saved window.
    bool ShouldKeepSessionActive();
    // The birthday manager's override rule; false without a birthday manager.
    bool IsBirthdayOverrideActive() const;

    std::string BuildStateSummary() const;
    std::string BuildPayloadSummary() const;

  protected:
    bool ResolveState(CardRushState& state) override;
    bool ShouldKeepSession() override { return ShouldKeepSessionActive(); }
    platform::DateTime SessionNow() const override { return CardRushService::NormalNow(); }
    void StoreWeek(CardRushPayload& payload, int32_t week) override { payload.weekNumber = week; }
    const char* LogTag() const override { return Tag; }
};
