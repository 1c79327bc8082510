#pragma once
// Developer panel of the player's ad-free entitlements: the rewarded-ad tickets, the timed
// no-ads period, the permanent no-ads purchase and the no-ads VIP pass. Every button goes
// through the service that owns the state, so saves, change events and analytics follow as for
// any other grant ("devtool" as reason and placement). A code-built page of the overlay (the
// panel kit's form): a title, the status card, four rows of buttons and the answer line.
#include <cstdint>
#include <string>

#include "devtools/kit/DevPanelKit.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

class RvTicketNoAdsDevPanel : public platform::Behaviour {
  public:
    static constexpr const char* Title = "RV Ticket & No-Ads";
    static constexpr const char* Reason = "devtool";
    static constexpr const char* Placement = "devtool";
    static constexpr int32_t VipPass7DMinutes = 10080;
    static constexpr int32_t VipPass7DCoins = 100;
    static constexpr int32_t VipPass7DTickets = 3;

    RvTicketNoAdsDevPanel();

    // "{d}.hh:mm:ss" of a number of seconds (negative reads as 0).
    static std::string FormatDuration(int64_t seconds);
    static std::string BuildStatusText();

    // The actions; each answers on the feedback line ("GameData not ready" in the warning colour
    // without a player record, changing nothing) and refreshes the status.
    void GrantRvTicket(int32_t amount);
    void ClearRvTicket();
    void GrantNoAdsTime(int32_t minutes);
    void ClearNoAdsTime();
    void RemoveAdsForever();
    // Seven days of timed no-ads, 100 coins and 3 tickets, then the pass itself; a missing pack
    // of that purchase is answered as a warning, the other grants stay.
    void GrantVipPass7D();
    void SkipVipPassDay();
    void ClearVipPass();

    void BuildUI() { kit_.BuildUI(); }
    void RefreshStatus() { kit_.RefreshStatus(); }
    DevPanelKit& kit() { return kit_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Build();
    bool Ready();
    void Answer(const std::string& message, bool warning = false);

    platform::Ref<platform::Text> _statusText;
    platform::Ref<platform::Text> _feedbackText;
    DevPanelKit kit_;
};
