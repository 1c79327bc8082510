#pragma once
// A sprite atlas: named sprites cut from one texture, loaded as one asset from the resource
// folder, synchronously or asynchronously. resources/<path>.json:
//   {"$type": "SpriteAtlas", "texture": "cards_set1",
//    "sprites": [{"name": "card_1", "rect": [0, 0, 256, 356], "pivot": [0.5, 0.5],
//                 "pixelsPerUnit": 100}, ...]}
// Sprite names are unique (a repeated name is an error; the first stays). The atlas owns its
// sprites; they live as long as it does.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ScriptableObject.h"
#include "platform/render/Sprite.h"

namespace platform {

class SpriteAtlas : public ScriptableObject {
  public:
    // The atlas at the path, type-checked: none with no asset there (the resource folder's logged
    // error), and none with the error "Cannot load atlas: " + path when the asset there is not an
    // atlas.
    static SpriteAtlas* Load(const std::string& path);
    // Starts a load that completes on a later frame; its asset is whatever the path holds (none
    // when nothing). Check it with FromAsset.
    static std::shared_ptr<ResourceRequest> LoadAsync(const std::string& path);
    // The finished request's asset as an atlas: none (and "Cannot load atlas: " + path logged)
    // when it is missing or of another type.
    static SpriteAtlas* FromAsset(Object* asset, const std::string& path);

    // The sprite of that name; none when the atlas has none.
    Sprite* GetSprite(const std::string& name) const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }
    const std::string& texture() const { return texture_; }
    // Adds a sprite (code-built atlases, tests); false for a name already there.
    bool Add(const std::string& name, Sprite* sprite);

    // Registers the asset type with its JSON reader (idempotent; the loads call it).
    static void EnsureRegistered();

    SpriteAtlas() = default;

  private:
    friend struct SpriteAtlasAccess;
    std::string texture_;
    std::vector<std::pair<std::string, Ref<Sprite>>> sprites_;
};

}  // namespace platform
