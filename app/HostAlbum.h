#pragma once
// The card album's screens in the host. Internal to the host (Host.cpp).
//
// WalkAlbum is the `cards --album` walk after the boot: it taps the menu bar's Card tab, taps the
// first set's tile, then prints one line per page the album pager shows while it taps the next
// arrow through every set ("album page 01/03: set 1 2/4 owned, 1 new (open)"), and closes the
// pager and goes back to the Home tab. Each wait is bounded.

namespace platform {
class Engine;
}

namespace tanglory {

void WalkAlbum(platform::Engine& engine);

}  // namespace tanglory
