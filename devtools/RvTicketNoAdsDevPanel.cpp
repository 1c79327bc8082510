/*
 * Builds a page of developer buttons over the player's tickets and ad-free entitlements, with a
 * status card that reads them back. The constructor hands the kit two callbacks: one creates the
 * controls, the other rewrites the card from BuildStatusText(), which asks GameData and the no-ads
 * services afresh instead of keeping copies. A button action first checks through Ready() that a
 * player record exists, changes the state through its owner, and ends in Answer(), which refreshes
 * the card and reports the result.
 */
#include "devtools/RvTicketNoAdsDevPanel.h"

#include <cstdio>
#include <exception>

#include "ads/NoAdsTime.h"
#include "ads/RuzIRE.h"
#include "framework/events/IapLogicId.h"
#include "framework/time/TrustTimeProvider.h"
#include "platform/engine/Debug.h"
#include "platform/text/Format.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "shop/vip/NoAdsVipPass.h"
#include "shop/vip/NoAdsVipPassConfigSO.h"

namespace {

// Turns a failed read into one red line, so the rest of the card can still be shown. The error
// text is escaped because it lands between colour tags.
std::string ReadFailed(const std::exception& error) {
    return "<color=#F87171>Read failed: " + DevPanelKit::Escape(error.what()) + "</color>\n";
}

}  // namespace

// Splits the seconds by integer division, taking each unit's remainder within the next larger one.
// 90061 gives 1 day, 25 % 24 = 1 hour, 1501 % 60 = 1 minute and 1 second: "1.01:01:01". Days are
// not capped and show as 0 below one day.
std::string RvTicketNoAdsDevPanel::FormatDuration(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    // Even the largest int64_t gives only 15 digits of days plus nine characters for the rest,
    // well within the buffer.
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%lld.%02lld:%02lld:%02lld", static_cast<long long>(seconds / 86400),
                  static_cast<long long>(seconds / 3600 % 24), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60));
    return buffer;
}

std::string RvTicketNoAdsDevPanel::BuildStatusText() {
    GameData* data = GameData::Instance();
    // Later sections dereference data without asking again, so a missing record has to end the
    // whole text here.
    if (!data) return "<color=#F87171>GameData not ready</color>";
    std::string text = "<b><color=#4FE0CC>RV TICKET</color></b>\n";
    text += "Owned: " + std::to_string(data->RvTicketCount()) + "\n";
    text += "\n";
    text += "<b><color=#F1A43C>TIMED NO-ADS</color></b>\n";
    {
        // Declared outside the try so that lines finished before an exception survive. If
        // RemainingSeconds() throws, the card keeps "Active" and adds the failure line below it,
        // and the following sections are still built.
        std::string section;
        try {
            section += "Active: " + DevPanelKit::YesNo(NoAdsTime::IsActive()) + "\n";
            section += "Remaining: " + FormatDuration(NoAdsTime::RemainingSeconds()) + "\n";
            const TrustTimeProvider* provider = TrustTimeProvider::Instance();
            // A missing provider reads as not trusted instead of failing the section.
            section += "Trusted time: " + DevPanelKit::YesNo(provider && provider->IsTrusted()) + "\n";
        } catch (const std::exception& error) {
            section += ReadFailed(error);
        }
        text += section;
    }
    text += "\n";
    text += "<b><color=#4D92F1>PERMANENT NO-ADS (IAP)</color></b>\n";
    text += "Removed ads: " + DevPanelKit::YesNo(data->IsRemoveAds()) + "\n";
    text += "Inter/Banner blocked: " + DevPanelKit::YesNo(RuzIRE::IsAdsBlocked()) + "\n";
    text += "\n";
    text += "<b><color=#C084FC>NO ADS VIP PASS</color></b>\n";
    {
        std::string section;
        try {
            std::string pack = "-";
            const int32_t active = NoAdsVipPass::ActivePack();
            const NoAdsVipPassConfigSO* config = NoAdsVipPass::Config();
            // The sign is tested before the cast, since a negative index would become a huge
            // size_t. Without a valid pack or a config the name stays "-"; a pack of 7 days reads
            // "7D".
            if (active >= 0 && config && static_cast<size_t>(active) < config->packs.size())
                pack = std::to_string(config->packs[active].days) + "D";
            section += "Pack: " + pack + "  Gifts left: " + std::to_string(data->VipPassGiftsRemaining()) + "\n";
            section += "Remaining: " + FormatDuration(NoAdsVipPass::RemainingSeconds()) +
                       "  Claim today: " + DevPanelKit::YesNo(NoAdsVipPass::CanClaimToday()) + "\n";
        } catch (const std::exception& error) {
            section += ReadFailed(error);
        }
        text += section;
    }
    return text;
}

