/*
 * Grows rectangles about their centre and turns a sprite's rectangle into fractions of its
 * texture, keeping no state.
 */
#include "framework/util/ExtensionEx.h"

#include "platform/engine/Debug.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

platform::Rect ExtensionEx::Grown(const platform::Rect& rect, float f) {
    // The size grows by twice the shift of the corner, which keeps the centre: x 10, width 4 and f
    // 1 give x 9, width 6.
    return {rect.x - f, rect.y - f, rect.width + 2 * f, rect.height + 2 * f};
}

platform::Rect ExtensionEx::Grown(const platform::Rect& rect, platform::Vector2 half) {
    return {rect.x - half.x, rect.y - half.y, rect.width + 2 * half.x, rect.height + 2 * half.y};
}

platform::Rect ExtensionEx::LocalTextureRect(const platform::Sprite* sprite) {
    if (!platform::IsAlive(sprite)) {
        platform::Debug::LogError("ExtensionEx.LocalTextureRect: no sprite");
        return {};
    }
    const platform::Vector2 texture = platform::SpriteCatalog::SizeOf(sprite->texture());
    if (texture.x <= 0 || texture.y <= 0) {
        platform::Debug::LogError("ExtensionEx.LocalTextureRect: unknown size of texture '" + sprite->texture() + "'");
        return {};
    }
    const platform::Rect r = sprite->rect();
    // For example, x 64 and width 32 in a texture 256 wide give 0.25 and 0.125.
    return {r.x / texture.x, r.y / texture.y, r.width / texture.x, r.height / texture.y};
}
