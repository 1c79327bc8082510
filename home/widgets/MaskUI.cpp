/*
 * Builds the material an image renders with in two stages: a base created once and kept, and a
 * copy per call that carries the changed stencil comparison. The component owns both and destroys
 * them with itself.
 */
#include "home/widgets/MaskUI.h"

#include <string>

#include "platform/render/Material.h"
#include "platform/render/Shader.h"

platform::Material* MaskUI::BaseMaterial() {
    if (!base_) {
        // The image's normal material: the default interface material under the image's material name.
        const std::string name = material().empty() ? std::string("Default UI Material") : material();
        base_ = platform::Material::Create(platform::Shader::Find("UI/Default"), name);
    }
    return base_.Get();
}

platform::Material* MaskUI::materialForRendering() {
    platform::Material* copy = platform::Material::Create(BaseMaterial());
    copy->SetInt(StencilCompProperty, StencilNotEqual);
    // Only the latest copy is remembered, so a pointer from an earlier call must not be kept once
    // this has been called again.
    if (platform::Material* previous = lastCopy_.Get()) platform::Object::Destroy(previous);
    lastCopy_ = copy;
    return copy;
}

void MaskUI::OnDestroy() {
    if (platform::Material* previous = lastCopy_.Get()) platform::Object::Destroy(previous);
    if (platform::Material* base = base_.Get()) platform::Object::Destroy(base);
    platform::Image::OnDestroy();
}
