/*
 * Turns six developer buttons into calls on the win-streak manager. BuildPage creates the panel
 * and its buttons on the page root and ends with Bind, which wires each button to one action. An
 * action looks the manager up at the moment of the tap, hands it a win or a loss and logs the
 * level read back; the tutorial reset writes a flag in GameData instead. The panel holds no streak
 * of its own, so it has nothing to keep in step with the manager.
 */
#include "devtools/WinStreakPanel.h"

#include <algorithm>
#include <cstdint>

#include "devtools/ScenePageControls.h"
#include "events/streaks/win_streak/WinStreakManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"

namespace {

using scene_page::CaptionedButton;

}  // namespace

void WinStreakPanel::BuildPage(platform::GameObject& root) {
    auto* panel = root.AddComponent<WinStreakPanel>();
    panel->btnAddStreak = CaptionedButton(root, "BtnAddStreak", {-170, 300}, "Streak +1");
    panel->btnAdd10Streak = CaptionedButton(root, "BtnAdd10Streak", {170, 300}, "Streak +10");
    panel->btnAddFullStreak = CaptionedButton(root, "BtnAddFullStreak", {-170, 200}, "Streak max");
    panel->btnSimulateLose = CaptionedButton(root, "BtnSimulateLose", {170, 200}, "Simulate lose");
    panel->btnResetStreak = CaptionedButton(root, "BtnResetStreak", {-170, 100}, "Reset streak");
    panel->btnResetTut = CaptionedButton(root, "BtnResetTut", {170, 100}, "Reset tutorial");
    panel->Bind();
}

void WinStreakPanel::Bind() {
    // A second pass would add the listeners again, and one tap on "Streak +1" would then apply two
    // wins.
    if (bound_) return;
    bound_ = true;
    if (btnAddStreak) btnAddStreak->onClick.AddListener([this] { AddStreak(1); });
    if (btnAdd10Streak) btnAdd10Streak->onClick.AddListener([this] { AddStreak(10); });
    if (btnAddFullStreak) btnAddFullStreak->onClick.AddListener([this] { AddFullStreak(); });
    if (btnSimulateLose) btnSimulateLose->onClick.AddListener([this] { SimulateLose(); });
    if (btnResetStreak) btnResetStreak->onClick.AddListener([this] { ResetStreak(); });
    if (btnResetTut) btnResetTut->onClick.AddListener([this] { ResetTutorial(); });
}

void WinStreakPanel::AddStreak(int delta) {
    WinStreakManager* manager = WinStreakManager::Existing();
    if (!manager) return;
    manager->ApplyWin(delta);
    platform::Debug::Log(platform::Format("Win Streak increased to: {0}", manager->StreakLevel()));
}

void WinStreakPanel::AddFullStreak() {
    WinStreakManager* manager = WinStreakManager::Existing();
    if (!manager) return;
    const WinStreakStrategySO* strategy = manager->CurrentStrategy();
    // Without a strategy the maximum counts as 0. With a maximum of 10 and a level of 7 the win
    // below is 3; a level above the maximum is clamped to a win of 0, not a negative one.
    const int32_t maxStreak = strategy ? strategy->MaxStreak() : 0;
    // At the maximum this is a win of 0, which the manager ignores.
    manager->ApplyWin(std::max(0, maxStreak - manager->StreakLevel()));
    platform::Debug::Log(platform::Format("Win Streak set to max: {0}", manager->StreakLevel()));
}

void WinStreakPanel::SimulateLose() {
    WinStreakManager* manager = WinStreakManager::Existing();
    if (!manager) return;
    manager->ApplyLose();
    platform::Debug::Log(platform::Format("Win Streak floored to checkpoint: {0}", manager->StreakLevel()));
}

void WinStreakPanel::ResetStreak() {
    WinStreakManager* manager = WinStreakManager::Existing();
    if (!manager) return;
    const int32_t zero = 0;
    // The pointer to 0 asks for a fall to 0, where SimulateLose passes nothing and ends at the
    // checkpoint.
    manager->ApplyLose(&zero);
    platform::Debug::Log("Win Streak hard-reset to 0");
}

void WinStreakPanel::ResetTutorial() {
    // Like every button of the page, nothing without the event's manager.
    if (!WinStreakManager::Existing()) return;
    if (GameData* data = GameData::Instance()) data->SetHasStartWinStreak(false);
}
