/*
 * Shows the welcome-back event's state, set history and configuration on a developer page, and
 * prepares returns for testing. Refresh redraws the texts and buttons from the current services;
 * it runs on enable, on a timer, on a page change and, while the page is enabled, when the
 * diagnostics report a change. Preparing a claim does not show its popup: the runtime is
 * remembered in preparedRuntime, and OnDisable asks it to present once the page closes. The
 * runtime is fetched again for each action, because it can be replaced while the page is open.
 */
#include "devtools/WelcomeBackDevPanel.h"

#include <exception>
#include <string>
#include <vector>

#include "devtools/kit/DevPanelKit.h"
#include "events/seasonal/welcome_back/WelcomeBackConfigSO.h"
#include "events/seasonal/welcome_back/WelcomeBackDiagnostics.h"
#include "events/seasonal/welcome_back/WelcomeBackGift.h"
#include "events/seasonal/welcome_back/WelcomeBackRules.h"
#include "events/seasonal/welcome_back/WelcomeBackRuntime.h"
#include "events/seasonal/welcome_back/WelcomeBackService.h"
#include "platform/engine/Clipboard.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "remote_config/FirebaseManager.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using Diagnostics = WelcomeBackDiagnostics;

constexpr const char* kRuler = "----------------------------------------\n";

platform::Button* PageButton(GameObject& root, const std::string& name, Vector2 position, Vector2 size,
                             const std::string& caption) {
    platform::Button* button = UiTemplate::ButtonChild(root, name, position, size);
    UiTemplate::TextChild(button->gameObject(), "Txt" + name, {0, 0}, size, caption);
    return button;
}

void SetClickable(platform::Button* button, bool clickable) {
    if (button) button->SetInteractable(clickable);
}

// Remote and stored texts may carry anything: they must not open tags in the rich-text body.
std::string Escaped(const std::string& value) { return DevPanelKit::Escape(value); }

void AppendLine(std::string& text, const std::string& line) {
    text += line;
    text += '\n';
}

// The chest name comes from the config asset, so it is escaped before it enters the rich text. The
// format's own line break plus the one from AppendLine leave an empty line after a gift.
void AppendGift(std::string& text, const std::string& label, const WelcomeBackGift* gift) {
    AppendLine(text, label);
    if (!gift) {
        AppendLine(text, "Missing gift.");
        return;
    }
    AppendLine(text, platform::Format("Heart / No-Ads / Add Box: {0} min each", gift->minutes));
    AppendLine(text, platform::Format("{0}: {1} coins; Broom {2}; Scissors {3}; Hammer {4}\n", Escaped(gift->chestName),
                                      gift->coins, gift->broom, gift->scissors, gift->hammer));
}

// The entry component's runtime, only while it may still prepare a claim.
WelcomeBackRuntime* ReadyRuntime() {
    // May return null, and callers must then refuse the action: there is either no runtime or it
    // cannot take a prepared claim now.
    WelcomeBackRuntime* runtime = WelcomeBackRuntime::Current();
    return runtime && runtime->CanPrepareDebugClaim() ? runtime : nullptr;
}

}  // namespace

