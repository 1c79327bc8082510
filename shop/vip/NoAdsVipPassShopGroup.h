#pragma once
// The no-ads VIP packs inside the home shop: a group of pack views marked as shop cards whose root
// shows while at least one of them can be sold. It refreshes when enabled, when the pass changes
// and when no-ads is bought, and rebuilds its layout once per frame after such a refresh.
#include <vector>

#include "framework/events/GameConst.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class NoAdsVipPassPackView;

class NoAdsVipPassShopGroup : public platform::Behaviour {
  public:
    static constexpr const char* TemplateName = "NoAdsVipPassShopGroup";
    // Registers the template: a root with one shop card per configured pack (idempotent). The
    // home shop places an instance of it among its groups.
    static void RegisterTemplate();

    std::vector<platform::Ref<NoAdsVipPassPackView>> packs;
    // Shown while at least one pack view is visible; the group's own object when left empty.
    platform::Ref<platform::GameObject> root;

    // Binds and refreshes every pack view, shows or hides the root, and marks the layout dirty.
    void Refresh();
    bool IsLayoutDirty() const { return layoutDirty_; }
    // How many of the pack views are visible after the last refresh.
    int VisibleCount() const;

    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void OnRemoveAds(RemoveAdsArgs);

    bool layoutDirty_ = false;
    bool subscribed_ = false;
};
