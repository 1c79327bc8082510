#pragma once
// The birthday card rush (remote switch "card_rush_bd_event"): single UTC days from the remote
// lifecycle "card_rush_bd_lifecycle" (by default June 18, 20 and 22), only inside the birthday box
// period ("birthday_box_lifecycle", by default June 16 to 23). For the whole box period, with
// both variants switched on and the card collection running, it overrides the normal card rush:
// on the box's other days no card rush runs at all.
#include <string>

#include "events/cards/card_rush/CardRushManagerBase.h"
#include "events/cards/card_rush/CardRushPayload.h"

class CardRushBirthdayManager : public CardRushManagerBase<CardRushBirthdayManager, CardRushBirthdayPayload> {
  public:
    static constexpr const char* RemoteKey = "card_rush_bd_event";
    static constexpr const char* Tag = "[CardRushBirthday] ";

    std::string RemoteConfigKey() const override { return RemoteKey; }

    bool IsBirthdayAvailable() const { return IsAvailable(); }
    // The just-started flag, a valid clock, an open session and the override rule.
    bool IsJustStartedSession() const;
    // The timer's keep test: the override rule, an open session, and a birthday day at now that
    // is the saved window.
    bool ShouldKeepBirthdaySessionActive();
    // The normal manager exists and is on, this one is on, the card collection runs, and now lies
    // inside the birthday box.
    bool ShouldOverrideNormalCardRush() const;
    bool IsBirthdayOverrideActive() const { return ShouldOverrideNormalCardRush(); }
    bool ShouldSuppressNormalCardRush() const { return ShouldOverrideNormalCardRush(); }
    bool IsInsideBirthdayBox() const;

    std::string BuildStateSummary() const;
    std::string BuildPayloadSummary() const;

  protected:
    bool ResolveState(CardRushState& state) override;
    bool ShouldKeepSession() override { return ShouldKeepBirthdaySessionActive(); }
    platform::DateTime SessionNow() const override { return CardRushService::BirthdayNow(); }
    void StoreWeek(CardRushBirthdayPayload&, int32_t) override {}
    const char* LogTag() const override { return Tag; }
};
