#pragma once
#include <string>

#include "ads/rules/RvTicketSkipLayout.h"
#include "platform/bus/Event.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/json/Record.h"

// The rewarded-ad ticket's configuration asset ("Configs/RvTicketConfig"): the ticket picture and
// the shared layout of the skip labels. Only the icon is read from the asset file; the layout is
// the default until an authoring tool sets it (and raises LayoutChanged).
class RvTicketConfigSO : public platform::ScriptableObject {
  public:
    static constexpr const char* Path = "Configs/RvTicketConfig";
    static constexpr const char* ResourcePath = Path;
    std::string icon;  // sprite name
    RvTicketSkipLayout skipLayout = RvTicketSkipLayout::Default();

    // Raised when the asset's layout was edited; the labels lay themselves out again.
    static inline platform::Event<> LayoutChanged;

    static void EnsureRegistered();
    // The asset, kept once loaded; none while it cannot be loaded (tried again at the next call).
    static RvTicketConfigSO* Load();
    // The ticket's icon, or nothing when the asset does not load.
    static std::string LoadIcon();
    // The asset's skip layout, or the default without the asset.
    static RvTicketSkipLayout Layout();

    PLATFORM_RECORD_FRIEND(RvTicketConfigSO, icon)
};
