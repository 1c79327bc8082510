#pragma once
// Small helpers the album screens share: showing and hiding optional parts, the set's and the
// card's art, and the set reward popup a claimed set opens.
#include <functional>
#include <string>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui_kit/rewards/Reward.h"

namespace platform {
class Behaviour;
class Image;
}  // namespace platform
class CardAlbumData;
class CardConfigSO;
class CardUnitData;

namespace card_album_ui {

inline void SetShown(platform::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}
inline void SetShown(const platform::Ref<platform::GameObject>& object, bool shown) { SetShown(object.Get(), shown); }
template <class T>
void SetShown(const platform::Ref<T>& part, bool shown) {
    if (T* got = part.Get()) got->gameObject().SetActive(shown);
}

// A popup's hide completion followed by its opener's action (either may be empty).
inline std::function<void()> Then(std::function<void()> first, std::function<void()> then) {
    if (!then) return first;
    return [first = std::move(first), then = std::move(then)] {
        if (first) first();
        then();
    };
}

// The set's own art (plain sprites): nothing for a missing image or an empty name.
void ShowSetArt(platform::Behaviour& owner, CardAlbumData& album, const std::string& sprite, platform::Image* image,
                bool nativeSize);
// The card's picture out of its set's atlas, loaded through the album (asynchronously on first
// use, started on owner); the image keeps what it shows when the atlas lacks the sprite, and a set
// without an atlas names the picture only.
void ShowCardArt(platform::Behaviour& owner, const CardConfigSO& config, CardUnitData& card, platform::Image* image);

// Opens the set reward popup for a claimed set, then runs onClose once it closes. The popup is
// the reward feature's (filled in at boot); without it onClose runs at once.
inline std::function<void(CardAlbumData& album, std::function<void()> onClose)> setRewardPopupOpener;
void ShowSetRewardPopup(CardAlbumData& album, std::function<void()> onClose);

// "{n}/{total}" with a leading zero for n up to 9: the page number of the album pager.
std::string PageNumberText(int n, int total);
// A set reward's amount: the bare number for coins, "x" + amount for every other type.
std::string RewardAmountText(Reward::Type type, int32_t amount);

}  // namespace card_album_ui
