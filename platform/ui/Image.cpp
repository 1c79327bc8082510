/*
 * Keeps one process-wide table from sprite name to pixel size and derives from it an image's
 * preferred size, native size and drawn rectangle. The image caches no size: spriteSize looks the
 * shown name up at every call, so a sprite registered after it was assigned still takes effect.
 * Changes to the table or to the sprite names call LayoutInputChanged, so that layout groups can
 * notice a preferred size that moved.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

namespace {
std::unordered_map<std::string, Vector2>& Catalog() {
    static std::unordered_map<std::string, Vector2> catalog;
    return catalog;
}
}  // namespace

// Images' preferred sizes are read off the catalog.
void SpriteCatalog::Register(const std::string& name, Vector2 pixelSize) {
    Catalog()[name] = pixelSize;
    detail::LayoutInputChanged();
}
bool SpriteCatalog::Has(const std::string& name) {
    return Catalog().count(name) > 0;
}
Vector2 SpriteCatalog::SizeOf(const std::string& name) {
    // Looked up with find, since operator[] would insert a zero-sized entry that Has would then
    // report as registered.
    auto it = Catalog().find(name);
    return it == Catalog().end() ? Vector2(0, 0) : it->second;
}
void SpriteCatalog::Clear() {
    Catalog().clear();
    detail::LayoutInputChanged();
}

void Image::SetSprite(std::string name) {
    if (name == sprite_) return;
    sprite_ = std::move(name);
    detail::LayoutInputChanged();
}

void Image::SetOverrideSprite(std::string name) {
    if (name == overrideSprite_) return;
    overrideSprite_ = std::move(name);
    detail::LayoutInputChanged();
}

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::clamp(amount, 0.f, 1.f);
}

Vector2 Image::spriteSize() const {
    const std::string& shown = overrideSprite();
    return shown.empty() ? Vector2(0, 0) : SpriteCatalog::SizeOf(shown);
}

Rect Image::drawnRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return Rect{};
    Rect r = rt->rect();
    Vector2 size = spriteSize();
    if (!preserveAspect_ || size.x <= 0 || size.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteAspect = size.x / size.y;
    float rectAspect = r.width / r.height;
    Rect out = r;
    // The sprite fills the tighter side and the pivot divides the spare room on the other. A 50 x
    // 50 sprite in a 200 x 100 rectangle becomes 100 wide and, with pivot x 0.5, moves right by
    // 50.
    if (spriteAspect > rectAspect) {
        out.height = r.width / spriteAspect;
        out.y = r.y + (r.height - out.height) * rt->pivot().y;
    } else {
        out.width = r.height * spriteAspect;
        out.x = r.x + (r.width - out.width) * rt->pivot().x;
    }
    return out;
}

void Image::SetNativeSize() {
    RectTransform* rt = rectTransform();
    Vector2 size = spriteSize();
    if (!rt || size.x <= 0 || size.y <= 0) return;
    // The anchors collapse to their midpoint so the size is the sprite's whatever the parent.
    Vector2 mid = (rt->anchorMin() + rt->anchorMax()) * 0.5f;
    if (rt->anchorMin() != rt->anchorMax()) rt->SetAnchors(mid, mid);
    rt->SetSizeDelta(size);
}

float Image::preferredWidth() const {
    // Zero still counts as an opinion in the layout, unlike a negative value; a sliced or tiled
    // sprite just asks for no room of its own.
    if (type_ == Type::Sliced || type_ == Type::Tiled) return 0.f;
    return spriteSize().x;
}

float Image::preferredHeight() const {
    if (type_ == Type::Sliced || type_ == Type::Tiled) return 0.f;
    return spriteSize().y;
}

bool Image::AcceptsRaycastAt(Vector2, const ScreenProjector*) const {
    return alphaHitThreshold_ <= 1.f;
}

}  // namespace platform
