#pragma once
// A marker with a label, to tag scene objects and find them again by that label.
#include <string>
#include <vector>

#include "platform/engine/Component.h"

namespace platform {
class GameObject;
}

class DummyBehaviour : public platform::Behaviour {
  public:
    std::string label;

    // A new marker on the object (also when it has one already).
    static DummyBehaviour* Add(platform::GameObject* go, const std::string& label = "");
    // The object's first marker, else a new one with `newLabel`.
    static DummyBehaviour* Get(platform::GameObject* go, const std::string& newLabel = "");
    // A new scene object named `name` carrying a marker.
    static DummyBehaviour* Create(const std::string& name, const std::string& label = "");
    // The first marker in the active scene whose label equals `label` exactly (case counts).
    static DummyBehaviour* Search(const std::string& label);
    // Every such marker, root after root, gathered when called.
    static std::vector<DummyBehaviour*> SearchAll(const std::string& label);

    bool IsLabel(const std::string& s) const { return label == s; }
};
