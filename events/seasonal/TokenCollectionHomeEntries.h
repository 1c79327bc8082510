#pragma once
// The token collection on the home screen: the stage bar on the active token bar, its services
// behind the screen's seam, and its start and end popups (home/screen/HomeTokenCollection.h).

void RegisterTokenCollectionHomeEntries();
void UnregisterTokenCollectionHomeEntries();
