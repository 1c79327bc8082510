/*
 * Draws a developer page for the Nightmare event and carries out its buttons. The constructor
 * hands the kit three callbacks: Build lays out the widgets, Refresh rewrites the status and
 * progress texts, and SyncInputs copies the stored switches back into the widgets. Button handlers
 * check their preconditions, change the debug switches, the saved payload or the account run, then
 * report through SetFeedback. The page keeps little state of its own: what it shows is read afresh
 * from the services, and widget pointers are tested before use outside Build.
 */
#include "devtools/DizivUdedaruveDevPanel.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "devtools/DizivUdedaruveDebugAccounts.h"
#include "events/nightmare/DizivUdedaruveAttempt.h"
#include "events/nightmare/DizivUdedaruveDebug.h"
#include "events/nightmare/DizivUdedaruveGameplay.h"
#include "events/nightmare/DizivUdedaruveServerClock.h"
#include "events/nightmare/DizivUdedaruveService.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbApi.h"
#include "events/nightmare/leaderboard/DizivUdedaruveLbAuth.h"
#include "events/nightmare/ui/NightmareLeaderboardPopupBase.h"
#include "gameplay/TempData.h"
#include "gameplay/level/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/frames/FrameManager.h"

using platform::DateTime;
using platform::Vector2;

namespace {

using Kit = DevPanelKit;

// The text goes between the tags as given, so text from outside the game must pass through
// Kit::Escape first.
std::string Red(const std::string& text) { return "<color=#F87171>" + text + "</color>"; }
std::string Orange(const std::string& text) { return "<color=#F1A43C>" + text + "</color>"; }

// Puts the n-th argument in place of the first "{n}".
std::string Fill(std::string pattern, std::initializer_list<std::string> args) {
    // Arguments are placed in order, and each search covers the whole pattern, text already put in
    // included. With "Đã chơi: {0} lượt" and "3" the result is "Đã chơi: 3 lượt". An argument
    // whose slot is absent is dropped, and a slot with no argument stays as written.
    size_t index = 0;
    for (const std::string& arg : args) {
        const std::string slot = "{" + std::to_string(index++) + "}";
        const size_t at = pattern.find(slot);
        if (at != std::string::npos) pattern.replace(at, slot.size(), arg);
    }
    return pattern;
}

// True implies a non-null payload; callers dereference it on the strength of this result alone.
bool IsJoined(const DizivUdedaruvePayload* payload) { return payload && payload->joined; }

}  // namespace

// ---------------------------------------------------------------- small texts

int32_t DizivUdedaruveDevPanel::ReadInt(const platform::InputField* input, int32_t fallback) {
    // A missing field and text that does not parse both give the fallback. A number that parses is
    // returned unchanged, negative ones included, so range checks are left to the caller.
    if (!input) return fallback;
    int32_t value = 0;
    return platform::TryParseInt32(input->text(), value) ? value : fallback;
}

// The suffix is fixed text and nothing here converts the time, so the caller must pass a time
// already in UTC.
std::string DizivUdedaruveDevPanel::Format(DateTime utc) { return utc.ToString(TimeFormat) + " UTC"; }

// ---------------------------------------------------------------- status

