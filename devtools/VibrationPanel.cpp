/*
 * Turns the buttons of a developer page into vibration requests to SettingManager. Awake builds
 * the controls if the scene bound none, and Bind links the buttons to their handlers. A handler
 * sends a single request (impacts, timed patterns, the typed pattern), starts a RunSequence
 * coroutine that sends one pulse train per step, or hands three requests to worker threads. The
 * two sequences are computed at each press, while the timed patterns live in one static table
 * whose order the button bindings rely on.
 */
#include "devtools/VibrationPanel.h"

#include <charconv>
#include <utility>

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/audio/EnumAudio.h"
#include "ui_kit/audio/SettingManager.h"
#include "ui_kit/haptics/VibrationConstant.h"
#include "ui_kit/kit/KitTooltipManager.h"
#include "ui_kit/kit/UiTemplate.h"

using Brontil::Vibration::VibrationType;

namespace {

constexpr const char* kLogTag = "[VibrationPanel] ";

double Ms(int64_t milliseconds) { return static_cast<double>(milliseconds) / 1000.0; }

// The haptics service of the scene, or none with an error: the page cannot vibrate without it.
SettingManager* Haptics() {
    SettingManager* haptics = SettingManager::Find();
    if (!haptics) platform::Debug::LogError(std::string(kLogTag) + "no SettingManager in the scene: nothing vibrates");
    return haptics;
}

// The result is a view into the caller's characters, so it lives no longer than they do; a text of
// blanks comes back empty.
std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

platform::Text* Caption(platform::GameObject& parent, const std::string& name, platform::Vector2 size,
                        const std::string& text, float fontSize) {
    platform::Text* label = UiTemplate::TextChild(parent, name, {0, 0}, size, text);
    label->SetFontSize(fontSize);
    label->SetAlignment(platform::TextAlignment::Center);
    label->SetColor(platform::Color::white());
    // The label lies over its button or field; as a raycast target it would take the presses meant
    // for them.
    label->SetRaycastTarget(false);
    return label;
}

platform::Button* MakeButton(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                             const std::string& caption) {
    constexpr platform::Vector2 size{400, 90};
    platform::Button* button = UiTemplate::ButtonChild(parent, name, position, size);
    button->gameObject().GetComponent<platform::Image>()->SetColor({0.25f, 0.55f, 0.95f, 1.f});
    Caption(button->gameObject(), "Txt" + name, size, caption, 28);
    return button;
}

platform::InputField* MakeInput(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                                const std::string& hint) {
    constexpr platform::Vector2 size{820, 80};
    platform::GameObject* go = UiTemplate::Child(parent, name, position, size);
    go->AddComponent<platform::Image>()->SetColor({1, 1, 1, 0.15f});
    auto* field = go->AddComponent<platform::InputField>();
    field->SetTextComponent(Caption(*go, "Text", size, "", 26));
    platform::Text* placeholder = Caption(*go, "Placeholder", size, hint, 24);
    placeholder->SetColor({1, 1, 1, 0.45f});
    field->SetPlaceholder(placeholder);
    return field;
}

}  // namespace

std::vector<VibrationPanel::PulseStep> VibrationPanel::SequenceA() {
    constexpr int m = VibrationConstant::_mediumAmplitude;
    constexpr int h = VibrationConstant::_heavyAmplitude;
    constexpr int64_t d = VibrationConstant::_levelHardDuration;
    // A train of 4 fills 4d, so the short wait of 5d leaves one d of silence. If d were 30 ms, the
    // waits would be 0.15 s and 0.42 s. At 65 ms or more longWait would no longer be positive, and
    // RunSequence would go on to the next step without waiting.
    const double shortWait = Ms(5 * d);
    const double longWait = 0.78 - Ms(12 * d);
    return {{m, d, 4, shortWait}, {h, d, 4, shortWait}, {m, d, 4, longWait},
            {m, d, 4, shortWait}, {h, d, 4, shortWait}, {m, d, 4, 0}};
}

