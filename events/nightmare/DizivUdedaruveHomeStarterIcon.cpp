// The home starter's share of the icon's tap: the board, or the end flow after the event.
#include "events/nightmare/DizivUdedaruveHomeStarter.h"

void DizivUdedaruveHomeStarter::OpenLeaderboard() {}
bool DizivUdedaruveHomeStarter::TryRunEndFromClick() { return false; }