std::string DizivUdedaruveDevPanel::BuildStatusText() {
    // One shared pointer is held for the whole text, so every line describes the same payload
    // object. It may be null before a join.
    const std::shared_ptr<DizivUdedaruvePayload> payload = DizivUdedaruveService::FindPayload();
    const bool joined = IsJoined(payload.get());
    std::string sb;
    auto line = [&sb](const std::string& text) { sb += text + "\n"; };

    line("<b><color=#4FE0CC>TIME</color></b>");
    DateTime trusted;
    // The time is formatted only when the call reports success; otherwise the out value is not
    // used. The server and window lines follow the same rule.
    line("Trust time: " + (DizivUdedaruveService::TryGetServerUtc(trusted) ? Format(trusted) : Red("chưa trusted")));
    DateTime serverNow;
    line("Server now: " + (DizivUdedaruveServerClock::TryGetNowUtc(serverNow) ? Format(serverNow) : Red("chưa có")));
    line("Nightmare now: " + Format(DizivUdedaruveService::NowUtc()) +
         (DizivUdedaruveDebug::UseTrustTime() ? " " + Orange("(trust time)") : std::string()));
    DateTime start, end;
    if (DizivUdedaruveService::TryGetWindowUtc(start, end)) {
        line("Start: " + Format(start));
        line("End:   " + Format(end));
    } else {
        line("Window: " + Red("không có"));
    }
    line("Window từ server (GET /state): " + YesNo(DizivUdedaruveServerClock::HasState()));
    line(std::string("Phase: ") + ToString(DizivUdedaruveService::GetPhase()));
    line("");

    line("<b><color=#F1A43C>END FLOW</color></b>");
    line("Enabled (RC): " + YesNo(DizivUdedaruveService::IsEnabled()) +
         (DizivUdedaruveDebug::BlockEvent() ? " " + Orange("(chặn bởi DEVTOOL)") : std::string()));
    // These lines also print without a join, so each one tests the payload for null itself instead
    // of relying on joined.
    line("Joined: " + YesNo(payload && payload->joined) + "  Confirmed: " + YesNo(payload && payload->joinConfirmed));
    line("Đã chạy End (finishedPopupShown): " + YesNo(payload && payload->finishedPopupShown));
    line("Online: " + YesNo(DizivUdedaruveGameplay::IsOnlineNow()));
    line("CanRunEndFlow: " + YesNo(DizivUdedaruveService::CanRunEndFlow()));
    line("");

    line("<b><color=#F87171>NIGHTMARE LEVEL</color></b>");
    if (!joined) {
        line("Chưa join");
    } else {
        line(Fill("Đã chơi: {0} lượt", {std::to_string(payload->nightmaresPlayed)}));
        // Back and Next demand this same pair of conditions, so the status names a level only when
        // a switch could start from it.
        if (TempData::IsNightmareLevel && payload->hasNightmareInProgress) {
            const int32_t index = payload->inProgressNightmareIndex;
            // The index is mapped to a slot counted from 0 and shown from 1, so slot 0 reads
            // LevelNightmare1. GetLevelId takes the index, not the slot.
            line(Fill("Đang chơi: LevelNightmare{0} ({1}) – Back / Next để đổi",
                      {std::to_string(DizivUdedaruveService::GetLevelSlot(index) + 1),
                       DizivUdedaruveGameplay::GetLevelId(index)}));
        } else {
            line("Back / Next chỉ dùng khi đang trong level Nightmare");
        }
    }
    line("");

    line("<b><color=#C084FC>LEADERBOARD</color></b>");
    line("eventId: " + DizivUdedaruveLbHttpApi::EventId() +
         (DizivUdedaruveDebug::LbEventIdOverride().empty() ? std::string() : " " + Orange("(override)")));
    // The user and group ids come from the service: escaped, so one cannot open a rich-text tag.
    const std::string userId = DizivUdedaruveLbAuth::UserId();
    line("user_id: " + (userId.empty() ? Red("chưa có (chưa đổi token)") : Kit::Escape(userId)));
    // An unjoined player gets an empty id here, and so shows the same red text as a joined player
    // who has no group yet.
    const std::string groupId = joined ? payload->groupId : std::string();
    // The local prefix has to be tested before the general case, or a temporary id made on the
    // client would read as one given by the server.
    if (groupId.empty()) {
        line("group_id: " + Red("chưa có"));
    } else if (groupId.starts_with(DizivUdedaruveService::LocalGroupIdPrefix)) {
        line("group_id: " + Kit::Escape(groupId) + " " + Orange("(tạm ở client, server chưa trả)"));
    } else {
        line("group_id: " + Kit::Escape(groupId));
    }
    return sb;
}

// Both labels may be absent, and then nothing is written to them.
void DizivUdedaruveDevPanel::Refresh() {
    if (platform::Text* status = _statusText.Get()) status->SetText(BuildStatusText());
    RefreshAccounts();
}

