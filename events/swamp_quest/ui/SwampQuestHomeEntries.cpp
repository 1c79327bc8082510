#include "events/swamp_quest/ui/SwampQuestHomeEntries.h"

#include <string>
#include <utility>

#include "events/swamp_quest/ui/SwampQuestTemplateParts.h"
#include "events/swamp_quest/SwampQuestConfig.h"
#include "events/swamp_quest/SwampQuestTimer.h"
#include "events/swamp_quest/ui/SwampQuestHomeIcon.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "home/screen/HomeEntries.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr const char* EntryId = "swamp_quest";
// In the right column after the stamp card's button (300), before the card tab (1000).
constexpr int32_t BuildOrder = 400;
constexpr const char* ButtonName = "SwampQuestHomeIcon";
constexpr const char* DotName = "SwampQuestRedDot";
// The icon's own object stays active beside the column (so its once-a-second refresh runs while
// the button is hidden, and the button shows as soon as a window opens); the column's button is its
// content, so a hidden button leaves no gap in the column.
constexpr const char* IconName = "SwampQuestHomeIconLogic";
constexpr const char* FinishedTerm = "TOKEN_TIMER_FINISHED";

platform::GameObject* Label(platform::GameObject& parent, const char* name, const std::string& text) {
    platform::Text* label = SwampQuestTemplateParts::Label(parent, name, {0, -44}, {130, 40}, text);
    label->gameObject().SetActive(false);
    return &label->gameObject();
}

void BuildButton(HomeEntryBuild& build) {
    if (!build.rightColumn) return;
    platform::Button* face = build.button(*build.rightColumn, "RightButtons", ButtonName, "Swamp");
    platform::GameObject& object = face->gameObject();
    KitButton* kit = object.GetComponent<KitButton>();
    if (!kit) kit = object.AddComponent<KitButton>();
    platform::GameObject* dot = build.dot(*face, std::string("RightButtons/") + ButtonName, DotName);

    // The run's countdown: the current milestone's deadline, then the run's end.
    SwampQuestTimer* companion =
        SwampQuestTemplateParts::Countdown(object, {0, -44}, {130, 40}, SwampQuestTimer::Target::Run);
    platform::GameObject* timerObject = &companion->gameObject();
    timerObject->SetActive(false);

    platform::GameObject* start = Label(object, "StartLabel", "START");
    platform::GameObject* finished =
        Label(object, "FinishedLabel", TMPLocalizeUtils::GetLocalizedString(FinishedTerm));

    platform::GameObject* host = UiTemplate::Child(build.frame.gameObject(), IconName);
    auto* icon = host->AddComponent<SwampQuestHomeIcon>();
    icon->eventId = SwampQuestDefinitions::EventId;
    icon->content = &object;
    icon->button = kit;
    icon->timer = companion;
    icon->timerLabel = timerObject;
    icon->startLabel = start;
    icon->finishedLabel = finished;
    icon->redDot = dot;
}

}  // namespace

void RegisterSwampQuestHomeEntries() {
    HomeEntry entry;
    entry.buildRight = {BuildOrder, &BuildButton};
    HomeEntries::Register(EntryId, std::move(entry));
}

void UnregisterSwampQuestHomeEntries() {
    HomeEntries::Unregister(EntryId);
}
