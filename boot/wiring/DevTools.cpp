/*
 * Puts the developer tools in place when TANGLORY_DEVTOOLS is defined; without it the headers drop
 * out and the one function has an empty body, so callers need no condition of their own. Page
 * builders go to the template first, then the knit picker's drawing and the presence test are
 * handed down to code that does not include the panels. Only after that is the overlay created,
 * followed by the object that carries the time shift. The page list is held to one run by a
 * static, while the steps after it run on every call.
 */
#include "boot/wiring/Wiring.h"

#if defined(TANGLORY_DEVTOOLS)
#include "devtools/AnniversaryPickaxePanel.h"
#include "devtools/CardCollectionPanel.h"
#include "devtools/DEVTOOL.h"
#include "devtools/DevToolTemplate.h"
#include "devtools/KnitPickerDebugOverlayView.h"
#include "devtools/LevelInforPanel.h"
#include "devtools/LevelLoopInfoPanel.h"
#include "devtools/LiveOpsRemoteConfigCheatPanel.h"
#include "devtools/LocalNotificationDevPanel.h"
#include "devtools/ModelDragDebugPanel.h"
#include "devtools/RevenueDebugToolPanels.h"
#include "devtools/StampCardDevPanel.h"
#include "devtools/StreakAssistPanel.h"
#include "devtools/TestSegmentGroup.h"
#include "devtools/ThanksGivingDevPanel.h"
#include "devtools/TrustTimePanel.h"
#include "devtools/UmbrellaDevPanel.h"
#include "devtools/VibrationPanel.h"
#include "devtools/WelcomeBackDevPanel.h"
#include "devtools/WinStreakPanel.h"
#include "devtools/Z80AdsDevPanel.h"
#include "framework/time/AutoPopulateOffsetTime.h"
#include "framework/util/DevToolsPresence.h"
#include "level_flow/boosters/KnitPickerDebugOverlay.h"
#include "platform/engine/GameObject.h"
#endif

namespace wiring {

void DevTools() {
#if defined(TANGLORY_DEVTOOLS)
    // The scene pages after the cheats, once a process (the template keeps them).
    static const bool pagesAdded = [] {
        // The builder is passed as a function and not called here, so registering a page builds
        // nothing yet. The text is independent of the class name: "ZidaduDebugTool" below is built
        // by ZidaduDebugToolPanel.
        DevToolTemplate::AddScenePage("CardCollectionPanel", CardCollectionPanel::BuildPage);
        DevToolTemplate::AddScenePage("StreakAssistPanel", StreakAssistPanel::BuildPage);
        DevToolTemplate::AddScenePage("TestSegmentGroup", TestSegmentGroup::BuildPage);
        DevToolTemplate::AddScenePage("VibrationPanel", VibrationPanel::BuildPage);
        DevToolTemplate::AddScenePage("LocalNotificationDevPanel", LocalNotificationDevPanel::BuildPage);
        DevToolTemplate::AddScenePage("LevelInforPanel", LevelInforPanel::BuildPage);
        DevToolTemplate::AddScenePage("LevelLoopInfoPanel", LevelLoopInfoPanel::BuildPage);
        DevToolTemplate::AddScenePage("ModelDragDebugPanel", ModelDragDebugPanel::BuildPage);
        DevToolTemplate::AddScenePage("WinStreakPanel", WinStreakPanel::BuildPage);
        DevToolTemplate::AddScenePage("LiveOpsRemoteConfigCheatPanel", LiveOpsRemoteConfigCheatPanel::BuildPage);
        DevToolTemplate::AddScenePage("WelcomeBackDevPanel", WelcomeBackDevPanel::BuildPage);
        DevToolTemplate::AddScenePage("TrustTimePanel", TrustTimePanel::BuildPage);
        DevToolTemplate::AddScenePage("Z80AdsDevPanel", Z80AdsDevPanel::BuildPage);
        // The same class supplies two pages, told apart by their names and by separate builders.
        DevToolTemplate::AddScenePage("Z80AdsDevPanelDaily", Z80AdsDevPanel::BuildPageDaily);
        DevToolTemplate::AddScenePage("ZidaduDebugTool", ZidaduDebugToolPanel::BuildPage);
        DevToolTemplate::AddScenePage("VozeDebugRevenueTool", VozeDebugRevenueToolPanel::BuildPage);
        DevToolTemplate::AddScenePage("StampCardDevPanel", StampCardDevPanel::BuildPage);
        DevToolTemplate::AddScenePage("ThanksGivingDevPanel", ThanksGivingDevPanel::BuildPage);
        DevToolTemplate::AddScenePage("UmbrellaDevPanel", UmbrellaDevPanel::BuildPage);
        DevToolTemplate::AddScenePage("AnniversaryPickaxePanel", AnniversaryPickaxePanel::BuildPage);
        return true;
    }();
    (void)pagesAdded;
    // The knit picker's drawing over the level, attached while a booster page's switch asks for it.
    KnitPickerDebugOverlay::SetDrawing(KnitPickerDebugOverlayView::Drawing());
    // A function is stored instead of a value, so each query looks at the overlay as it is then.
    // No DEVTOOL found and one whose object is inactive in the hierarchy both give false.
    DevToolsPresence::Set([] {
        const DEVTOOL* tools = platform::FindObjectOfType<DEVTOOL>(true);
        return tools && tools->gameObject().activeInHierarchy();
    });
    // Comes after the registrations above, so the page list is complete when the overlay is made.
    DevToolTemplate::Create();
    // The tester's trusted-time shift, applied once the overlay is there.
    platform::GameObject::Create("AutoPopulateOffsetTime")->AddComponent<AutoPopulateOffsetTime>();
#endif
}

}  // namespace wiring
