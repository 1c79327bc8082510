/*
 * Builds sprites in two ways: from code through Create, and from a JSON asset through a reader
 * handed to the type registry during static initialisation. Both ways end in SpriteAccess::Fill,
 * which writes the private fields and corrects the pixel density, so that bounds can divide by it.
 */
#include "platform/render/Sprite.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/TypeRegistry.h"

namespace platform {

struct SpriteAccess {
    static void Fill(Sprite& s, std::string texture, Rect rect, Vector2 pivot, float ppu) {
        // Written as a negation so that NaN is replaced too, along with zero and negative values;
        // bounds divides by this number.
        if (!(ppu > 0)) {
            Debug::LogError("Sprite '" + texture + "': pixels per unit must be positive; 100 is used");
            ppu = 100.f;
        }
        s.texture_ = std::move(texture);
        s.rect_ = rect;
        s.normalizedPivot_ = pivot;
        s.pixelsPerUnit_ = ppu;
    }
};

namespace {

void ReadSpriteJson(std::string_view text, Object& target) {
    auto& sprite = dynamic_cast<Sprite&>(target);
    auto doc = nlohmann::json::parse(text);
    if (!doc.is_object()) throw ArgumentException("a sprite is a JSON object");
    Rect rect{};
    if (auto r = doc.find("rect"); r != doc.end()) {
        if (!r->is_array() || r->size() != 4) throw ArgumentException("\"rect\" is not four numbers");
        rect = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
    }
    Vector2 pivot{0.5f, 0.5f};
    if (auto p = doc.find("pivot"); p != doc.end()) {
        if (!p->is_array() || p->size() != 2) throw ArgumentException("\"pivot\" is not two numbers");
        pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
    }
    // The fields are all parsed before Fill runs, so an exception from a malformed asset leaves
    // the sprite as it was.
    SpriteAccess::Fill(sprite, doc.value("texture", std::string()), rect, pivot,
                       doc.value("pixelsPerUnit", 100.f));
}

const bool registered = [] {
    TypeRegistry::Register<Sprite>(ReadSpriteJson);
    return true;
}();

}  // namespace

Sprite* Sprite::Create(std::string textureName, Rect rect, Vector2 pivot, float pixelsPerUnit) {
    (void)registered;
    auto* sprite = ScriptableObject::CreateInstance<Sprite>();
    // Must come before the next line, which moves textureName away.
    sprite->SetName(textureName);
    SpriteAccess::Fill(*sprite, std::move(textureName), rect, pivot, pixelsPerUnit);
    return sprite;
}

Bounds Sprite::bounds() const {
    Vector2 size{rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_};
    // A 200 by 100 rectangle at 100 pixels per unit with pivot (0, 0) has size (2, 1) and centre
    // (1, 0.5); with a centred pivot the centre is (0, 0).
    Vector2 centre = (Vector2(0.5f) - normalizedPivot_) * size;
    return Bounds({centre.x, centre.y, 0}, {size.x, size.y, 0});
}

}  // namespace platform
