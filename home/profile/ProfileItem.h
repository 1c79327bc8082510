#pragma once
// One cell of the profile popup's grids: the art of an avatar, frame or badge in its holder, a
// lock over an item not owned yet, a check mark on the applied one, and the button that previews
// it. A cell keeps the art it made first for its whole life; every refill only re-places it.
#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

struct AvatarReward;
struct FrameReward;
struct BadgeReward;
namespace platform {
class Button;
}

class ProfileItem : public platform::Behaviour {
  public:
    // The common cell's template key.
    static constexpr const char* TemplateName = "ProfileItem";
    // Registers the common cell: holders "AvatarHolder", "FrameHolder", "BadgeHolder", "Lock",
    // "Check" and the cell's own button (idempotent).
    static void RegisterTemplate();

    platform::Ref<platform::GameObject> avatarHolder;
    platform::Ref<platform::GameObject> frameHolder;
    platform::Ref<platform::GameObject> badgeHolder;
    platform::Vector3 avatarScale{1.1f, 1.1f, 1.f};
    platform::Vector3 frameScale{1.01f, 1.01f, 1.f};
    platform::Vector3 badgeScale{3.f, 3.f, 1.f};
    platform::Ref<platform::GameObject> lockObject;
    platform::Ref<platform::GameObject> checkObject;
    platform::Ref<platform::Button> btnItem;
    platform::Ref<platform::GameObject> currentAvatar;
    platform::Ref<platform::GameObject> currentFrame;
    platform::Ref<platform::GameObject> currentBadge;

    void Awake() override;
    void OnDestroy() override;

    // Reset, show the kind's holder, place its art (made from the entry's template the first
    // time) and run `onClick` when the cell's button is pressed.
    void SetAvatarItem(const AvatarReward& reward, std::function<void()> onClick);
    void SetFrameItem(const FrameReward& reward, std::function<void()> onClick);
    void SetBadgeItem(const BadgeReward& reward, std::function<void()> onClick);
    void SetItemLocked(bool locked);
    void SetItemSelected(bool selected);

    bool IsLocked() const;
    bool IsSelected() const;
    // Presses the cell as the player would.
    void OnClickItem();

  private:
    // Holders hidden, lock shown, art hidden, check hidden, click cleared.
    void ResetItem();
    void Fill(platform::Ref<platform::GameObject>& holder, platform::Ref<platform::GameObject>& art,
              const std::string& templateKey, platform::Vector3 scale, bool bornNeeded,
              std::function<void()> onClick);

    std::function<void()> onClick_;
    platform::Ref<platform::Button> hooked_;
};

// A cell kind with no behaviour of its own, for cell templates that need a distinct kind (the
// golden frame's cell).
class GoldenFrameProfileItem : public ProfileItem {};
