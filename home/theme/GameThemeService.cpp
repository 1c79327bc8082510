/*
 * Makes the theme decision in LockSession and serves the screens from its result. The Apply
 * methods and ShouldShowHomeMascot call LockSession first, so whichever runs first settles the id
 * in session_ and the asset in activeTheme_. The plain accessors in the header do not lock, and
 * report no theme until that has happened.
 */
#include "home/theme/GameThemeService.h"

#include "framework/time/TrustTimeProvider.h"
#include "home/theme/GameThemeData.h"
#include "home/theme/GameThemeResolver.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/net/Network.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/Image.h"
#include "remote_config/CV_Data.h"

// Both go together: ApplyBackground looks only at activeTheme_, and LockSession does not clear it
// when no theme is found, so an asset left behind would still be drawn.
void GameThemeService::ResetStatics() {
    session_ = GameThemeSession();
    activeTheme_.Reset();
}

std::string GameThemeService::ReadRemoteText() {
    if (auto text = CV_Data::GetStringData(GameThemeRemoteConfig::RemoteKey)) return *text;
    // No row in the default table: what an earlier fetch may have left in the store.
    platform::DeviceStore* store = platform::Engine::CurrentStore();
    return store ? store->GetString(GameThemeRemoteConfig::RemoteKey, "") : std::string();
}

platform::DateTime GameThemeService::UtcNow() {
    // Exists() does not create the provider: the theme must not start time requests of its own.
    if (TrustTimeProvider::Exists()) {
        if (TrustTimeProvider* provider = TrustTimeProvider::Instance()) return provider->Now().UtcDateTime();
    }
    return platform::DateTime::UtcNow();
}

void GameThemeService::LockSession() {
    if (session_.IsLocked()) return;
    const auto config = GameThemeRemoteConfig::Parse(ReadRemoteText());
    const bool online = platform::Network::Reachability() != platform::NetworkReachability::NotReachable;
    GameThemeData* loaded = nullptr;
    const auto themeId = GameThemeResolver::ResolveThemeId(config, UtcNow(), online, [&](const std::string& id) {
        // Each call overwrites loaded, with nullptr for a theme that fails. The resolver stops at
        // the first id accepted, so afterwards the pointer belongs to the id it returned.
        loaded = GameThemeResolver::LoadTheme(id);
        return loaded != nullptr;
    });
    if (themeId && session_.TryApply(*themeId)) activeTheme_ = loaded;
    // Runs with or without a theme, so an empty result is as final as a found one.
    session_.Lock();
    platform::Debug::Log("[GameTheme] Session locked with theme '" + session_.ActiveThemeId().value_or("default") +
                         "'");
}

void GameThemeService::ApplyBackground(platform::GameObject* background, bool home) {
    LockSession();
    GameThemeData* theme = activeTheme_.Get();
    if (!theme || !background) return;
    auto* image = background->GetComponentInChildren<platform::Image>(/*includeInactive=*/true);
    if (!image) return;
    // Neither name is empty for an asset that LockSession stored, since LoadTheme refuses
    // incomplete ones.
    image->SetSprite(home ? theme->homeBackground : theme->loadingBackground);
}

void GameThemeService::ApplyHomeBackground(platform::GameObject* background) {
    ApplyBackground(background, /*home=*/true);
}

void GameThemeService::ApplyLoadingBackground(platform::GameObject* background) {
    ApplyBackground(background, /*home=*/false);
}

bool GameThemeService::ShouldShowHomeMascot() {
    LockSession();
    // Goes by the id, not the asset. After LockWithThemeForTests with an id there is no asset, so
    // the mascot is hidden while the backgrounds stay as they are.
    return !session_.ActiveThemeId().has_value();
}
