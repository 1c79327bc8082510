/*
 * Every raise and every listener share one event, which is built on first use.
 */
#include "level_flow/tutorial/EventManager.h"

platform::Event<const std::string&>& EventManager::OnTriggered() {
    static platform::Event<const std::string&> event;
    return event;
}

void EventManager::Trigger(const std::string& key) {
    OnTriggered().Invoke(key);
}
