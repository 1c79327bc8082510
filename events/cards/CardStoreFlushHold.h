#pragma once
// Holds the device store's flushes for a scope: what the card album writes inside it (a card, the
// record that counts its draw) reaches the file in one flush at the end, or not at all.
#include "platform/engine/Engine.h"
#include "platform/store/DeviceStore.h"

class CardStoreFlushHold {
  public:
    CardStoreFlushHold() : store_(platform::Engine::CurrentStore()) {
        if (store_) store_->HoldFlushes();
    }
    ~CardStoreFlushHold() {
        if (store_) store_->ReleaseFlushes(true);
    }
    CardStoreFlushHold(const CardStoreFlushHold&) = delete;
    CardStoreFlushHold& operator=(const CardStoreFlushHold&) = delete;

  private:
    platform::DeviceStore* store_;
};
