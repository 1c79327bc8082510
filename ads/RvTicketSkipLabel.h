#pragma once
// The small label on a rewarded-ad button that says a ticket will be spent instead of an
// advertisement. It shows while the player holds at least one rewarded-ad ticket.
//
// Its art and the ticket count text come with the ticket feature's widgets.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
}

class RvTicketSkipLabel : public platform::Behaviour {
  public:
    static constexpr const char* LabelName = "RvTicketSkipLabel";

    // Adds the label to the button once (a second call finds the first label); none without a
    // button.
    static RvTicketSkipLabel* Attach(platform::Button* button);

    // The label object that shows and hides.
    platform::Ref<platform::GameObject> label;

    void Update() override;
    // Whether the label shows now.
    static bool ShouldShow();
};
