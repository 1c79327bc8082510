/*
 * Draws one reward slot and passes its taps on. The owner calls Init with an index and a callback,
 * then ShowReward or ShowEmpty to fill the slot; SetDimmed and SetContentVisible change only
 * opacity on top of that. Awake hooks the button, and a tap goes through OnButtonClicked to the
 * callback with this view as its argument. A template part that is missing turns its own step into
 * nothing.
 */
#include "shop/deals/pick_your_poison/ui/NightmareIapSlotView.h"

#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/widgets/ResourcesItem.h"

ResourcesItem* NightmareIapSlotView::Item() const { return resourcesItem.Get(); }

void NightmareIapSlotView::Awake() {
    if (KitButton* kit = button.Get()) {
        // Read from the object, not from the kit button: its own lookup runs in its Awake, which
        // may come after this one.
        _uiButton = kit->gameObject().GetComponent<platform::Button>();
        hookClick_.Bind(kit, this, &NightmareIapSlotView::OnButtonClicked);
    }
}

void NightmareIapSlotView::OnDestroy() { hookClick_.Unbind(); }

void NightmareIapSlotView::Init(int32_t index, std::function<void(NightmareIapSlotView*)> onClicked) {
    index_ = index;
    _onClicked = std::move(onClicked);
}

void NightmareIapSlotView::OnButtonClicked() {
    // A tap that comes before Init finds no callback and is dropped.
    if (_onClicked) _onClicked(this);
}

void NightmareIapSlotView::ShowEmpty() {
    hasReward_ = false;
    if (platform::Image* frame = frameImage.Get()) frame->SetSprite(emptyFrame);
    if (ResourcesItem* item = resourcesItem.Get()) item->gameObject().SetActive(false);
}

void NightmareIapSlotView::ShowReward(const Reward* reward) {
    hasReward_ = reward != nullptr;
    if (!reward) return ShowEmpty();
    if (platform::Image* frame = frameImage.Get()) frame->SetSprite(filledFrame);
    if (ResourcesItem* item = resourcesItem.Get()) {
        item->gameObject().SetActive(true);
        item->SetSingle(reward->type, reward->amount, 1.f, false, false, false, false);
        // SetContentVisible(false) may have left the cell at alpha 0; without this reset a new
        // reward would stay invisible in an active cell.
        item->SetAlpha(1.f);
    }
}

void NightmareIapSlotView::SetInteractable(bool interactable) {
    if (platform::Button* ui = _uiButton.Get()) ui->SetInteractable(interactable);
}

void NightmareIapSlotView::SetDimmed(bool dimmed) {
    if (platform::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(dimmed ? dimmedAlpha : 1.f);
}

void NightmareIapSlotView::SetContentVisible(bool visible) {
    if (!hasReward_) return;
    if (ResourcesItem* item = resourcesItem.Get()) item->SetAlpha(visible ? 1.f : 0.f);
}
