#pragma once
// The stamp mark on fixed pack artwork (a popup's pictured Amethyst or Ruby pack): shown while a
// stamp card cycle is open, following the manager's state changes while enabled.
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "player_data/record/CardPackType.h"

class StampCardManager;

class StampCardStaticPackMarker : public platform::Behaviour {
  public:
    CardPackType cardPackType = CardPackType::Amethyst;
    platform::Ref<platform::GameObject> visual;

    // A holder under the pictured pack with its mark (a badge with "+1"), hidden until it counts.
    static StampCardStaticPackMarker* Build(platform::GameObject& parent, CardPackType type,
                                            platform::Vector2 position = {-40, 40},
                                            platform::Vector2 size = {48, 48});

    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

  private:
    platform::Ref<StampCardManager> subscribed_;
};
