#pragma once
// Analytics reports each grant and spend of ResourceEvents before OnResource is raised. It lies
// above the record, so it hands its reporter in as its library starts (Metricove.cpp); without
// one the event is only raised.
#include "player_data/record/ResourceEvents.h"

class ResourceEventsReporter {
  public:
    using Reporter = void (*)(const ResourceEvent&);

    // Answers the reporter it replaces, so a test can put it back.
    static Reporter Set(Reporter reporter) {
        Reporter previous = _reporter;
        _reporter = reporter;
        return previous;
    }
    static void Report(const ResourceEvent& event) {
        if (_reporter) _reporter(event);
    }

  private:
    // Constant-initialized, so a reporter handed in while the libraries start is never overwritten.
    static inline Reporter _reporter = nullptr;
};
