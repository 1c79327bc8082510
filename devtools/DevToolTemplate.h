#pragma once
// The developer overlay's scene content as a template: a full-screen canvas with the show/hide
// button, the two status texts of the score, and the page container holding the pages with the
// page-turn buttons "BtnPrevTool" and "BtnNextTool" beside them. The first page carries the
// cheats, the vibration values, the campaign-segment controls and the `PanelDev` that refreshes
// their status; further scene pages join in the order they are added. Every control is named as
// the overlay's field it is bound to, first letter upper-cased (btnAddCoin -> "BtnAddCoin").
//
// The captions are the developer's own and stay untranslated.
#include <functional>
#include <string>

namespace platform {
class GameObject;
}

class DEVTOOL;

class DevToolTemplate {
  public:
    static constexpr const char* TemplateName = "DEVTOOL";
    static constexpr const char* CanvasName = "Canvas";
    static constexpr const char* ContainerName = "Panels";
    static constexpr const char* FirstPageName = "PanelDev";
    // Above the game's screens and under its popups (10), the loading cover (100) and the tooltip
    // banner: the button never covers a popup's own controls, and the pages' toasts and open lists
    // show over the pages.
    static constexpr int SortingOrder = 5;

    using PageBuilder = std::function<void(platform::GameObject& page)>;

    // A scene page after the first one, in the order of the calls: an empty full-size page named
    // `name` under the page container, filled by `build` each time the template is built. Made
    // before the overlay is created; a second page of the same name is refused with an error.
    static void AddScenePage(const std::string& name, PageBuilder build);
    // Registers the template (once).
    static void Register();
    // Makes the overlay from the template and answers it (none, with an error, when it cannot be
    // built). Called once in a developer build.
    static DEVTOOL* Create();

    // Forgets the scene pages and the template (tests).
    static void ResetForTests();
};
