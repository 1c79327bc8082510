/*
 * Maps the look id to two icon objects, each set on its own and skipped when unset.
 */
#include "shop/offers/recurring/ButtonOneOrAll.h"

#include "shop/offers/recurring/RecurringOneOrAllService.h"

void ButtonOneOrAll::UpdateIcon() { ShowLook(RecurringOneOrAllService::GetVisualId()); }

void ButtonOneOrAll::ShowLook(int visualId) {
    if (shoppingFever) shoppingFever->SetActive(visualId == 0);
    if (deluxeGiftBox) deluxeGiftBox->SetActive(visualId == 1);
}
