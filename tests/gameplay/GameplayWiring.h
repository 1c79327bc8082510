#pragma once
// The puzzle core's seams and level-win grants as the boot registers them (wiring::Gameplay), for
// a test that builds the level scene or plays a level without the boot; removed again when the
// test ends. A fixture's first member, so it outlives everything the test built. Nested guards
// (several levels alive at once) wire once, and unwire with the last.
#include "boot/wiring/Wiring.h"

namespace gameplay_test {

struct ScopedGameplayWiring {
    ScopedGameplayWiring() {
        if (depth()++ == 0) wiring::Gameplay();
    }
    ~ScopedGameplayWiring() {
        if (--depth() == 0) wiring::UnwireGameplay();
    }
    ScopedGameplayWiring(const ScopedGameplayWiring&) = delete;
    ScopedGameplayWiring& operator=(const ScopedGameplayWiring&) = delete;

  private:
    static int& depth() {
        static int value = 0;
        return value;
    }
};

}  // namespace gameplay_test
