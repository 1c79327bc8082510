#pragma once
// The stamp mark on fixed pack artwork (a popup's pictured Amethyst or Ruby pack): shown while a
// stamp card cycle is open, following the manager's state changes while enabled.
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "player_data/record/CardPackType.h"

class StampCardManager;

class StampCardStaticPackMarker : public platform::Behaviour {
  public:
    CardPackType cardPackType = CardPackType::Amethyst;
    platform::Ref<platform::GameObject> visual;

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

  private:
    platform::Ref<StampCardManager> subscribed_;
};
