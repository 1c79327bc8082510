#pragma once
// The attribution campaign segment: which campaign rule the player's install matched, stored once
// and for good in the device store (the keys travel with the cloud save).
#include <cstdint>
#include <string>

#include "platform/bus/Event.h"

// The outcome of a resolution, handed to the listeners.
struct CampaignSegmentMatch {
    std::string Id;  // the matched rule's id
    std::string SegmentName;
    int32_t ScriptKey = 0;
};

enum class CampaignSegmentType : int32_t { IAA = 0, Blended = 1, IAP = 2, Tapjoy = 3 };

class CampaignSegmentService {
  public:
    static constexpr const char* ResolvedKey = "campaign_segment_resolved";
    static constexpr const char* IdKey = "campaign_segment_id";
    static constexpr const char* NameKey = "campaign_segment_name";
    static constexpr const char* LegacySegmentKey = "campaign_segment_script";
    static constexpr const char* DefaultSegmentId = "0";
    static constexpr const char* DefaultSegmentName = "IAA";

    // The segment every install gets when no rule can ever match.
    static CampaignSegmentMatch DefaultMatch() { return {DefaultSegmentId, DefaultSegmentName, 0}; }

    // Read from the device store; false / empty without a store.
    static bool IsResolved();
    static std::string CurrentSegmentId();    // trimmed
    static std::string CurrentSegmentName();  // trimmed

    // Stores the match for good and raises OnSegmentResolved. Refused (false) when there is no
    // match, a segment is already resolved, the id is blank or there is no store. The caller
    // applies the segment's script first.
    static bool Resolve(const CampaignSegmentMatch* match);
    static bool Resolve(const CampaignSegmentMatch& match) { return Resolve(&match); }

    // Older saves kept only an integer segment: when resolved without an id, the integer (default
    // 0) becomes the id. True when it migrated.
    static bool MigrateLegacySegmentIdIfNeeded();

    // Raised once, when the segment is resolved.
    static inline platform::Event<const CampaignSegmentMatch&> OnSegmentResolved;
};
