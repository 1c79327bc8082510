#pragma once
// Local notifications as the app's life cycle drives them: entry and every resume (OnEnterGame)
// clear what is scheduled; every pause (Rebuild) plans a fresh batch; quitting re-plans only when
// no plan was built since the last entry, so a pause followed by a quit plans once.
//
// The history, the planner, the candidate sources and the Android scheduling come with local
// notifications; the headless build has no notification service, so a rebuild plans nothing and
// schedules nothing yet. None of the operations throws.
#include <cstdint>

class LocalNotificationService {
  public:
    static void OnEnterGame();
    // A rebuild that fails leaves the plan unbuilt, so the quit path tries again.
    static void Rebuild();
    static void RebuildOnQuit();

    // A plan was built since the last entry.
    static bool RebuiltSinceEnter() { return rebuiltSinceEnter_; }
    // Rebuilds run in this process, for tests.
    static int32_t RebuildCount() { return rebuildCount_; }
    // Back to a fresh process: no plan, no rebuild counted. For tests.
    static void ResetForTests() {
        rebuiltSinceEnter_ = false;
        rebuildCount_ = 0;
    }

  private:
    static inline bool rebuiltSinceEnter_ = false;
    static inline int32_t rebuildCount_ = 0;
};
