/*
 * Asks the wrapped condition and negates its answer; a missing one returns early, so the negation
 * never sees it.
 */
#include "framework/bases/Invert.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

bool Invert::Check() {
    MonoCondition* inner = condition.Get();
    if (inner == nullptr) {
        platform::Debug::LogError("[Invert] no condition set on " + gameObject().name() + "; answering false");
        return false;
    }
    return !inner->Check();
}
