// The home starter's end side: the final board, the end rewards, and the per-visit bookkeeping.
#include "events/nightmare/DizivUdedaruveHomeStarter.h"

#include "home/flow/HomeFlowManager.h"

int32_t DizivUdedaruveHomeStarter::CurrentHomeVisit() {
    return HomeFlowManager::HasInstance() ? HomeFlowManager::Instance()->HomeVisitCount : 0;
}

void DizivUdedaruveHomeStarter::NotifyPlayPressed() {
    ++_playPressCount;
    _endDeferredVisit = CurrentHomeVisit();
}

void DizivUdedaruveHomeStarter::RegisterSceneChange() {
    _sceneChangeVisit = -1;
    _endDeferredVisit = -1;
    _endRunningVisit = -1;
}
