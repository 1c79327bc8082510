/*
 * Brings the overlay up to date whenever the component is enabled, if tool is set.
 */
#include "devtools/PanelDev.h"

#include "devtools/DEVTOOL.h"

void PanelDev::OnEnable() {
    if (DEVTOOL* overlay = tool.Get()) overlay->Refresh();
}
