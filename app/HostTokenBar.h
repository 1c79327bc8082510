#pragma once
// The token collection's home bar line. Internal to the host (Host.cpp polls it once after every
// frame).
//
// "token bar: 0.2 → 0.7, stage 2 paid +10 coins" once a home bar's catch-up has run: the fill the
// run started from and the one it ended on (one decimal), then each stage it paid (1-based) with
// what that stage granted. A chest's presentation on the way is tapped away by the success-popup
// lines; the line comes when the run has ended.
#include "platform/engine/Object.h"

class TokenStageProgressBar;

namespace tanglory {

class TokenBarLines {
  public:
    void Poll();

  private:
    // The bar whose run is under way (running, or held by a chest's presentation).
    platform::Ref<TokenStageProgressBar> running_;
};

}  // namespace tanglory