std::vector<VibrationPanel::PulseStep> VibrationPanel::SequenceB() {
    constexpr int m = VibrationConstant::_mediumAmplitude;
    constexpr int h = VibrationConstant::_heavyAmplitude;
    // The waits count in the hard duration, the pulses in the very hard one.
    constexpr int64_t d = VibrationConstant::_levelHardDuration;
    constexpr int64_t sd = VibrationConstant::_levelSuperHardDuration;
    const double shortWait = Ms(3 * d);
    const double trainWait = Ms(9 * d);
    // The first three waits add up to 3d + 9d + 0.78 s - 12d, so the second half starts 0.78 s
    // after the first whatever d is; a change to one wait needs a matching change here.
    const double longWait = 0.78 - Ms(12 * d);
    return {{m, sd, 2, shortWait}, {h, sd, 8, trainWait}, {m, sd, 2, longWait},
            {m, sd, 2, shortWait}, {h, sd, 8, trainWait}, {m, sd, 2, 0}};
}

const std::array<VibrationPanel::TimedPattern, 6>& VibrationPanel::TimedPatterns() {
    // Made on the first call and kept for the whole run, so returned references stay valid. Bind
    // picks entries by position, so reordering them changes what the buttons play. Start times and
    // amplitudes pair up by index and must be equally long. Within a burst the starts are 30 ms
    // apart, the same as TimedEntryDuration, so one pulse ends where the next begins: 145, 175,
    // 205, 235.
    static const std::array<TimedPattern, 6> patterns{{
        {"Hard 2", {145, 175, 205, 235, 915, 945, 975, 1005}, {50, 190, 190, 50, 50, 190, 190, 50}},
        {"Hard 3", {145, 175, 945, 975}, {190, 190, 190, 190}},
        {"Hard 4", {175, 205, 235, 945, 975, 1005}, {190, 190, 50, 190, 190, 50}},
        {"Super Hard 2",
         {130, 160, 190, 220, 250, 900, 930, 960, 990, 1020},
         {110, 190, 190, 190, 110, 110, 190, 190, 190, 110}},
        {"Super Hard 3", {160, 190, 220, 930, 960, 990}, {190, 190, 190, 190, 190, 190}},
        {"Super Hard 4", {175, 205, 235, 265, 945, 975, 1005, 1035}, {190, 190, 190, 110, 190, 190, 190, 110}},
    }};
    return patterns;
}

// " 100, 50,,+200" gives 100, 50 and 200; "," gives an empty list, while "1.5", "+" and
// "3000000000" give no list at all. One bad part rejects the whole text, so a mistyped pattern is
// not played in part.
std::optional<std::vector<int32_t>> VibrationPanel::ParseIntArray(std::string_view text) {
    std::vector<int32_t> numbers;
    if (Trim(text).empty()) return numbers;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view part = Trim(text.substr(start, comma - start));
        // Moved on before an empty part is skipped, or the loop would stay on that part forever.
        start = comma + 1;
        if (part.empty()) continue;
        // A leading plus is a whole number too; from_chars takes only the minus.
        if (part.front() == '+' && part.size() > 1 && part[1] != '-') part.remove_prefix(1);
        int32_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character it cannot use, so without the end check "12ab"
        // would pass as 12.
        if (error != std::errc() || end != part.data() + part.size()) return std::nullopt;
        numbers.push_back(value);
    }
    return numbers;
}

void VibrationPanel::BuildPage(platform::GameObject& root) {
    if (!root.GetComponent<platform::Image>()) root.AddComponent<platform::Image>()->SetColor({0, 0, 0, 0.85f});
    if (!root.GetComponent<VibrationPanel>()) root.AddComponent<VibrationPanel>();
}

void VibrationPanel::Awake() {
    // Scene content binds the controls before the page first wakes; a page without them makes its own.
    if (!btnSoftImpact) BuildControls();
    // Comes after BuildControls, because Bind skips buttons that are still null and its flag
    // prevents a second try.
    Bind();
}

