#pragma once
// The Card tab as the home screen builds it: a popup manager, the album templates, and the menu
// bar under a screen canvas, woken once its tabs (and with them the card page) are built.
#include <gtest/gtest.h>

#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumTemplates.h"
#include "events/cards/ui/HomeCardAlbum.h"
#include "home/widgets/MenuBarManager.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "ui_kit/frames/FrameManager.h"
#include "../CardsFixture.h"

namespace cards_test {

class CardTabFixture : public CardsFixture {
  protected:
    void SetUp() override {
        CardsFixture::SetUp();
        ASSERT_NE(CardConfig::Config(), nullptr);
        platform::GameObject::CreateWith<platform::RectTransform>("Popups")->AddComponent<FrameManager>();
        card_album_templates::RegisterAll();
        root = platform::GameObject::CreateWith<platform::RectTransform>("Home");
        root->AddComponent<platform::Canvas>();
        root->AddComponent<platform::GraphicRaycaster>();
        auto* barObject = platform::GameObject::CreateWith<platform::RectTransform>("MenuBar");
        barObject->SetActive(false);
        barObject->transform().SetParent(&root->transform(), false);
        bar = barObject->AddComponent<MenuBarManager>();
        card_album_templates::BuildCardTab(*root, *bar);
        barObject->SetActive(true);
        page = bar->rectCard->gameObject().GetComponent<HomeCardAlbum>();
        ASSERT_NE(page, nullptr);
    }

    platform::GameObject* root = nullptr;
    MenuBarManager* bar = nullptr;
    HomeCardAlbum* page = nullptr;
};

}  // namespace cards_test
