/*
 * Looks a sprite up by walking the entries in order, and keeps the object alive across scene loads
 * only when it has no parent.
 */
#include "ui_kit/widgets/EventTokenIcon.h"

#include "platform/engine/GameObject.h"

void EventTokenIcon::OnAwake() {
    // Purchase presentations ask for tokens across scene changes.
    if (!transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
}

std::string EventTokenIcon::GetIcon(const std::string& eventId) const {
    for (const Entry& entry : entries)
        if (entry.eventId == eventId) return entry.sprite;
    return {};
}
