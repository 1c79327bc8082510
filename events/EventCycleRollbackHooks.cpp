#include "events/EventCycleRollbackHooks.h"

#include <string>

#include "platform/engine/Debug.h"

int64_t EventCycleRollbackHooks::BeginHomeSession() {
    // A new home screen can be made before the old one is destroyed (the scene swap destroys at
    // the end of the frame): the newer session replaces the older one.
    open_ = ++lastToken_;
    return open_;
}

void EventCycleRollbackHooks::EndHomeSession(int64_t token) {
    if (token == 0) return;
    if (token == open_) {
        open_ = 0;
        return;
    }
    if (token > lastToken_ || token < 0) {
        platform::Debug::LogError("[EventCycleRollback] EndHomeSession with unknown token " +
                                  std::to_string(token));
    }
    // An older session that a newer one replaced has nothing left to close.
}