// The component is added before its labels exist; Refresh returns while one of them is missing, so
// being enabled early draws nothing. Bind has to come last, because it passes over null buttons
// and runs once.
void WelcomeBackDevPanel::BuildPage(platform::GameObject& root) {
    auto* panel = root.AddComponent<WelcomeBackDevPanel>();
    panel->lapseText = UiTemplate::TextChild(root, "LapseText", {0, 930}, {860, 60}, "");
    panel->statusText = UiTemplate::TextChild(root, "StatusText", {0, 820}, {860, 140}, "");

    constexpr Vector2 tab{164, 70};
    const char* tabs[] = {"StateButton", "HistoryButton", "ConfigButton", "CopyButton", "ClearButton"};
    const char* captions[] = {"State", "History", "Config", "Copy", "Clear"};
    platform::Button* made[5] = {};
    // Names, captions and the assignments below share one order. The centres run from -344 to 344
    // in steps of 172, which leaves 8 between tabs 164 wide.
    for (int i = 0; i < 5; ++i)
        made[i] = PageButton(root, tabs[i], {-344.f + 172.f * static_cast<float>(i), 705}, tab, captions[i]);
    panel->stateButton = made[0];
    panel->historyButton = made[1];
    panel->configButton = made[2];
    panel->copyButton = made[3];
    panel->clearButton = made[4];

    // The body scrolls inside its area; its label grows with its text.
    GameObject* area = UiTemplate::Child(root, "Scroll", {0, 110}, {860, 1080});
    auto* areaImage = area->AddComponent<platform::Image>();
    // Invisible, but it gives the area a graphic that can receive drags between the lines of text.
    areaImage->SetColor(platform::Color::clear());
    area->AddComponent<platform::RectMask2D>();
    GameObject* content = UiTemplate::Child(*area, "Content");
    RectTransform* contentRect = UiTemplate::RectOf(*content);
    // Stretched across the width and hung from the top edge: as the text grows, the content
    // extends downward and its first line stays in place. A size of 0 in x means the full width of
    // the area.
    contentRect->SetAnchors({0, 1}, {1, 1});
    contentRect->SetPivot({0.5f, 1});
    contentRect->SetAnchoredPosition({0, 0});
    contentRect->SetSizeDelta({0, 0});
    // The group gives the label the height its text asks for, and the fitter passes that height on
    // to the content, so the scroll range follows the text.
    auto* stack = content->AddComponent<platform::VerticalLayoutGroup>();
    stack->SetChildControlWidth(true);
    stack->SetChildControlHeight(true);
    stack->SetChildForceExpandWidth(true);
    stack->SetChildForceExpandHeight(false);
    content->AddComponent<platform::ContentSizeFitter>()->SetVerticalFit(
        platform::ContentSizeFitter::FitMode::PreferredSize);
    panel->bodyText = UiTemplate::TextChild(*content, "BodyText");
    panel->bodyText->SetAlignment(platform::TextAlignment::TopLeft);
    panel->scroll = area->AddComponent<platform::ScrollRect>();
    panel->scroll->SetContent(contentRect);
    panel->scroll->SetViewport(UiTemplate::RectOf(*area));
    panel->scroll->SetHorizontal(false);
    panel->scroll->SetVertical(true);

    constexpr Vector2 cheat{280, 80};
    panel->readyDay1Button = PageButton(root, "ReadyDay1Button", {-290, -520}, cheat, "Long Day 1");
    panel->readyDay2Button = PageButton(root, "ReadyDay2Button", {0, -520}, cheat, "Long Day 2");
    panel->readyDay3Button = PageButton(root, "ReadyDay3Button", {290, -520}, cheat, "Long Day 3");
    panel->readyShortReturnButton = PageButton(root, "ReadyShortReturnButton", {-290, -620}, cheat, "Short return");
    GameObject* field = UiTemplate::Child(root, "LastLoginDaysInput", {0, -620}, cheat);
    panel->lastLoginDaysInput = field->AddComponent<platform::InputField>();
    panel->lastLoginDaysInput->SetContentType(platform::InputField::ContentType::IntegerNumber);
    panel->lastLoginDaysInput->SetTextComponent(
        UiTemplate::TextChild(*field, "TxtLastLoginDaysInput", {0, 0}, cheat, ""));
    panel->setLastLoginButton = PageButton(root, "SetLastLoginButton", {290, -620}, cheat, "Set days ago");
    panel->cheatFeedbackText = UiTemplate::TextChild(root, "CheatFeedbackText", {0, -760}, {860, 160}, "");

    panel->config = WelcomeBackConfigSO::Instance();
    panel->Bind();
}

// Accepts digits alone, leading zeros included; "", "-1", "+3" and " 3" give nothing. The limit is
// tested after each digit, so a long run of digits ends at the first value above MaxDaysAgo
// instead of overflowing, and the final cast holds as long as that limit fits in 32 bits.
std::optional<int32_t> WelcomeBackDevPanel::ParseDays(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > MaxDaysAgo) return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

void WelcomeBackDevPanel::Bind() {
    if (bound_) return;
    bound_ = true;
    for (platform::Text* label : {lapseText, statusText, bodyText})
        if (label) label->SetRichText(true);
    if (stateButton) stateButton->onClick.AddListener([this] { SelectPage(0); });
    if (historyButton) historyButton->onClick.AddListener([this] { SelectPage(1); });
    if (configButton) configButton->onClick.AddListener([this] { SelectPage(2); });
    if (copyButton) copyButton->onClick.AddListener([this] { Copy(); });
    // No Refresh here: clearing reports through Changed, which redraws the page and drops the
    // cached history.
    if (clearButton) clearButton->onClick.AddListener([] { Diagnostics::ClearHistory(); });
    if (readyDay1Button) readyDay1Button->onClick.AddListener([this] { PrepareClaim(1); });
    if (readyDay2Button) readyDay2Button->onClick.AddListener([this] { PrepareClaim(2); });
    if (readyDay3Button) readyDay3Button->onClick.AddListener([this] { PrepareClaim(3); });
    if (readyShortReturnButton) readyShortReturnButton->onClick.AddListener([this] { PrepareShortReturn(); });
    if (setLastLoginButton) setLastLoginButton->onClick.AddListener([this] { SetLastLoginDaysAgo(); });
}

