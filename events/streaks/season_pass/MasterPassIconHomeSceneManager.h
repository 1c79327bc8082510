#pragma once
// The pass button's skin art on the home screen: one background and one icon per pass skin
// (index = the pass event id: 0 main, 1 Festive, 2 Summer, 3 Halloween). SetIcon hides them all
// and, with a pass record, shows the running skin's pair; a skin without its own art falls back to
// the main pass's (slot 0), and without that nothing shows.
#include <cstdint>
#include <vector>

#include "home/screen/HomeSeasonPass.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class MasterPassIconHomeSceneManager : public HomePassIcons {
  public:
    using Variants = std::vector<platform::Ref<platform::GameObject>>;

    // Set on the template.
    Variants bgHomes;
    Variants iconHomes;

    void SetIcon() override;

    // The slot to show for the skin: -1 for a missing or empty list; eventId when it is a valid
    // index holding an object; else 0 when slot 0 holds one; else -1.
    static int32_t SafeVariantIndex(const Variants* items, int32_t eventId);

    // The icon slot SetIcon showed last (-1 before the first call, without a record or art).
    int32_t ShownIndex() const { return shown_; }

  private:
    int32_t shown_ = -1;
};
