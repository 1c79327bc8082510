#pragma once
// The token pictures of the live events, one entry per event id, on one object that every reward
// display asks. It claims the instance at creation, survives scene loads, and gives the instance up
// when destroyed.
#include <string>
#include <vector>

#include "framework/bases/Singleton.h"

class EventTokenIcon : public Quickfen::Singleton<EventTokenIcon> {
  public:
    struct Entry {
        std::string eventId;
        std::string sprite;
    };
    std::vector<Entry> entries;

    // The sprite of the first entry with that event id; empty (none) when no entry has it.
    std::string GetIcon(const std::string& eventId) const;

    void OnAwake() override;
};
