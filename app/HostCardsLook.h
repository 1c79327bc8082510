#pragma once
// A curious player's look at one card of the album, inside the album visit (HostVisits.h): on the
// set page the pager shows, a card picked by the session's draw is tapped, its enlarged card
// awaited until its flight ends and its close button comes, read ("visit: card 1-3 Rare, owned ×1,
// new": "new" while the card wears its new mark; "visit: card 2-4 Legendary, locked" for one not
// owned), and closed with that button, which marks the card as seen; the look ends once the
// enlarged card is gone.
//
// And a look at the stamp card between its own showings, at the home screen: the home screen's stamp
// card button tapped ("visit: stamp_card 1/3 (Tier1)"), done once the card's popup shows, which the
// home visit then answers as any of its showings ("stamp card popup: 1/3 (Tier1), reason Manual", its
// close, or its collect for a full card). No button on the screen (no cycle open): nothing to look at,
// and no line. Internal to the host.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/bus/Event.h"

class FrameBase;

namespace tanglory {

class AlbumCardLook {
  public:
    // A finger lands once the card has been reachable this long (the page slides in first).
    static constexpr double kSteadySeconds = 0.3;

    // draw: the session's draw, which picks the card among those the page shows.
    explicit AlbumCardLook(uint64_t draw) : draw_(draw) {}

    enum class Step { Busy, Done };
    // Called every frame while the album pager shows; the caller bounds the wait.
    Step Poll(double now);

    // "1-3 Rare, owned ×1, new" for the card at set and card (from 1), as the line reads it.
    static std::string CardText(int set, int card, const std::string& rarity, int32_t quantity, bool isNew);

  private:
    enum class Phase { Pick, Open, Close };
    Phase phase_ = Phase::Pick;
    uint64_t draw_;
    std::optional<double> steadySince_;
};

class StampCardLook {
  public:
    // A finger lands once the button has been reachable this long; a tap the game turned away (its
    // flow was still running) is made again after kRetapSeconds.
    static constexpr double kSteadySeconds = 0.3;
    static constexpr double kRetapSeconds = 1.0;

    StampCardLook();
    ~StampCardLook();
    StampCardLook(const StampCardLook&) = delete;
    StampCardLook& operator=(const StampCardLook&) = delete;

    enum class Step { Busy, Done };
    // Called every frame of the visit while the player is at home; the caller bounds the wait.
    Step Poll(double now);

  private:
    std::optional<double> steadySince_;
    std::optional<double> tappedAt_;
    bool opened_ = false;
    platform::Delegate<FrameBase*> shown_;
};

}  // namespace tanglory