// ---------------------------------------------------------------- actions

bool RvTicketNoAdsDevPanel::Ready() {
    // Every action returns at once when this is false, which is what lets them dereference
    // GameData::Instance() without a check of their own.
    if (GameData::Instance()) return true;
    kit_.SetFeedback("GameData not ready", true);
    return false;
}

void RvTicketNoAdsDevPanel::Answer(const std::string& message, bool warning) {
    // Runs after the action has changed the state, so the card shows the new values next to the
    // message.
    RefreshStatus();
    kit_.SetFeedback(message, warning);
}

void RvTicketNoAdsDevPanel::GrantRvTicket(int32_t amount) {
    if (!Ready()) return;
    GameData::Instance()->AddRvTicket(amount, Reason, Placement);
    Answer("+" + std::to_string(amount) + " RV ticket");
}

void RvTicketNoAdsDevPanel::ClearRvTicket() {
    if (!Ready()) return;
    GameData::Instance()->DebugClearRvTicket();
    Answer("RV tickets cleared");
}

void RvTicketNoAdsDevPanel::GrantNoAdsTime(int32_t minutes) {
    if (!Ready()) return;
    NoAdsTime::Grant(minutes, Reason, Placement);
    Answer("+" + std::to_string(minutes) + " min timed No-Ads");
}

void RvTicketNoAdsDevPanel::ClearNoAdsTime() {
    if (!Ready()) return;
    GameData::Instance()->DebugClearNoAdTime();
    Answer("Timed No-Ads cleared");
}

void RvTicketNoAdsDevPanel::RemoveAdsForever() {
    if (!Ready()) return;
    GameData::Instance()->RemoveAds();
    Answer("Permanent No-Ads (IAP) granted");
}

void RvTicketNoAdsDevPanel::GrantVipPass7D() {
    if (!Ready()) return;
    NoAdsTime::Grant(VipPass7DMinutes, Reason, Placement);
    GameData& data = *GameData::Instance();
    data.AddCoin(VipPass7DCoins, Reason, Placement);
    data.AddRvTicket(VipPass7DTickets, Reason, Placement);
    // The pass is recorded last, after the timed no-ads (10080 minutes, 7 x 1440), coins and
    // tickets. Nothing is rolled back when this returns false, so pressing the button again adds
    // those three once more.
    if (!NoAdsVipPass::RecordPurchase(IapLogicId::NoAdsVipPass7D)) {
        platform::Debug::LogWarning("[RvTicketNoAdsDevPanel] No VIP pass pack for NoAdsVipPass7D; the pass was not recorded");
        Answer("Vip Pass 7D: no-ads, coins and tickets granted; no pack configured, pass not recorded", true);
        return;
    }
    Answer("Vip Pass 7D granted");
}

void RvTicketNoAdsDevPanel::SkipVipPassDay() {
    if (!Ready()) return;
    GameData::Instance()->DebugShiftVipPass(86400);
    Answer("Vip Pass: -1 day (back to Home to claim)");
}

void RvTicketNoAdsDevPanel::ClearVipPass() {
    if (!Ready()) return;
    GameData::Instance()->DebugClearVipPass();
    Answer("Vip Pass cleared");
}

// ---------------------------------------------------------------- the page