// This registration lasts from Awake to OnDestroy, unlike the one for Refresh, which follows
// OnEnable and OnDisable.
void WelcomeBackDevPanel::Awake() {
    // The counts alone miss a clear followed by as many new sets, above all while hidden: every
    // change of the history, seen or not, drops the cached text.
    Diagnostics::Changed().Add(platform::Delegate<>(this, &WelcomeBackDevPanel::ForgetHistory));
    watchingHistory_ = true;
}

void WelcomeBackDevPanel::OnDestroy() {
    // The delegate has to name the same object and method as the one added in Awake to be found.
    // The diagnostics outlive the page and would otherwise call a destroyed one.
    if (watchingHistory_)
        Diagnostics::Changed().Remove(platform::Delegate<>(this, &WelcomeBackDevPanel::ForgetHistory));
    watchingHistory_ = false;
}

void WelcomeBackDevPanel::OnEnable() {
    if (!listening_) {
        Diagnostics::Changed().Add(platform::Delegate<>(this, &WelcomeBackDevPanel::Refresh));
        listening_ = true;
    }
    Refresh();
    // An earlier ticker is stopped first, so that two never run side by side.
    StopCoroutine(ticker);
    ticker = StartCoroutine(Tick());
}

void WelcomeBackDevPanel::OnDisable() {
    if (listening_) {
        Diagnostics::Changed().Remove(platform::Delegate<>(this, &WelcomeBackDevPanel::Refresh));
        listening_ = false;
    }
    StopCoroutine(ticker);
    ticker = {};
    // Taken out of the member before use, so one preparation leads to at most one request; the
    // pointer is compared before it is followed.
    WelcomeBackRuntime* prepared = preparedRuntime;
    preparedRuntime = nullptr;
    // Only the runtime still in use: a cloud restore may have replaced (and freed) the one that
    // was prepared.
    if (prepared && prepared == WelcomeBackRuntime::Current()) prepared->DebugRequestPresentation();
}

// Some of what is shown changes without a Changed report, such as the time, so the page is redrawn
// at intervals. The loop waits first, as OnEnable has just drawn the page, and ends itself if the
// page is no longer active.
platform::Routine WelcomeBackDevPanel::Tick() {
    for (;;) {
        co_await tick;
        if (!isActiveAndEnabled()) break;
        Refresh();
    }
}

void WelcomeBackDevPanel::SelectPage(int32_t p) {
    page = p;
    Refresh();
    // The new text must be laid out before scrolling, or the position would be worked out from the
    // old height. 1 is the top. Refresh alone leaves the position as it is, so a tick does not
    // move the reader.
    platform::Canvas::ForceUpdateCanvases();
    if (scroll) scroll->SetVerticalNormalizedPosition(1.f);
}

std::string WelcomeBackDevPanel::LapseLine(int64_t now) const {
    const GameData* data = GameData::Instance();
    // Without game data, or before the lapse has been set up, there is no value to work out, so a
    // placeholder is shown.
    if (!data || !data->welcomeBack.lapseInitialized) return "--";
    return Diagnostics::Heading("user_lapse   " + WelcomeBackRules::LapseValue(data->welcomeBack, now));
}

std::string WelcomeBackDevPanel::StatusLine(int64_t now) const {
    const std::string newest = Diagnostics::Count() > 0 ? Escaped(Diagnostics::Newest(0).value) : "none this session";
    return platform::Format("Last SDK set: {0}   |   Sets: {1}\n", newest, Diagnostics::TotalSets()) +
           "Firebase ready: " + Diagnostics::Flag(FirebaseManager::IsReady()) +
           "   |   IsTrusted: " + Diagnostics::Flag(WelcomeBackService::IsTimeTrusted()) +
           "\nProvider: " + Diagnostics::Timestamp(now);
}

