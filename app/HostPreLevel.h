#pragma once
// The pre-level popup between the home Play button and the level (streak assist near or running).
// Internal to the host: after its Play tap, Host.cpp asks this each frame while the level has not
// started.
//
// The player taps through the streak-assist introduction the first time (the hand's target, then
// the explanation's OK) and then presses the popup's Play, printing "pre-level: Play (streak
// <level>/<threshold>)".
namespace tanglory {

// True while a pre-level popup is up (the host then waits on it rather than counting the wait as
// a level that did not start); each call takes at most one tap.
bool PassPreLevelPopup();

}  // namespace tanglory