void DizivUdedaruveDevPanel::RefreshAccounts() {
    // Kept apart from Refresh so the account buttons can update the progress line without
    // rebuilding the whole status text.
    if (platform::Text* progress = _accountsText.Get()) progress->SetText(DizivUdedaruveDebugAccounts::Progress());
}

void DizivUdedaruveDevPanel::SetFeedback(const std::string& message) { kit_.SetFeedback(message, false); }

// ---------------------------------------------------------------- switches

void DizivUdedaruveDevPanel::OnTrustTimeChanged(bool isOn) {
    // The switch is stored before the refresh, because BuildStatusText reads it from
    // DizivUdedaruveDebug and not from the toggle.
    DizivUdedaruveDebug::SetUseTrustTime(isOn);
    RefreshStatus();
    SetFeedback(isOn ? TrustTimeOn : TrustTimeOff);
}

void DizivUdedaruveDevPanel::OnBlockEventChanged(bool isOn) {
    DizivUdedaruveDebug::SetBlockEvent(isOn);
    RefreshStatus();
    SetFeedback(isOn ? BlockOn : BlockOff);
}

void DizivUdedaruveDevPanel::ApplyLbEventIdOverride(std::optional<std::string_view> eventId) {
    // No value and an empty text are passed on alike, which is how Reset shares this path with
    // Apply. The view may point into the input field's own text, so it must not be read after
    // SetTextWithoutNotify below; the later lines use the stored copy.
    const bool applied = DizivUdedaruveDebug::SetLbEventIdOverride(eventId.value_or(std::string_view()));
    const std::string stored = DizivUdedaruveDebug::LbEventIdOverride();
    // The field shows the override in force (trimmed, or empty), a refused text included.
    if (platform::InputField* input = _lbEventIdInput.Get()) input->SetTextWithoutNotify(stored);
    RefreshStatus();
    if (!applied) {
        SetFeedback(LbEventIdRefused);
        return;
    }
    if (stored.empty())
        SetFeedback(std::string("LbEventId: dùng hằng số trong code (") + DizivUdedaruveService::LbEventId +
                    "). Về Home để áp dụng");
    else
        SetFeedback("LbEventId override: " + stored + ". Về Home để áp dụng");
}

// ---------------------------------------------------------------- level switch

void DizivUdedaruveDevPanel::ShiftNightmareLevel(int32_t delta) {
    const std::shared_ptr<DizivUdedaruvePayload> payload = DizivUdedaruveService::FindPayload();
    // This test has to come first, since the next one dereferences the payload.
    if (!IsJoined(payload.get())) {
        SetFeedback(NotJoined);
        return;
    }
    // The GameManager is required up front because a switch ends by reloading its scene.
    if (!TempData::IsNightmareLevel || !GameManager::Instance() || !payload->hasNightmareInProgress) {
        SetFeedback(NotInNightmare);
        return;
    }
    SwitchPlayingNightmare(payload, delta);
}

void DizivUdedaruveDevPanel::SwitchPlayingNightmare(const std::shared_ptr<DizivUdedaruvePayload>& payload,
                                                    int32_t delta) {
    if (!payload) return;
    const int32_t current = payload->inProgressNightmareIndex;
    // Only the lower end is limited. From index 0, Back gives max(0, -1) = 0, which equals the
    // current index, so the method reports it and changes nothing. From index 4, Next gives 5.
    const int32_t target = std::max(0, current + delta);
    if (target == current) {
        SetFeedback(AtFirstLevel);
        return;
    }
    // The running attempt is closed while the payload still holds its index; the fields below
    // replace that index.
    DizivUdedaruveAttempt::CloseRun();
    // The played count follows the index in both directions: moving to index 5 makes it 6, and
    // going back to index 4 makes it 5.
    payload->nightmaresPlayed = target + 1;
    payload->hasNightmareInProgress = true;
    payload->inProgressNightmareIndex = target;
    payload->reviveCountInNightmare = 0;
    // Saved once all four fields agree, and before the new attempt begins, so the stored payload
    // never holds a half-made switch.
    DizivUdedaruveService::SavePayload(payload);
    TempData::NightmareTokensEarned = 0;
    DizivUdedaruveGameplay::BeginAttempt(target);
    DizivUdedaruveGameplay::CaptureRankBeforeRun();
    SetFeedback("Chuyển sang Nightmare " + DizivUdedaruveGameplay::GetLevelId(target));
    // The reload comes last, when the payload, the token count and the new attempt are all in
    // place for the scene to start from. Without a GameManager the switch still stands but no
    // reload happens.
    if (GameManager* level = GameManager::Instance()) level->ReloadCurrentScene();
}

