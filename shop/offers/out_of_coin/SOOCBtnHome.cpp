/*
 * Keeps the home button hidden by deactivating its game object.
 */
#include "shop/offers/out_of_coin/SOOCBtnHome.h"

#include "platform/engine/GameObject.h"

void SOOCBtnHome::CheckShowSOOC() {
    gameObject().SetActive(false);
}
