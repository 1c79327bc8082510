#pragma once
// The season pass's lines in the play session and how the host answers the pass's unlock,
// activate and explanation popups in the home flow, as a player does. Internal to the host.
//
// "pass: +<n> tokens (<total>), stage <before> → <after>" after the line of a won level that earned
//     pass tokens while the cycle is started: n the tokens the level added, total the cycle's tokens
//     after the grant, the stages those before and after the level reach.
// "pass: started <pass name>" in the frame a cycle is started (the unlock popup's Play).
// The unlock popup is answered with Play ("master pass: play"). The activate popup is closed
// without buying, the explanation once it shows its close button ("home flow: closed <template>"),
// unless a spender buys the pass there (BuyMasterPass: "pass: buy <product> (<track>)").
#include <cstdint>
#include <optional>

#include "Host.h"
#include "events/EventPayloadStorage.h"

class FrameBase;

namespace tanglory {

class MasterPassLines {
  public:
    // Before a level: the tokens it starts from.
    void LevelStarted();
    // After a level's line: prints what the level earned when it was won.
    void LevelEnded(bool won);

  private:
    int32_t before_ = 0;
};

// Watches the stored cycle every frame; a cycle seen unstarted and then started prints its line.
class MasterPassStartWatch {
  public:
    void Poll();

  private:
    EventPayloadStorage::FindMemo memo_;
    std::optional<bool> started_;  // none before the first look
};

// One look at the popup the flow waits on (every tap gap): answers it when it is the pass's unlock,
// activate or explanation popup, or when it is the pass board and one of those shows over it (the
// explanation the unlock popup opens over the board): taps the answer once it takes a tap and
// prints the answer's line at the first tap of each popup answered. False for any other popup.
bool AnswerMasterPassPopup(FrameBase& popup);

// The activate popup (the popup itself, not the board under it): taps the buy button of the track
// once it takes a tap, the store scripted to answer as asked. The ultimate track is the premium one
// when the popup offers no skip. False for any other popup, for PassTrack::None, or when the button
// does not show, takes no tap or is not one the player buys.
bool BuyMasterPass(FrameBase& popup, PlaySpending::PassTrack track, StoreAnswer answer,
                   const ProductFilter& buys = {});

}  // namespace tanglory
