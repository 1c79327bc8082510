#pragma once
// Developer probe that writes a snapshot of the device store straight to the signed-in player's
// cloud copy (users/{uid}/saves/main), bypassing the sync's rule. For developer builds only
// (TANGLORY_DEVTOOLS): release builds do not have the class. No game code
// calls it; a developer puts it on an object and calls TestPush.
#if defined(TANGLORY_DEVTOOLS)
#define TANGLORY_FIRESTORE_PUSH_PROBE 1
#else
#define TANGLORY_FIRESTORE_PUSH_PROBE 0
#endif

#if TANGLORY_FIRESTORE_PUSH_PROBE
#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

class FirestorePushTest : public platform::Behaviour {
  public:
    // Logs "[FirestoreTest] Push OK uid=... at=..." or "[FirestoreTest] Push FAILED: ..."; without
    // a signed-in player "[FirestoreTest] No signed-in user." and nothing is written.
    platform::Task<> TestPush();
};
#endif
