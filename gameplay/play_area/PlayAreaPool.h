#pragma once
// Keeps the boxes, the locks of the box places and the waiting slots of the play area from one
// level to the next. When the level scene goes, its box row and waiting area give their copies
// back first (the scene's destruction would reach them at once); a level loaded again in its scene
// gives back its locks and waiting slots the same way (its boxes go back to the scene's own box
// pool). They wait, inactive, under a holder kept across scene loads. The next level's box row and
// waiting area take one of the same template instead of building a new copy, and it comes out as a
// new copy would: renewed in the creation order, woken again, every object of its tree set back to
// what its template's build holds (names, flags, placement, materials, colliders, the box's and
// slots' own state), named and placed like a copy.
//
// A copy whose tree is no longer its template's (an extra child or component, one gone) or that
// a tween still moves is not taken back: its level destroys it as before.
//
// The pool belongs to the engine that filled it: with another engine it starts empty.
#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"

class PlayAreaPool {
  public:
    // Objects waiting at most for one template; more are left to their level.
    static constexpr size_t MaxIdlePerTemplate = 64;

    // A waiting copy of the template object under the parent, as platform::Instantiate makes it
    // (the template's name with "(Clone)", its local placement, its active flag, so it wakes now
    // when active in the hierarchy); none when no copy of the template waits or without a parent.
    static platform::GameObject* Take(const platform::GameObject& original, platform::Transform* parent);

    // Takes back a copy of the template: it moves under the holder (which disables it). A copy of
    // another template, not alive, tweening, or whose tree is no longer the template's is left
    // where it is (answers false).
    static bool TakeBack(const platform::GameObject& original, platform::GameObject& copy);

    static size_t IdleCount();
    // Destroys what waits and forgets everything (tests, engine shutdown).
    static void Clear();

  private:
    static void DropIfEngineGone();
    static platform::GameObject* Holder();

    static inline std::map<std::string, std::vector<platform::Ref<platform::GameObject>>, std::less<>> idle_;
    static inline platform::Ref<platform::GameObject> holder_;
};
