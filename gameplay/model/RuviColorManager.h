#pragma once
// Hands out the render materials of the ruvi colours: the piece, box and slot-string materials and
// the transparent material of the hold preview, all taken from the colour database. Materials are
// the database's shared assets, never copied per piece.
#include <vector>

#include "gameplay/model/RuviColor.h"
#include "gameplay/model/RuviColorDatabase.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

class RuviColorManager : public platform::Behaviour {
  public:
    // Set in the scene.
    platform::Ref<RuviColorDatabase> colorDatabase;

    // The manager registered when one was last enabled; else the first one in the loaded scenes
    // (then kept). With none at all, one is made on its own object carrying the shipped database
    // (or the built-in colours when the resource folder lacks it), so pieces shown outside a play
    // scene still get their colours. Either database is made once an engine and outlives the
    // scenes of the managers that use it (the shipped one is kept by unused-asset clean-ups).
    static RuviColorManager* Instance();

    // The piece material of the colour; none, with a logged error, for a colour the database has
    // no piece material for, or with no database.
    platform::Material* GetRuviMaterial(RuviColor color);
    // The box material of the colour, or none.
    platform::Material* GetBasketMaterial(RuviColor color);
    // The material of a slot's rings, a rope and a ghost of the colour, or none.
    platform::Material* GetSlotStringMaterial(RuviColor color);
    // The slot-string material of the colour on every ring (of a slot or a ghost); the rings stay as
    // they are when the colour has none.
    template <class RingRenderer>
    static void ApplySlotStringMaterial(const std::vector<platform::Ref<RingRenderer>>& rings,
                                        RuviColor color) {
        RuviColorManager* colors = Instance();
        platform::Material* material = colors ? colors->GetSlotStringMaterial(color) : nullptr;
        if (!material) return;
        for (auto& ring : rings)
            if (ring) ring->SetSharedMaterial(material);
    }
    // The database's transparent material (a logged error and none when it has none).
    platform::Material* GetTransparentMaterial();
    // The colour a piece material stands for; false with Blue without a database or for an unknown
    // or empty material.
    bool TryGetColorFromMaterial(const platform::Material* material, RuviColor& color);

    // The shader of the piece materials: "_Color" and "_Dissolve" (1 whole, 0 gone).
    static const platform::Shader* RuviShader();

    void OnEnable() override;
    void OnDestroy() override;

  private:
    RuviColorDatabase* Database();
    static inline platform::Ref<RuviColorManager> instance_;
    // The built-in colours made for a folder without the shipped asset: one set an engine (it
    // reads as empty once its engine is gone).
    static inline platform::Ref<RuviColorDatabase> builtIn_;
};
