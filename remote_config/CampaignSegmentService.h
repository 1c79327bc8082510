#pragma once
// The attribution campaign segment: which campaign rule the player's install matched. The
// resolution itself comes with the attribution campaigns; the event is what its listeners need.
#include <string>

#include "platform/bus/Event.h"

// The outcome of a resolution, handed to the listeners.
struct CampaignSegmentMatch {
    std::string Id;  // the matched rule's id
    std::string SegmentName;
    std::string ScriptKey;
};

class CampaignSegmentService {
  public:
    // Raised once, when the segment is resolved.
    static inline platform::Event<const CampaignSegmentMatch&> OnSegmentResolved;
};
