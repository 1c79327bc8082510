#pragma once
// How the host answers the token collection's start and end popup, as a player does, with one line
// when it answers:
//   "token collection: start popup (<Mode>)"   Start: Play (its only way out; it leads into the
//                                              collection's popup); Resume: Close (Play there
//                                              would start a level), Play when no Close shows
//   "token collection: end popup (<Mode>)"     EndedIncomplete, EndedComplete: Continue
// Internal to the host (HostHome.cpp).
class FrameBase;

namespace tanglory {

class TokenUnlockPopupAnswer {
  public:
    static bool Answers(const FrameBase& popup);
    // One look at the popup (at each tap gap while it is the one answered): one tap per opening.
    static void Answer(FrameBase& popup);
};

}  // namespace tanglory