void VibrationPanel::BuildControls() {
    platform::GameObject& root = gameObject();
    platform::Text* title = UiTemplate::TextChild(root, "Title", {0, 805}, {600, 60}, "Vibration");
    title->SetFontSize(34);
    title->SetAlignment(platform::TextAlignment::Center);
    title->SetRaycastTarget(false);

    constexpr float left = -215, right = 215;
    // Rows are 110 apart, from 680 for row 0 down to -310 for row 9, which leaves 20 between
    // buttons 90 high. Columns at -215 and 215 with buttons 400 wide leave 30 between them.
    const auto row = [](int i) { return 680.f - 110.f * static_cast<float>(i); };
    btnSoftImpact = MakeButton(root, "btnSoftImpact", {left, row(0)}, "Soft impact");
    btnLightImpact = MakeButton(root, "btnLightImpact", {right, row(0)}, "Light impact");
    btnMediumImpact = MakeButton(root, "btnMediumImpact", {left, row(1)}, "Medium impact");
    btnHeavyImpact = MakeButton(root, "btnHeavyImpact", {right, row(1)}, "Heavy impact");
    btnRigidImpact = MakeButton(root, "btnRigidImpact", {left, row(2)}, "Rigid impact");
    btnMultiThreads = MakeButton(root, "btnMultiThreads", {right, row(2)}, "Multi threads");
    btnHard1 = MakeButton(root, "btnHard1", {left, row(3)}, "Hard 1");
    btnSuperHard1 = MakeButton(root, "btnSuperHard1", {right, row(3)}, "Super Hard 1");
    btnHard2 = MakeButton(root, "btnHard2", {left, row(4)}, "Hard 2");
    btnSuperHard2 = MakeButton(root, "btnSuperHard2", {right, row(4)}, "Super Hard 2");
    btnHard3 = MakeButton(root, "btnHard3", {left, row(5)}, "Hard 3");
    btnSuperHard3 = MakeButton(root, "btnSuperHard3", {right, row(5)}, "Super Hard 3");
    btnHard4 = MakeButton(root, "btnHard4", {left, row(6)}, "Hard 4");
    btnSuperHard4 = MakeButton(root, "btnSuperHard4", {right, row(6)}, "Super Hard 4");
    inputFieldPattern = MakeInput(root, "inputFieldPattern", {0, row(7)}, "Durations (ms): 100,50,200");
    inputFieldAmplitudePattern =
        MakeInput(root, "inputFieldAmplitudePattern", {0, row(8)}, "Amplitudes (0-255, -1): 255,0,128");
    btnHardTestPattern = MakeButton(root, "btnHardTestPattern", {0, row(9)}, "Test pattern");
}

void VibrationPanel::Bind() {
    if (bound_) return;
    bound_ = true;
    // Scene content may hand buttons that outlive the page: a click after it is gone does nothing.
    const platform::Ref<VibrationPanel> self(this);
    // The actions are plain function pointers, so they can capture nothing; the page reaches them
    // as the argument, after self has been tested.
    const auto on = [self](const platform::Ref<platform::Button>& button, void (*action)(VibrationPanel&)) {
        if (!button) return;
        button->onClick.AddListener([self, action] {
            if (self) action(*self);
        });
    };
    on(btnSoftImpact, [](VibrationPanel& p) { p.OnClickImpact(VibrationType::ImpactSoft); });
    on(btnLightImpact, [](VibrationPanel& p) { p.OnClickImpact(VibrationType::ImpactLight); });
    on(btnMediumImpact, [](VibrationPanel& p) { p.OnClickImpact(VibrationType::ImpactMedium); });
    on(btnHeavyImpact, [](VibrationPanel& p) { p.OnClickImpact(VibrationType::ImpactHeavy); });
    on(btnRigidImpact, [](VibrationPanel& p) { p.OnClickImpact(VibrationType::ImpactRigid); });
    on(btnMultiThreads, [](VibrationPanel& p) { p.OnClickMultiThreads(); });
    on(btnHard1, [](VibrationPanel& p) { p.OnClickHard1(); });
    // The numbers are positions in TimedPatterns: 0 to 2 are the hard patterns, 3 to 5 the very
    // hard ones.
    on(btnHard2, [](VibrationPanel& p) { p.OnClickTimedPattern(0); });
    on(btnHard3, [](VibrationPanel& p) { p.OnClickTimedPattern(1); });
    on(btnHard4, [](VibrationPanel& p) { p.OnClickTimedPattern(2); });
    on(btnSuperHard1, [](VibrationPanel& p) { p.OnClickSuperHard1(); });
    on(btnSuperHard2, [](VibrationPanel& p) { p.OnClickTimedPattern(3); });
    on(btnSuperHard3, [](VibrationPanel& p) { p.OnClickTimedPattern(4); });
    on(btnSuperHard4, [](VibrationPanel& p) { p.OnClickTimedPattern(5); });
    on(btnHardTestPattern, [](VibrationPanel& p) { p.OnClickHardTestPattern(); });
}

void VibrationPanel::OnClickImpact(VibrationType type) {
    SettingManager::Vibrate(type);
}