void WelcomeBackDevPanel::Refresh() {
    if (!lapseText || !statusText || !bodyText) return;
    // One reading of the clock serves all the texts drawn here, so that they cannot disagree about
    // the time.
    const int64_t now = WelcomeBackService::Now();
    const GameData* data = GameData::Instance();
    WelcomeBackRuntime* runtime = WelcomeBackRuntime::Current();

    lapseText->SetText(LapseLine(now));
    statusText->SetText(StatusLine(now));

    SetClickable(stateButton, page != 0);
    SetClickable(historyButton, page != 1);
    SetClickable(configButton, page != 2);
    SetClickable(clearButton, Diagnostics::Count() > 0);
    // The cheats are offered only while the runtime can take them; the handlers test again, as
    // this may change between two ticks.
    const bool canPrepare = runtime && runtime->CanPrepareDebugClaim();
    for (platform::Button* button : {readyDay1Button, readyDay2Button, readyDay3Button, readyShortReturnButton})
        SetClickable(button, canPrepare);
    SetClickable(setLastLoginButton, canPrepare && data);

    std::string body;
    if (page == 2) {
        body = ConfigText();
    } else if (page == 1) {
        body = HistoryText();
    } else {
        body = "Can present: " + Diagnostics::Flag(runtime && runtime->CanPresent()) +
               " | runtime ready: " + Diagnostics::Flag(runtime != nullptr) +
               "\nPermanent No-Ads: " + Diagnostics::Flag(WelcomeBackService::PermanentNoAds()) + "\n\n" +
               Diagnostics::StateText(data, now);
    }
    // Setting an equal text again could cause a needless new layout of the body on each tick.
    if (bodyText->text() != body) bodyText->SetText(std::move(body));
}

std::string WelcomeBackDevPanel::ConfigText() const {
    const GameData* data = GameData::Instance();
    // Absent game data and an empty cache both show as "--", whereas a missing raw remote value
    // shows as an empty line.
    auto cached = [](const std::string* value) {
        return value && !value->empty() ? Escaped(*value) : std::string("--");
    };
    std::string text;
    AppendLine(text, Diagnostics::Heading("REMOTE CONFIG (raw)"));
    AppendLine(text, std::string(WelcomeBackService::ShortKey) + "\n" +
                         Escaped(CV_Data::GetStringData(WelcomeBackService::ShortKey).value_or("")));
    AppendLine(text, std::string(WelcomeBackService::LongKey) + "\n" +
                         Escaped(CV_Data::GetStringData(WelcomeBackService::LongKey).value_or("")));
    AppendLine(text, "\n" + Diagnostics::Heading("CACHED CONFIG (last valid)"));
    AppendLine(text, "7-day: " + cached(data ? &data->welcomeBackShortConfigCache : nullptr));
    AppendLine(text, "14-day: " + cached(data ? &data->welcomeBackLongConfigCache : nullptr));
    // Fixed words, not read from the rules or the config: they do not follow a change made there.
    AppendLine(text, "Defaults: enabled = true; thresholds = 7 / 14 full days.");
    AppendLine(text, "\n" + Diagnostics::Heading("REWARD CONFIG"));
    if (const WelcomeBackConfigSO* gifts = config.Get()) {
        AppendGift(text, "7-day / once", &gifts->shortGift);
        // Days are counted from 1 for the reader: longGifts[0] appears as "14-day / Day 1".
        for (size_t n = 0; n < gifts->longGifts.size(); ++n)
            AppendGift(text, "14-day / Day " + std::to_string(n + 1), &gifts->longGifts[n]);
    } else {
        AppendLine(text, "Missing config reference.");
    }
    AppendLine(text, "Permanent No-Ads skips NoAdTime; no replacement reward.");
    AppendLine(text, "Broom = Clean | Scissors = MagicBox | Hammer = AddSlot");
    return text;
}

