#pragma once
// Where the "skip the ad" label, its ticket picture and the button's own text sit on a rewarded
// button. Lengths are in h, the host button's height, unless a field says otherwise, so one layout
// serves buttons of every size.
#include "platform/engine/Math.h"

struct RvTicketSkipLayout {
    float ticketHeight = 0.44f;                        // ticket picture height, in h
    platform::Vector2 ticketOffset{0.31f, 0.f};        // picture centre from the host's top-left, y upward, in h
    float ticketTilt = 12.f;                           // degrees about the view axis
    platform::Vector2 labelBand{0.58f, 0.96f};         // label bottom (x) and top (y), fractions of the host height
    float labelPadding = 0.06f;                        // left and right inset, fraction of the host width
    platform::Vector2 labelOffset{0.f, 0.f};           // extra shift of the label, in h
    float labelFontSize = 0.f;                         // fixed size; 0 or less: auto-size
    float labelScale = 0.55f;                          // auto-size ceiling, fraction of the main text's size
    platform::Vector2 mainLabelOffset{0.f, -0.14f};    // main text centre from the host centre while shown, in h

    static RvTicketSkipLayout Default() { return {}; }
};