void VibrationPanel::OnClickMultiThreads() {
    // Three workers enter the typed vibration at the same moment: that path reads only the
    // switch's thread-safe copy, logs and hands the request to the vibrator. The copy is brought
    // up to the player's switch first, here on the main thread.
    SettingManager::RefreshVibrationSwitch();
    std::vector<platform::WorkerTask> started;
    for (VibrationType type : {VibrationType::ImpactLight, VibrationType::ImpactMedium, VibrationType::ImpactHeavy})
        started.push_back(platform::WorkerTask::Run([type](const platform::CancellationToken&) { SettingManager::Vibrate(type); }));
    workers_ = std::move(started);
}

void VibrationPanel::OnClickHard1() {
    PlayWarning();
    StartCoroutine(RunSequence(SequenceA()));
}

void VibrationPanel::OnClickSuperHard1() {
    PlayWarning();
    StartCoroutine(RunSequence(SequenceB()));
}

void VibrationPanel::OnClickTimedPattern(size_t index) {
    // Tested before the warning, so an index out of range makes neither sound nor vibration.
    if (index >= TimedPatterns().size()) return;
    PlayWarning();
    const TimedPattern& pattern = TimedPatterns()[index];
    SettingManager* haptics = Haptics();
    if (!haptics) return;
    std::vector<int64_t> durations(pattern.startTimes.size(), TimedEntryDuration);
    haptics->VibratePattern(pattern.amplitudes, Frequency, std::move(durations), pattern.startTimes);
}

// The warning sounds before the texts are examined, so a refused pattern is heard too. Both texts
// must parse, then each number must be in range, and the vibration is requested after that.
// "100,50,200" with "255,0,128" asks for 100 ms at 255, a pause of 50 ms and 200 ms at 128.
void VibrationPanel::OnClickHardTestPattern() {
    PlayWarning();
    const auto durations = ParseIntArray(inputFieldPattern ? inputFieldPattern->text() : std::string());
    const auto amplitudes =
        ParseIntArray(inputFieldAmplitudePattern ? inputFieldAmplitudePattern->text() : std::string());
    if (!durations || !amplitudes) {
        Feedback(NumberOnlyMessage);
        return;
    }
    // No durations means nothing to play and is not treated as a mistake, so no tooltip appears;
    // the amplitudes are then not range-checked either.
    if (durations->empty()) return;
    // Checked here: the vibrator takes only these, and a duration of 0 or less would be no step.
    for (int32_t duration : *durations) {
        if (!IsPlayableDuration(duration)) {
            Feedback(NumberOnlyMessage);
            return;
        }
    }
    for (int32_t amplitude : *amplitudes) {
        if (!IsPlayableAmplitude(amplitude)) {
            Feedback(NumberOnlyMessage);
            return;
        }
    }
    SettingManager* haptics = Haptics();
    if (!haptics) return;
    // Lists of different lengths are the service's to refuse (it logs why).
    haptics->VibratePatternAndroid(std::vector<int>(amplitudes->begin(), amplitudes->end()),
                                   std::vector<int64_t>(durations->begin(), durations->end()));
}

void VibrationPanel::PlayWarning() {
    // A missing service is passed over silently here; Haptics logs it when the vibration itself is
    // asked for.
    if (SettingManager* haptics = SettingManager::Find()) haptics->PlaySound(EnumAudio::warning);
}

void VibrationPanel::Feedback(const std::string& text) {
    lastMessage_ = text;
    KitTooltipManager::Show(text, MessageSeconds);
}

// The steps are taken by value because the coroutine runs on after the handler has returned. The
// due time is a point on the clock, not a length: if two waits of 0.15 s follow each other and the
// first ends 0.02 s late, the second still ends at 0.30 s.
platform::Routine VibrationPanel::RunSequence(std::vector<PulseStep> steps) {
    double due = platform::Time::timeAsDouble();
    for (const PulseStep& step : steps) {
        // Looked up anew at each step, since the service may be gone after a wait; the rhythm goes
        // on without it.
        if (SettingManager* haptics = Haptics())
            haptics->VibratePattern(step.amplitude, Frequency, step.duration, step.count, 0, 0, true);
        if (step.waitSeconds <= 0) continue;
        due += step.waitSeconds;
        // The due time is copied into the test, and the small tolerance keeps a rounding error
        // from costing one more frame.
        const platform::WaitUntil stepEnd{[due] { return platform::Time::timeAsDouble() + 1e-6 >= due; }};
        co_await stepEnd;
    }
}