// ---------------------------------------------------------------- preview

void DizivUdedaruveDevPanel::OpenProfilePreview() {
    FrameManager* frames = FrameManager::Instance();
    if (!frames) {
        SetFeedback(NoFrameManager);
        return;
    }
    // Turned on before the push so that it already holds while the popup is being opened. Each way
    // out must turn it off again: the failed push just below, or the hide callback.
    DizivUdedaruveDebug::SetPreviewProfileAssets(true);
    NightmareLeaderboardPopup* popup = frames->Push<NightmareLeaderboardPopup>();
    if (!popup) {
        DizivUdedaruveDebug::SetPreviewProfileAssets(false);
        SetFeedback(PopupNotOpened);
        return;
    }
    // Showing clears the hide callback, so ours goes on after the push. When the popup hides, the
    // one it had before is handed the hide, after the preview has ended. A hide takes the one-shot
    // callback out before calling it; setting the kept one back and then calling it as well would
    // call it a second time at the next hide, so it is only called.
    std::function<void(FrameBase*)> kept = popup->GetActionHide();
    // The lambda does not capture the panel, so it still works if the popup outlives this page.
    // The kept callback may be empty, hence the test before the call.
    popup->SetActionHide([kept = std::move(kept)](FrameBase* hidden) {
        DizivUdedaruveDebug::SetPreviewProfileAssets(false);
        if (kept) kept(hidden);
    });
    SetFeedback(PreviewOpened);
}

// ---------------------------------------------------------------- test accounts

void DizivUdedaruveDevPanel::OnAddAccounts() {
    // Checked before Run, because Run does nothing during a run and the IsRunning test after it
    // would then be taken for a fresh start.
    if (DizivUdedaruveDebugAccounts::IsRunning()) {
        SetFeedback(AccountsRunning);
        return;
    }
    // The fallback of 0 sends a blank or unreadable count into the refusal below instead of
    // starting a run of some default size.
    const int32_t count = ReadInt(_accountCountInput.Get(), 0);
    if (count < 1) {
        SetFeedback(AccountsCountRefused);
        return;
    }
    const int32_t levelMin = ReadInt(_levelMinInput.Get(), 1);
    // The fallback is the minimum just read: with 40 as minimum and a blank maximum the range is
    // 40 to 40, so all accounts get one level.
    const int32_t levelMax = ReadInt(_levelMaxInput.Get(), levelMin);
    const int32_t maxWins = ReadInt(_maxWinsInput.Get(), 0);
    const int32_t tokensPerWin = ReadInt(_tokensPerWinInput.Get(), 0);
    DizivUdedaruveDebugAccounts::Run(count, levelMin, levelMax, maxWins, tokensPerWin);
    if (!DizivUdedaruveDebugAccounts::IsRunning()) {
        // Refused (the release address, no engine): its reason, not a start.
        SetFeedback(DizivUdedaruveDebugAccounts::Progress());
        RefreshAccounts();
        return;
    }
    // The event id is the last argument, so no later search runs over its text.
    SetFeedback(Fill("Bắt đầu tạo {0} account test (level {1}–{2}) lên server (eventId: {3})",
                     {std::to_string(count), std::to_string(levelMin), std::to_string(levelMax),
                      DizivUdedaruveLbHttpApi::EventId()}));
    RefreshAccounts();
}

