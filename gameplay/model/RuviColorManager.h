#pragma once
// Hands out the render materials of the ruvi colours and the transparent material of the hold
// preview. Every material is shared: one per colour, made on first use, never copied per piece.
//
// Here the colours come from a small fixed table of tints; the colour database asset set in the
// scene, the box and slot-string materials and the material-to-colour look-up come with the colour
// database.
#include <map>

#include "gameplay/model/RuviColor.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"

class RuviColorManager : public platform::Behaviour {
  public:
    // The manager registered when one was last enabled; else the first one in the loaded scenes
    // (then kept); else one made on its own object in the active scene, since the fixed table
    // needs nothing set in the scene.
    static RuviColorManager* Instance();

    // The piece material of a real colour; none (with a logged error) for None, Rainbow or a value
    // outside the enumeration.
    platform::Material* GetRuviMaterial(RuviColor color);
    // The see-through material a held piece shows while its next layer is previewed.
    platform::Material* GetTransparentMaterial();

    // The shader of the piece materials: "_Color" and "_Dissolve" (1 whole, 0 gone).
    static const platform::Shader* RuviShader();

    void OnEnable() override;
    void OnDestroy() override;

  private:
    static inline platform::Ref<RuviColorManager> instance_;
    std::map<RuviColor, platform::Ref<platform::Material>> materials_;
    platform::Ref<platform::Material> transparent_;
};
