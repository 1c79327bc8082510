#include "events/cards/ui/CardAlbumUiUtils.h"

#include <utility>

#include "events/cards/CardAlbumData.h"
#include "events/cards/CardConfig.h"
#include "events/cards/CardUnitData.h"
#include "platform/engine/Component.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"

namespace card_album_ui {

void ShowSetArt(platform::Behaviour& /*owner*/, CardAlbumData& /*album*/, const std::string& sprite,
                platform::Image* image, bool nativeSize) {
    if (!image || sprite.empty()) return;
    image->SetSprite(sprite);
    if (nativeSize) image->SetNativeSize();
}

void ShowCardArt(platform::Behaviour& owner, const CardConfigSO& config, CardUnitData& card, platform::Image* image) {
    if (!image) return;
    const std::string name = card.SpriteName(config);
    if (name.empty()) return;
    // A set without an atlas keeps the picture by name (no load to fail on every display).
    if (!card.cardAlbumData || card.cardAlbumData->AtlasPath().empty()) {
        image->SetSprite(name);
        return;
    }
    // A hidden owner cannot run the load; the name alone still names the picture.
    if (!owner.isActiveAndEnabled()) {
        image->SetSprite(name);
        return;
    }
    platform::Ref<platform::Image> target(image);
    owner.StartCoroutine(card.GetSprite(config, [target, name](platform::Sprite* sprite) {
        platform::Image* shown = target.Get();
        if (!shown || !sprite) return;
        // The atlas knows the picture's size; the image finds sizes in the catalog.
        if (!platform::SpriteCatalog::Has(name))
            platform::SpriteCatalog::Register(name, {sprite->rect().width, sprite->rect().height});
        shown->SetSprite(name);
    }));
}

void ShowSetRewardPopup(CardAlbumData& album, std::function<void()> onClose) {
    if (setRewardPopupOpener) {
        setRewardPopupOpener(album, std::move(onClose));
        return;
    }
    if (onClose) onClose();
}

std::string PageNumberText(int n, int total) {
    return (n <= 9 ? "0" : "") + std::to_string(n) + "/" + std::to_string(total);
}

std::string RewardAmountText(Reward::Type type, int32_t amount) {
    return (type == Reward::Type::Coins ? "" : "x") + std::to_string(amount);
}

}  // namespace card_album_ui