void DizivUdedaruveDevPanel::OnStopAccounts() {
    // Cancel only asks, so the run may still be going when this returns, and Add accounts is
    // refused until it has ended.
    DizivUdedaruveDebugAccounts::Cancel();
    RefreshAccounts();
}

// ---------------------------------------------------------------- the page

DizivUdedaruveDevPanel::DizivUdedaruveDevPanel() : kit_(*this, DevPanelKind::DizivUdedaruve, Title) {
    // The callbacks are set here, before Awake calls BuildUI. They capture this, and the kit is a
    // member of the same panel.
    kit_.SetBuilder([this] { Build(); });
    kit_.SetRefresher([this] { Refresh(); });
    kit_.SetInputSync([this] { SyncInputs(); });
}

void DizivUdedaruveDevPanel::Awake() { kit_.BuildUI(); }
void DizivUdedaruveDevPanel::OnEnable() { kit_.OnShow(); }
void DizivUdedaruveDevPanel::OnDisable() { kit_.OnHide(); }

void DizivUdedaruveDevPanel::SyncInputs() {
    // The silent setters matter: a notifying one would run OnTrustTimeChanged or
    // OnBlockEventChanged, storing the value again and replacing the feedback. The number fields
    // are left out, so what the tester typed there stays.
    if (platform::Toggle* toggle = _trustTimeToggle.Get()) toggle->SetIsOnWithoutNotify(DizivUdedaruveDebug::UseTrustTime());
    if (platform::Toggle* toggle = _blockEventToggle.Get()) toggle->SetIsOnWithoutNotify(DizivUdedaruveDebug::BlockEvent());
    if (platform::InputField* input = _lbEventIdInput.Get())
        input->SetTextWithoutNotify(DizivUdedaruveDebug::LbEventIdOverride());
}

void DizivUdedaruveDevPanel::Button(const std::string& objectName, const std::string& label, Vector2 position,
                                    Vector2 size, std::string_view hex, std::function<void()> action) {
    // This page's kit leaves the click handler to the page.
    DevPanelKit::ButtonParts parts = kit_.CreateButton(objectName, label, position, size, nullptr, Kit::Hex(hex, 1));
    // The action is attached here as nullptr was given to the kit; attaching it in both places
    // would run it twice per click.
    if (parts.button) parts.button->onClick.AddListener(std::move(action));
}

platform::InputField* DizivUdedaruveDevPanel::CreateIntInput(const std::string& objectName,
                                                             const std::string& initial, Vector2 position) {
    platform::InputField* input = kit_.CreateInput(objectName, initial, position, {260, 70});
    // The start value is set as the field's actual text, so ReadInt finds it even when the tester
    // types nothing.
    input->SetTextWithoutNotify(initial);
    return input;
}

