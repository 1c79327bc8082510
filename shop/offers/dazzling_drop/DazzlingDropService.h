#pragma once
// The Dazzling Drop offer. Only the payload access and the login check the start-up runs are here;
// starting a session (which stores the payload), its popup and its step come with the offer events.
#include <memory>

#include "shop/offers/dazzling_drop/DazzlingDropPayload.h"

class DazzlingDropService {
  public:
    // The login check at start-up, after a cloud reload and at a day change: a stored payload
    // last seen on an earlier local day gets its daily popup flag cleared and is saved.
    static void TriggerLoginGame();

    // The stored "dazzling_drop" payload, or none; never creates one.
    static std::shared_ptr<DazzlingDropPayload> FindPayload();
    // Stores the payload; a null payload is refused with an error.
    static void SavePayload(std::shared_ptr<DazzlingDropPayload> payload);
};