std::string WelcomeBackDevPanel::HistoryText() {
    const int64_t total = Diagnostics::TotalSets();
    const auto count = static_cast<int32_t>(Diagnostics::Count());
    // Both numbers are compared: once the history is full, a new set raises the total while the
    // count stays the same, and a clear changes the count.
    if (total == historyTotal && count == historyCount) return cachedHistory;

    std::string text;
    AppendLine(text, Diagnostics::Heading(platform::Format("PROPERTY SET HISTORY  ({0}/{1}, newest first)", count,
                                                           static_cast<int64_t>(Diagnostics::Capacity))));
    AppendLine(text, "SDK call returned; this is not a server delivery receipt.");
    AppendLine(text, "Session only. Unchanged/cache-skipped values are not new sets.\n");
    if (count == 0) AppendLine(text, "No user_lapse set recorded yet.");
    for (int32_t i = 0; i < count; ++i) {
        const Diagnostics::PropertySet& record = Diagnostics::Newest(static_cast<size_t>(i));
        AppendLine(text, Diagnostics::Heading(platform::Format("#{0}  user_lapse = {1}", record.sequence,
                                                               Escaped(record.value))));
        AppendLine(text, "Recorded: " + record.recordedUtc.UtcDateTime().ToString("yyyy-MM-dd HH:mm:ss.fff 'UTC'"));
        AppendLine(text, "Unix ms: " + std::to_string(record.recordedUtc.ToUnixTimeMilliseconds()));
        AppendLine(text, "Provider: " + Diagnostics::Timestamp(record.providerUtc));
        AppendLine(text, std::string("IsTrusted: ") + (record.trusted ? "True" : "False"));
        AppendLine(text, record.snapshot);
        AppendLine(text, kRuler);
    }
    // The two numbers are stored together with the text they describe; historyBuilds_ counts real
    // rebuilds, not answers from the cache.
    historyTotal = total;
    historyCount = count;
    cachedHistory = std::move(text);
    ++historyBuilds_;
    return cachedHistory;
}

// Gathers the text of all three pages whichever one is open, using one clock reading for the
// lapse, status and state parts instead of copying the labels.
void WelcomeBackDevPanel::Copy() {
    if (!lapseText || !statusText || !bodyText) return;
    const int64_t now = WelcomeBackService::Now();
    platform::Clipboard::SetText("WELCOME BACK DEBUG\n" + LapseLine(now) + "\n" + StatusLine(now) + "\n\n" +
                                 Diagnostics::StateText(GameData::Instance(), now) + "\n" + ConfigText() + "\n" +
                                 HistoryText());
}

void WelcomeBackDevPanel::Feedback(const std::string& text) {
    if (cheatFeedbackText) cheatFeedbackText->SetText(text);
}

// Bind passes days 1 to 3, and the runtime can still refuse. On success the runtime is remembered,
// so that closing the page asks for the popup. The message speaks of a 15-day return for day 1 and
// of a 1-day return for the others: day 2 gives "1-day return: Day 2 ready."
void WelcomeBackDevPanel::PrepareClaim(int32_t day) {
    WelcomeBackRuntime* runtime = WelcomeBackRuntime::Current();
    if (!runtime || !runtime->DebugPrepareLongClaim(day)) {
        Feedback(NotReadyFeedback);
        return;
    }
    preparedRuntime = runtime;
    Feedback(platform::Format(
        "{0}-day return: Day {1} ready. No rewards granted.\nClose this panel at Home to show the popup.",
        day == 1 ? 15 : 1, day));
    SelectPage(0);
}

void WelcomeBackDevPanel::PrepareShortReturn() {
    WelcomeBackRuntime* runtime = ReadyRuntime();
    if (!runtime || !runtime->Service().DebugPrepareShortReturn()) {
        Feedback(NotReadyFeedback);
        return;
    }
    // Stored after success alone, so a refused attempt leaves an earlier preparation in place.
    preparedRuntime = runtime;
    Feedback(
        "8-day return: Short popup ready; LastLoginUnixTime set 8 days ago. No rewards granted.\n"
        "Close this panel at Home to show the popup.");
    SelectPage(0);
}

// The checks run in the order game data, runtime, typed number, then the change itself, so the
// message names the first obstacle and a refusal leaves preparedRuntime as it was.
void WelcomeBackDevPanel::SetLastLoginDaysAgo() {
    if (!GameData::Instance()) {
        Feedback("Game data is not ready.");
        return;
    }
    WelcomeBackRuntime* runtime = ReadyRuntime();
    if (!runtime) {
        Feedback("Close any active Welcome Back popup before resetting its state.");
        return;
    }
    const std::optional<int32_t> days = ParseDays(lastLoginDaysInput ? lastLoginDaysInput->text() : std::string());
    if (!days) {
        Feedback(DaysFeedback);
        return;
    }
    if (!runtime->DebugSetLastLoginDaysAgo(*days)) {
        Feedback("Welcome Back timestamp could not be changed.");
        return;
    }
    // An earlier prepared claim is dropped: the new timestamp takes effect at the next launch, so
    // closing the page must not ask for a popup.
    preparedRuntime = nullptr;
    Feedback(platform::Format(
        "{0} set to {1} days ago. Other Welcome Back state is preserved. Fully quit and relaunch the game to "
        "process the return; no rewards are granted by this cheat.",
        "Welcome Back last active", *days));
    Refresh();
}
