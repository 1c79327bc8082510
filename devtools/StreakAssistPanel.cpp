/*
 * Each button press becomes a direct call on the streak assist manager or the player record; the
 * page keeps no copy of their state except the option number. BuildPage creates the controls and
 * then has Bind attach the listeners. The first OnEnable fills the option number, and from then on
 * both the option button and the start-level button send it to the manager. The manager is looked
 * up at every press, so without one a press reaches nothing.
 */
#include "devtools/StreakAssistPanel.h"

#include <string>

#include "events/streaks/streak_assist/StreakAssistManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/text/Format.h"
#include "platform/text/NumberFormat.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/CV_Data.h"
#include "devtools/ScenePageControls.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using scene_page::CaptionedButton;
using scene_page::kButtonSize;

StreakAssistManager* Manager() {
    return StreakAssistManager::HasInstance() ? StreakAssistManager::Instance() : nullptr;
}

}  // namespace

void StreakAssistPanel::BuildPage(platform::GameObject& root) {
    auto* panel = root.AddComponent<StreakAssistPanel>();
    // Two columns, filled row by row through integer division: level 3 lands at x = -170 + 340 =
    // 170 and y = 300 - 100 = 200.
    for (int level = 0; level < kStreakLevelButtons; ++level)
        panel->streakBtns.push_back(CaptionedButton(root, "StreakBtns" + std::to_string(level),
                                                    {-170.f + 340.f * static_cast<float>(level % 2),
                                                     300.f - 100.f * static_cast<float>(level / 2)},
                                                    "Streak " + std::to_string(level)));
    panel->streakTutResetBtn = CaptionedButton(root, "StreakTutResetBtn", {-170, -100}, "Reset intro");
    // The caption starts empty because ShowOption writes it once Bind has found the text.
    panel->streakOptBtn = CaptionedButton(root, "StreakOptBtn", {170, -100}, "");
    platform::GameObject* field = UiTemplate::Child(root, "StreakStartLevelInputField", {-170, -200}, kButtonSize);
    panel->streakStartLevelInputField = field->AddComponent<platform::InputField>();
    panel->streakStartLevelInputField->SetContentType(platform::InputField::ContentType::IntegerNumber);
    panel->streakStartLevelInputField->SetTextComponent(
        UiTemplate::TextChild(*field, "TxtStreakStartLevelInputField", {0, 0}, kButtonSize, ""));
    panel->streakStartLevelApplyBtn = CaptionedButton(root, "StreakStartLevelApplyBtn", {170, -200}, "Apply start level");
    panel->Bind();
}

void StreakAssistPanel::Bind() {
    // Listeners are added, not replaced, so a second pass would make every press act twice.
    if (bound_) return;
    bound_ = true;
    // Must come before ShowOption, which writes nothing while streakOptTxt is null.
    if (streakOptBtn) streakOptTxt = streakOptBtn->gameObject().GetComponentInChildren<platform::Text>(true);
    ShowOption();
    // The index is captured by value, so each button keeps its own level after the loop ends.
    for (size_t i = 0; i < streakBtns.size(); ++i)
        if (streakBtns[i])
            streakBtns[i]->onClick.AddListener([level = static_cast<int32_t>(i)] {
                if (StreakAssistManager* manager = Manager()) manager->SetStreakLevel(level);
            });
    if (streakTutResetBtn)
        streakTutResetBtn->onClick.AddListener([] {
            if (GameData* data = GameData::Instance()) data->SetHasSeenStreakAssistIntro(false);
        });
    if (streakOptBtn) streakOptBtn->onClick.AddListener([this] { OnClickStreakOptBtn(); });
    if (streakStartLevelApplyBtn)
        streakStartLevelApplyBtn->onClick.AddListener([this] { OnClickApplyStreakStartLevel(); });
}

void StreakAssistPanel::OnEnable() {
    // Later showings keep the option cycled by hand; reading again would overwrite it.
    if (!optionRead_) {
        optionRead_ = true;
        _streakAssistOpt = CV_Data::GetIntData(StreakAssistManager::RemoteConfigKey);
    }
    ShowOption();
}

void StreakAssistPanel::ShowOption() {
    if (streakOptTxt) streakOptTxt->SetText(platform::Format("StreakOpt: {0}", _streakAssistOpt));
}

// The double modulo also handles negatives: 2 gives 3 % 3 = 0, while -5 gives -4 % 3 = -1, then -1
// + 3 = 2.
void StreakAssistPanel::OnClickStreakOptBtn() {
    // A remote option outside 0..2 still lands in the cycle.
    _streakAssistOpt = ((_streakAssistOpt + 1) % 3 + 3) % 3;
    StreakAssistManager* manager = Manager();
    if (manager && _streakAssistOpt != 0) manager->EnableSystem(true);
    ShowOption();
    // 0 means no new start level here. It cannot be mistaken for one, since the apply button sends
    // only values above 3.
    if (manager) manager->AdjustStreakAssistForDevTool(_streakAssistOpt, 0);
}

void StreakAssistPanel::OnClickApplyStreakStartLevel() {
    if (!streakStartLevelInputField) return;
    int32_t startLevel = 0;
    // Text that does not parse is refused before the range test; 3 is still refused and 4 is the
    // first value accepted.
    if (!platform::TryParseInt32(streakStartLevelInputField->text(), startLevel) || startLevel <= 3) {
        platform::Debug::LogWarning("[DEVTOOL] Streak start level ignored: a whole number above 3 is needed");
        return;
    }
    // Sends the current option along unchanged and, unlike the option button, does not call
    // EnableSystem.
    if (StreakAssistManager* manager = Manager()) manager->AdjustStreakAssistForDevTool(_streakAssistOpt, startLevel);
}