RvTicketNoAdsDevPanel::RvTicketNoAdsDevPanel() : kit_(*this, DevPanelKind::RvTicketNoAds, Title) {
    // Both callbacks capture this, which holds because the kit is a member of the panel and does
    // not outlive it.
    kit_.SetBuilder([this] { Build(); });
    kit_.SetRefresher([this] {
        // The label exists only once Build() has run; a refresh before that does nothing.
        if (platform::Text* status = _statusText.Get()) status->SetText(BuildStatusText());
    });
}

void RvTicketNoAdsDevPanel::Awake() {
    kit_.BuildUI();
}

void RvTicketNoAdsDevPanel::OnEnable() {
    kit_.OnShow();
}

void RvTicketNoAdsDevPanel::OnDisable() {
    kit_.OnHide();
}

void RvTicketNoAdsDevPanel::Build() {
    const DevPanelPalette& colours = kit_.palette();
    kit_.CreateCardBackground({0, 560}, {880, 580});
    _statusText = kit_.CreateText("StatusCard", "", {0, 560}, {840, 540}, 30);
    // Three small buttons centred at -290, 0 and 290 leave gaps of 20 (290 - 270); two wide ones
    // at -220 and 220 leave 20 as well (440 - 420). Rows are 120 apart, so buttons 90 high keep 30
    // between them. A new button has to fit this grid.
    const platform::Vector2 small{270, 90};
    const platform::Vector2 wide{420, 90};
    const platform::Color primary = *colours.primaryButton;
    const platform::Color neutral = *colours.neutralButton;
    const platform::Color danger = *colours.dangerButton;
    kit_.CreateButton("BtnRvTicket1", "RV ticket +1", {-290, 160}, small, [this] { GrantRvTicket(1); }, primary);
    kit_.CreateButton("BtnRvTicket5", "RV ticket +5", {0, 160}, small, [this] { GrantRvTicket(5); }, primary);
    kit_.CreateButton("BtnRvTicketClear", "Clear tickets", {290, 160}, small, [this] { ClearRvTicket(); }, danger);
    kit_.CreateButton("BtnNoAds1", "No-Ads +1 min", {-290, 40}, small, [this] { GrantNoAdsTime(1); }, primary);
    kit_.CreateButton("BtnNoAds30", "No-Ads +30 min", {0, 40}, small, [this] { GrantNoAdsTime(30); }, primary);
    kit_.CreateButton("BtnNoAdsClear", "Clear No-Ads", {290, 40}, small, [this] { ClearNoAdsTime(); }, danger);
    // GrantNoAdsTime() counts in minutes, so a day is 24 x 60 = 1440.
    kit_.CreateButton("BtnNoAds1Day", "No-Ads +1 day", {-220, -80}, wide, [this] { GrantNoAdsTime(1440); }, neutral);
    kit_.CreateButton("BtnRemoveAds", "Remove Ads (IAP)", {220, -80}, wide, [this] { RemoveAdsForever(); }, neutral);
    kit_.CreateButton("BtnVipPass7D", "Vip Pass 7D", {-290, -200}, small, [this] { GrantVipPass7D(); }, primary);
    kit_.CreateButton("BtnVipPassDay", "Vip +1 day", {0, -200}, small, [this] { SkipVipPassDay(); }, neutral);
    kit_.CreateButton("BtnVipPassClear", "Clear Vip", {290, -200}, small, [this] { ClearVipPass(); }, danger);
    platform::Text* feedback = kit_.CreateText("Feedback", "", {0, -320}, {840, 80}, 30);
    feedback->SetAlignment(platform::TextAlignment::Top);
    // Long answers, such as the warning about an unrecorded pass, may run past the 80 units of
    // height instead of being cut.
    feedback->SetOverflowMode(platform::TextOverflowMode::Overflow);
    _feedbackText = feedback;
    // Gives the kit the label for its feedback, which Ready() and Answer() reach through
    // SetFeedback().
    kit_.SetFeedbackLabel(feedback);
}