void DizivUdedaruveDevPanel::Build() {
    // Widgets made here are used at once without a null test, unlike in the handlers, which may
    // run when a widget is absent.
    _trustTimeToggle = kit_.CreateToggle("TrustTimeToggle", "Nightmare theo trust time", {0, 790}, {820, 70});
    _trustTimeToggle->onValueChanged.AddListener([this](bool isOn) { OnTrustTimeChanged(isOn); });
    _blockEventToggle = kit_.CreateToggle("BlockEventToggle", "Chặn event Nightmare", {0, 715}, {820, 70});
    _blockEventToggle->onValueChanged.AddListener([this](bool isOn) { OnBlockEventChanged(isOn); });

    platform::InputField* eventId = kit_.CreateInput("LbEventIdInput", "LbEventId override", {-170, 630}, {500, 70});
    // An event id is text, not a number, so the content type is set outright instead of relying on
    // what CreateInput chose.
    eventId->SetContentType(platform::InputField::ContentType::Standard);
    eventId->SetLineType(platform::InputField::LineType::SingleLine);
    _lbEventIdInput = eventId;
    Button("ApplyLbEventIdButton", "Apply", {165, 630}, {150, 70}, "16A34A", [this] {
        const platform::InputField* input = _lbEventIdInput.Get();
        // The text is read at the click, not when the page is built. If the field is absent, Apply
        // acts like Reset.
        ApplyLbEventIdOverride(input ? std::optional<std::string_view>(input->text()) : std::nullopt);
    });
    Button("ResetLbEventIdButton", "Reset", {330, 630}, {150, 70}, "475569",
           [this] { ApplyLbEventIdOverride(std::nullopt); });

    // Taken as a centre, y 230 with height 720 spans 590 down to -130, which just fits between the
    // event id row (down to 595) and the Back and Next row (from -140). A change of height has to
    // move those rows too.
    platform::Text* status = kit_.CreateText("Status", "", {0, 230}, {840, 720}, 24);
    // Longer text shrinks from 24 towards 16 first; past that it runs over the box instead of
    // being cut, so no status line is lost.
    status->SetEnableAutoSizing(true);
    status->SetFontSizeMin(16);
    status->SetFontSizeMax(24);
    status->SetOverflowMode(platform::TextOverflowMode::Overflow);
    _statusText = status;

    Button("BackNightmareButton", "Back", {-290, -180}, {240, 80}, "475569", [this] { ShiftNightmareLevel(-1); });
    Button("PreviewProfileButton", "Avatar / Frame", {0, -180}, {300, 80}, "0E7490", [this] { OpenProfilePreview(); });
    Button("NextNightmareButton", "Next", {290, -180}, {240, 80}, "7C3AED", [this] { ShiftNightmareLevel(1); });

    platform::Text* feedback = kit_.CreateText("Feedback", "", {0, -270}, {840, 90}, 26);
    feedback->SetAlignment(platform::TextAlignment::Top);
    _feedbackText = feedback;
    // SetFeedback goes through the kit, which needs this label to have somewhere to write.
    kit_.SetFeedbackLabel(feedback);

    platform::Text* accountsTitle = kit_.CreateText(
        "AccountsTitle", "<b><color=#C084FC>ADD ACCOUNT TEST LÊN SERVER</color></b>", {0, -350}, {840, 50}, 30);
    accountsTitle->SetAlignment(platform::TextAlignment::Center);
    kit_.CreateText("AccountCountLabel", "Số account", {-280, -400}, {260, 40}, 26);
    kit_.CreateText("LevelMinLabel", "Level min", {0, -400}, {260, 40}, 26);
    kit_.CreateText("LevelMaxLabel", "Level max", {280, -400}, {260, 40}, 26);
    // These start values hold only while their text stays in the field. Clearing one brings in the
    // fallback from OnAddAccounts instead: a cleared count is refused, and cleared wins or tokens
    // read as 0.
    _accountCountInput = CreateIntInput("AccountCountInput", "10", {-280, -455});
    _levelMinInput = CreateIntInput("LevelMinInput", "1", {0, -455});
    _levelMaxInput = CreateIntInput("LevelMaxInput", "500", {280, -455});
    kit_.CreateText("MaxWinsLabel", "Lượt thắng tối đa", {-280, -520}, {260, 40}, 26);
    kit_.CreateText("TokensPerWinLabel", "Token / lượt", {0, -520}, {260, 40}, 26);
    _maxWinsInput = CreateIntInput("MaxWinsInput", "5", {-280, -575});
    _tokensPerWinInput = CreateIntInput("TokensPerWinInput", "10", {0, -575});

    Button("AddAccountsButton", "Add accounts", {-150, -670}, {380, 80}, "2563EB", [this] { OnAddAccounts(); });
    Button("StopAccountsButton", "Stop", {240, -670}, {200, 80}, "DC2626", [this] { OnStopAccounts(); });

    platform::Text* progress = kit_.CreateText("AccountsProgress", "", {0, -860}, {840, 280}, 24);
    // Text too long for the box is cut at its edge here, unlike the status text, which may run
    // over.
    progress->SetOverflowMode(platform::TextOverflowMode::Truncate);
    _accountsText = progress;
}
