// The home starter's start side: join, reveal, start and tutorial popups, the board, and the
// presentations the start step runs by themselves.
#include "events/nightmare/DizivUdedaruveHomeStarter.h"

bool DizivUdedaruveHomeStarter::IsOnline() { return false; }
bool DizivUdedaruveHomeStarter::Join() { return false; }
platform::Routine DizivUdedaruveHomeStarter::RunStart() { co_return; }
bool DizivUdedaruveHomeStarter::CanOpenLeaderboardElseTooltip(const char*) { return false; }
platform::Routine DizivUdedaruveHomeStarter::PlayReveal() { co_return; }
platform::Routine DizivUdedaruveHomeStarter::WaitBeforeStartPopup() { co_return; }
platform::Routine DizivUdedaruveHomeStarter::WaitBlockingHomeInput(std::function<bool()>, float) { co_return; }
platform::Routine DizivUdedaruveHomeStarter::PlayTokenFly() { co_return; }
void DizivUdedaruveHomeStarter::RefreshHome() {}
void DizivUdedaruveHomeStarter::RefreshIcon() {}
LevelHome* DizivUdedaruveHomeStarter::FindLevelHome() { return nullptr; }
