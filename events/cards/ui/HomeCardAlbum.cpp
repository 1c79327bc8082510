#include "events/cards/ui/HomeCardAlbum.h"

#include <string>

#include "events/cards/CardAlbumTrackingService.h"
#include "events/cards/CardCollectionAlbum.h"
#include "events/cards/CardConfig.h"
#include "events/cards/ui/CardAlbumItem.h"
#include "events/cards/ui/CardAlbumTemplates.h"
#include "events/cards/ui/CardInforPopup.h"
#include "events/cards/ui/CardStarChestPopup.h"
#include "framework/events/GameConst.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "ui_kit/frames/FrameManager.h"
#include "ui_kit/kit/KitButton.h"

void HomeCardAlbum::Awake() {
    hookStar_.Bind(btnStarChest.Get(), this, &HomeCardAlbum::ShowStarChestPopup);
    hookInfor_.Bind(btnCardInfor.Get(), this, &HomeCardAlbum::ShowCardInforPopup);
}

void HomeCardAlbum::OnDestroy() {
    hookStar_.Unbind();
    hookInfor_.Unbind();
}

void HomeCardAlbum::OnEnable() {
    UpdateDisplay();
    const CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    _isFeatureTrackingActive = config && config->IsInEvent();
    if (_isFeatureTrackingActive) CardAlbumTrackingService::TrackFeatureOpen();
    GameConst::OnChangeStar.Add(this, &HomeCardAlbum::OnChangeStar);
    listeningStar_ = true;
}

void HomeCardAlbum::OnDisable() {
    if (listeningStar_) GameConst::OnChangeStar.Remove(this, &HomeCardAlbum::OnChangeStar);
    listeningStar_ = false;
    if (_isFeatureTrackingActive) CardAlbumTrackingService::TrackFeatureClose();
    _isFeatureTrackingActive = false;
}

void HomeCardAlbum::OnChangeStar(ChangeStarArgs) {
    if (const GameData* record = GameData::Instance(); record && txtStarChest)
        txtStarChest->SetText(std::to_string(record->star));
}

void HomeCardAlbum::UpdateDisplay() {
    CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    if (const GameData* record = GameData::Instance(); record && txtStarChest)
        txtStarChest->SetText(std::to_string(record->star));
    if (!config) return;
    CardCollectionAlbum& collection = config->cardCollectionAlbum;
    const bool normal = collection.IsNormalProcess();
    if (platform::GameObject* badge = badgeNormal.Get()) badge->SetActive(normal);
    if (platform::GameObject* badge = badgeGrand.Get()) badge->SetActive(!normal);
    const int32_t owned = collection.CountCardAchieve();
    const int32_t all = collection.CountAllCard();
    if (sliderFillCardAchieve) sliderFillCardAchieve->SetValue(all > 0 ? static_cast<float>(owned) / all : 0.f);
    if (txtCountCardAchieve) txtCountCardAchieve->SetText(std::to_string(owned) + "/" + std::to_string(all));

    std::vector<CardAlbumData>& sets = collection.CardAlbumDatas();
    platform::Transform* parent = rootSpawnCardAlbum ? rootSpawnCardAlbum.Get() : &transform();
    const bool firstDisplay = cardAlbumItems.empty();
    while (cardAlbumItems.size() < sets.size()) {
        platform::GameObject* copy = platform::Instantiate(card_album_templates::AlbumItemTemplate, parent);
        CardAlbumItem* item = copy ? copy->GetComponent<CardAlbumItem>() : nullptr;
        if (!item) {
            platform::Debug::LogError(std::string("[HomeCardAlbum] no tile template \"") +
                                      card_album_templates::AlbumItemTemplate + "\"");
            break;
        }
        cardAlbumItems.emplace_back(item);
    }
    platform::Ref<HomeCardAlbum> self(this);
    for (size_t i = 0; i < cardAlbumItems.size(); ++i) {
        CardAlbumItem* item = cardAlbumItems[i].Get();
        if (!item) continue;
        item->gameObject().SetActive(i < sets.size());
        if (i >= sets.size()) continue;
        item->cardConfig = config;
        item->Init(&sets[i], [self] {
            if (HomeCardAlbum* page = self.Get()) page->UpdateDisplay();
        }, false);
        if (firstDisplay) item->MoveOutEffect(parent);
    }
}

void HomeCardAlbum::ShowCardInforPopup() {
    CardAlbumTrackingService::TrackTutorialCheck();
    FrameManager* frames = FrameManager::Instance();
    if (!frames) return;
    const CardConfigSO* config = cardConfig ? cardConfig : CardConfig::Config();
    const bool normal = !config || config->cardCollectionAlbum.IsNormalProcess();
    frames->Push<CardInforPopup>([normal](CardInforPopup* popup) { popup->_isNormal = normal; });
}

void HomeCardAlbum::ShowStarChestPopup() {
    CardAlbumTrackingService::TrackStarTradeCheck();
    CardStarChestPopup::Open();
}
