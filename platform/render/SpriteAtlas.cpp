/*
 * Fills an atlas from JSON and looks its sprites up by name. Both loads register the JSON reader
 * first, then ask the resource folder for the asset. The reader makes a sprite for each entry and
 * puts it in through Add, which keeps names unique for JSON and for code-built atlases alike.
 * FromAsset is the type check shared by Load and by callers of LoadAsync.
 */
#include "platform/render/SpriteAtlas.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/TypeRegistry.h"

namespace platform {

struct SpriteAtlasAccess {
    static void Read(std::string_view text, Object& target) {
        auto& atlas = dynamic_cast<SpriteAtlas&>(target);
        auto doc = nlohmann::json::parse(text);
        if (!doc.is_object()) throw ArgumentException("a sprite atlas is a JSON object");
        atlas.texture_ = doc.value("texture", std::string());
        // Reading into an atlas that already has sprites replaces its list instead of adding to
        // it.
        atlas.sprites_.clear();
        auto list = doc.find("sprites");
        // A missing list is not an error: the atlas is then empty but keeps its texture name.
        if (list == doc.end()) return;
        if (!list->is_array()) throw ArgumentException("\"sprites\" is not a list");
        for (const auto& entry : *list) {
            if (!entry.is_object()) throw ArgumentException("a sprite entry is not an object");
            const std::string name = entry.value("name", std::string());
            if (name.empty()) throw ArgumentException("a sprite entry has no name");
            Rect rect{};
            if (auto r = entry.find("rect"); r != entry.end()) {
                if (!r->is_array() || r->size() != 4) throw ArgumentException("\"rect\" is not four numbers");
                rect = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
            }
            Vector2 pivot{0.5f, 0.5f};
            if (auto p = entry.find("pivot"); p != entry.end()) {
                if (!p->is_array() || p->size() != 2) throw ArgumentException("\"pivot\" is not two numbers");
                pivot = {(*p)[0].get<float>(), (*p)[1].get<float>()};
            }
            Sprite* sprite = Sprite::Create(atlas.texture_, rect, pivot, entry.value("pixelsPerUnit", 100.f));
            // Create named the sprite after the texture; the entry's own name replaces that.
            sprite->SetName(name);
            if (!atlas.Add(name, sprite)) {
                Debug::LogError("SpriteAtlas '" + atlas.texture_ + "': sprite '" + name +
                                "' is listed twice; the first is kept");
                // Add refused this sprite, so it is not in the list and is destroyed here; reading
                // goes on with the next entry.
                Object::Destroy(sprite);
            }
        }
    }
};

void SpriteAtlas::EnsureRegistered() {
    // The initialiser of a local static runs once, so repeated loads do not register the type
    // again.
    static const bool registered = [] {
        TypeRegistry::Register<SpriteAtlas>(&SpriteAtlasAccess::Read);
        return true;
    }();
    (void)registered;
}

SpriteAtlas* SpriteAtlas::FromAsset(Object* asset, const std::string& path) {
    // The cast gives null for a null asset as well as for one of another type, so both cases log
    // the error.
    auto* atlas = dynamic_cast<SpriteAtlas*>(asset);
    if (!atlas) Debug::LogError("Cannot load atlas: " + path);
    return atlas;
}

SpriteAtlas* SpriteAtlas::Load(const std::string& path) {
    EnsureRegistered();
    Object* asset = Resources::Load(path);
    // Returns before FromAsset, which would log a second error for the same missing asset.
    if (!asset) return nullptr;
    return FromAsset(asset, path);
}

std::shared_ptr<ResourceRequest> SpriteAtlas::LoadAsync(const std::string& path) {
    EnsureRegistered();
    return Resources::LoadAsync<Object>(path);
}

Sprite* SpriteAtlas::GetSprite(const std::string& name) const {
    for (const auto& [key, sprite] : sprites_)
        if (key == name) return sprite.Get();
    return nullptr;
}

bool SpriteAtlas::Add(const std::string& name, Sprite* sprite) {
    // A null sprite is refused in the same way as a name already taken, so false does not tell the
    // two apart.
    if (!sprite || GetSprite(name)) return false;
    sprites_.emplace_back(name, Ref<Sprite>(sprite));
    return true;
}

}  // namespace platform
