#pragma once
// The event framework's rollback layer as the home screen sees it: each visit of the home screen
// is a session, opened when the screen is made and closed when it goes. Cycle changes made during
// a session are what the rollback layer can take back; that layer comes with the event framework,
// so a session here only carries its token.
#include <cstdint>

class EventCycleRollbackHooks {
  public:
    // Opens a session and answers its token (never 0; 0 means "no session").
    static int64_t BeginHomeSession();
    // Closes the session. A token of 0 is ignored; a token that names no open session is logged as
    // an error and changes nothing.
    static void EndHomeSession(int64_t token);
    // The session open now, 0 when none.
    static int64_t OpenHomeSession() { return open_; }

  private:
    static inline int64_t open_ = 0;
    static inline int64_t lastToken_ = 0;
};
