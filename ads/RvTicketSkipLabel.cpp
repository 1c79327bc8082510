/*
 * Puts a ticket label under a button and keeps its visibility in step with the player's ticket
 * count, which is polled on every Update. The component sits on the button, so hiding the label
 * does not deactivate its own object.
 */
#include "ads/RvTicketSkipLabel.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "player_data/record/GameData.h"

RvTicketSkipLabel* RvTicketSkipLabel::Attach(platform::Button* button) {
    if (!button) return nullptr;
    platform::GameObject& host = button->gameObject();
    if (auto* existing = host.GetComponent<RvTicketSkipLabel>()) return existing;
    auto* labelObject =
        platform::GameObject::CreateWith<platform::RectTransform>(LabelName, &host.transform());
    labelObject->SetActive(ShouldShow());
    auto* component = host.AddComponent<RvTicketSkipLabel>();
    component->label = labelObject;
    return component;
}

bool RvTicketSkipLabel::ShouldShow() {
    const GameData* data = GameData::Instance();
    return data && data->RvTicket() > 0;
}

void RvTicketSkipLabel::Update() {
    auto* object = label.Get();
    if (!object) return;
    const bool show = ShouldShow();
    // SetActive runs only when the state changes, not every frame.
    if (object->activeSelf() != show) object->SetActive(show);
}
