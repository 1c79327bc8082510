#pragma once
// The attempt queue of nightmare runs reported to the leaderboard service. Least form: only the
// clearing that an identity reset needs; the queue itself (its entries, re-sends and monitors)
// comes with the attempt work.
class DizivUdedaruveAttempt {
  public:
    static constexpr const char* QueueKey = "ynm_lb_attempt_queue";

    // Drops every pending attempt: deletes the stored queue and saves the store. Nothing without
    // a device store.
    static void ClearQueue();
};
