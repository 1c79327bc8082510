#pragma once
// Writes a campaign segment's script (a JSON object of remote-value key -> value) into the device
// store, exactly as a fetched value would be written, so reads through CV_Data follow the segment
// until the next fetch cycle rewrites the copies (the tracker applies it again then).
#include <string_view>

class CampaignSegmentScriptApplier {
  public:
    // Number of keys written. Keys without a row in the default table, nulls and values that do
    // not convert to the row's type are skipped with a log line; the store is flushed once when
    // anything was written.
    static int Apply(std::string_view scriptDetailJson);
};
