#pragma once
// The album screens' templates: the set tile, the album pager and its set page with the page's
// card view, the enlarged card, the collection-reward preview, the badge preview, and the Card
// tab's page with its tab button on the home screen's menu bar.
namespace platform {
class GameObject;
}
class MenuBarManager;

namespace card_album_templates {

constexpr const char* AlbumItemTemplate = "CardAlbumItem";

// Registers every template (idempotent).
void RegisterAll();
// Builds the Card tab's page under the screen's root and the tab button (with the album icon's
// lock look) on the menu bar, and hands both to the bar.
void BuildCardTab(platform::GameObject& homeRoot, MenuBarManager& bar);

}  // namespace card_album_templates
