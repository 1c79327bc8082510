/*
 * Answers the token collection's start, resume and end popup with a single tap: the mode picks the
 * button, and the line is printed only when the tap succeeds. It keeps no state of its own, since
 * the popup's clicked flag tells when it has been answered.
 */
#include "HostTokenUnlockPopup.h"

#include <string>

#include "HostSupport.h"
#include "events/seasonal/ui/TokenCollectionUnlockPopup.h"
#include "platform/engine/GameObject.h"
#include "ui_kit/frames/FrameBase.h"
#include "ui_kit/kit/KitButton.h"

namespace tanglory {
namespace {

using Mode = TokenCollectionUnlockPopup::PopupMode;

const char* ModeName(Mode mode) {
    switch (mode) {
        case Mode::Start:
            return "Start";
        case Mode::Resume:
            return "Resume";
        case Mode::EndedIncomplete:
            return "EndedIncomplete";
        case Mode::EndedComplete:
            return "EndedComplete";
    }
    // Reached only by a value outside the four modes above.
    return "Unknown";
}

}  // namespace

bool TokenUnlockPopupAnswer::Answers(const FrameBase& popup) {
    return platform::detail::IsA<TokenCollectionUnlockPopup>(popup);
}

void TokenUnlockPopupAnswer::Answer(FrameBase& frame) {
    auto* popup = platform::detail::AsKnown<TokenCollectionUnlockPopup>(&frame);
    // Answered: its buttons act once per opening, and it is on its way out.
    if (popup->IsClicked()) return;
    const Mode mode = popup->Mode();
    const bool ended = mode == Mode::EndedIncomplete || mode == Mode::EndedComplete;
    platform::Button* tap = nullptr;
    if (ended) {
        tap = InnerButton(popup->btnContinue);
    } else if (mode == Mode::Resume && Pressable(InnerButton(popup->btnClose))) {
        tap = InnerButton(popup->btnClose);
    } else {
        // Taken for Start, and for Resume while its Close cannot be pressed. A failed tap prints
        // nothing, and the next look chooses again.
        tap = InnerButton(popup->btnStartPlay);
    }
    if (TapButton(tap))
        Print(std::string("token collection: ") + (ended ? "end" : "start") + " popup (" + ModeName(mode) + ")");
}

}  // namespace tanglory
