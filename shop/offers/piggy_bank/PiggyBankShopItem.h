#pragma once
// The piggy bank's card in the home shop's limited offers: the buy button that fits the player (a
// first-ever purchase or a repeat one, per spending segment when the template wires segment
// buttons), the value label, the total coins of the stages, and the end-of-offer button shown
// once the cycle is over by time. Built from a template; PiggyBankShopManager places and removes
// it. Every missing button, entry or label is skipped. Main thread only.
#include <list>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui_kit/kit/KitClickHook.h"

namespace platform {
class Text;
}
class KitButton;

class PiggyBankShopItem : public platform::Behaviour {
  public:
    static constexpr const char* EndTooltipTerm = "IAP_EVENT_END_TOOLTIP";
    static constexpr float EndTooltipSeconds = 3.f;

    // Buy buttons of a first-ever purchase (1) and of a repeat purchase (2), their end-of-offer
    // twins, and the per-segment replacements of each (by segment pack id).
    platform::Ref<platform::GameObject> buttonPurchase_1;
    platform::Ref<platform::GameObject> buttonPurchase_2;
    platform::Ref<KitButton> buttonEndPurchase_1;
    platform::Ref<KitButton> buttonEndPurchase_2;
    std::vector<platform::Ref<platform::GameObject>> segmentButtonPurchase_1;
    std::vector<platform::Ref<platform::GameObject>> segmentButtonPurchase_2;
    std::vector<platform::Ref<KitButton>> segmentButtonEndPurchase_1;
    std::vector<platform::Ref<KitButton>> segmentButtonEndPurchase_2;

    platform::Ref<platform::Text> saleOffLabel;
    std::string saleOffLabel_1 = "5x";
    std::string saleOffLabel_2 = "2.5x";
    std::vector<std::string> segmentSaleOffLabel_1{"6.5x", "5x", "4x"};
    std::vector<std::string> segmentSaleOffLabel_2{"3.5x", "2.5x", "2x"};
    platform::Ref<platform::Text> totalCoinsTxt;

    // ShowSaleOff, then CheckEndSession.
    void Refresh();
    // Without a payload nothing changes. Otherwise every button hides, then the buy button of the
    // player's history shows while this cycle's bank is not bought, with its label and the coins.
    void ShowSaleOff();
    // Once the cycle is finished by time (and the payload is there): the buy buttons hide and the
    // end button of the player's history shows.
    void CheckEndSession();
    void ApplySaleOffLabel(int segment, bool boughtBefore);
    // The end button's tap: the "IAP_EVENT_END_TOOLTIP" text for 3 seconds.
    void OnClickEndSession();

    // The segment pack id when the template wires a first-purchase button for it, else -1.
    int Segment() const;

    template <class T>
    static T* Pick(const std::vector<platform::Ref<T>>& list, int index, T* fallback) {
        if (IsWired(list, index) && list[static_cast<size_t>(index)]) return list[static_cast<size_t>(index)].Get();
        return fallback;
    }
    template <class T>
    static bool IsWired(const std::vector<T>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size());
    }

    void Awake() override;
    void OnDestroy() override;

  private:
    std::list<KitClickHook> endHooks_;
};
