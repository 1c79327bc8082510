#include "events/swamp_quest/ui/SwampQuestTemplateParts.h"

#include "events/TimerEvent.h"
#include "events/swamp_quest/SwampQuestConfig.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/UiLayout.h"

namespace SwampQuestTemplateParts {

platform::Text* Label(platform::GameObject& parent, const std::string& name, platform::Vector2 position,
                      platform::Vector2 size, const std::string& text, float fontSize) {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetRaycastTarget(false);
    if (fontSize > 0) UiLayout::Apply(label->gameObject(), UiLayout::Paint("", UiLayout::Label(fontSize)));
    return label;
}

SwampQuestTimer* Countdown(platform::GameObject& parent, platform::Vector2 position, platform::Vector2 size,
                           SwampQuestTimer::Target target, float fontSize) {
    platform::GameObject* timerObject = UiTemplate::Child(parent, "Timer", position, size);
    auto* countdown = timerObject->AddComponent<TimerEvent>();
    countdown->eventId = SwampQuestDefinitions::EventId;
    countdown->usePayloadTime = true;
    countdown->enableClockAnim = false;
    countdown->txt = Label(*timerObject, "TxtTime", {0, 0}, size, "", fontSize);
    auto* companion = timerObject->AddComponent<SwampQuestTimer>();
    companion->target = static_cast<int32_t>(target);
    return companion;
}

}  // namespace SwampQuestTemplateParts
