#include "gameplay/tutorials/EventManager.h"

#include <map>

namespace {

using Table = std::map<std::string, platform::Event<>, std::less<>>;

Table& TheTable() {
    static Table table;
    return table;
}

}  // namespace

void EventManager::AddListener(const std::string& name, Callback callback) {
    TheTable()[name].Add(std::move(callback));
}

void EventManager::RemoveListener(const std::string& name, const Callback& callback) {
    auto found = TheTable().find(name);
    if (found != TheTable().end()) found->second.Remove(callback);
}

void EventManager::Trigger(const std::string& name) {
    // Copied out of the table: a callback may add a name (and so move map nodes' neighbours) or
    // remove itself; the raise keeps walking the list it started with.
    auto found = TheTable().find(name);
    if (found != TheTable().end() && !found->second.Empty()) {
        const platform::Event<> raise = found->second;
        raise.Invoke();
    }
    OnTriggered().Invoke(name);
}

size_t EventManager::ListenerCount(const std::string& name) {
    auto found = TheTable().find(name);
    return found == TheTable().end() ? 0 : found->second.Count();
}

void EventManager::Clear() {
    TheTable().clear();
}

platform::Event<const std::string&>& EventManager::OnTriggered() {
    static platform::Event<const std::string&> event;
    return event;
}
