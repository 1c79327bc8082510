#include "events/nightmare/DizivUdedaruveHomeStarter.h"

#include "home/flow/HomeFlowManager.h"

void DizivUdedaruveHomeStarter::NotifyPlayPressed() {
    ++playPresses_;
    lastPressVisit_ = HomeFlowManager::HasInstance() ? HomeFlowManager::Instance()->HomeVisitCount : 0;
}
