/*
 * Builds a page of card album test controls under a given root and wires them to the card
 * configuration, the player record and the analytics data. BuildPage creates the controls first,
 * then takes the configuration, binds the buttons and writes the state text if the panel is
 * already active. Most buttons act through small lambdas, while the two album buttons take their
 * shape from the star button and call member functions that rewrite album data and flush it to the
 * device. The press handlers do not redraw the state text; that happens when the panel is enabled
 * or a refresh is asked for.
 */
#include "devtools/CardCollectionPanel.h"

#include <array>
#include <string>
#include <utility>

#include "analytics/Metricove.h"
#include "events/cards/CardAlbumSaveService.h"
#include "events/cards/CardConfig.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/store/DeviceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "devtools/ScenePageControls.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using scene_page::CaptionedButton;
using scene_page::kButtonSize;

void SaveDeviceStore() {
    // Without an engine or a store the save is skipped silently, so callers need no check of their
    // own.
    platform::Engine* engine = platform::Engine::Current();
    if (engine && engine->Store()) engine->Store()->Save();
}

// Every pack type, in its declaration order.
constexpr std::array<CardPackType, 11> kAllPackTypes{
    CardPackType::None,        CardPackType::Bronze,   CardPackType::BronzeMore, CardPackType::Emerald,
    CardPackType::EmeraldMore, CardPackType::Silver,   CardPackType::SilverMore, CardPackType::Amethyst,
    CardPackType::Ruby,        CardPackType::Gold,     CardPackType::Rainbow,
};

// The album's analytics entry as a first-time player has it.
FeatureData FreshCardAlbumFeature() {
    // The arguments are positional and several neighbours share a type, so a changed parameter
    // order could still compile here and fill the wrong fields.
    return FeatureData(FeatureType::card_album, FeatureData::OpenTypeEnum::Auto, FeatureAction::close, false, false, 0,
                       0, 0, std::nullopt, std::nullopt, std::nullopt, FeaturePlacement::home_screen, 1, 1, 0, 0,
                       std::nullopt);
}

}  // namespace

void CardCollectionPanel::BuildPage(platform::GameObject& root) {
    auto* panel = root.AddComponent<CardCollectionPanel>();
    // The buttons stand in two columns at x -170 and 170, with rows 100 apart from y 300 down to
    // -100.
    const auto pack = [&](const char* name, float x, float y, const char* caption) {
        return CaptionedButton(root, name, {x, y}, caption);
    };
    panel->bronzePackBtn = pack("BronzePackBtn", -170, 300, "Bronze pack");
    panel->emeraldPackBtn = pack("EmeraldPackBtn", 170, 300, "Emerald pack");
    panel->silverPackBtn = pack("SilverPackBtn", -170, 200, "Silver pack");
    panel->amethystPackBtn = pack("AmethystPackBtn", 170, 200, "Amethyst pack");
    panel->goldPackBtn = pack("GoldPackBtn", -170, 100, "Gold pack");
    panel->rubyPackBtn = pack("RubyPackBtn", 170, 100, "Ruby pack");
    panel->rainBowPackBtn = pack("RainBowPackBtn", -170, 0, "Rainbow pack");
    panel->addStarBtn = pack("AddStarBtn", 170, 0, "+100 stars");
    panel->Open10SilverPackBtn = pack("Open10SilverPackBtn", -170, -100, "Open 10 Silver");
    panel->Open100RubyPackBtn = pack("Open100RubyPackBtn", 170, -100, "Open 100 Ruby");
    panel->txtCardPityState = UiTemplate::TextChild(root, "TxtCardPityState", {0, -400}, {660, 500}, "");
    // The button lambdas read this field when pressed, not when bound, so a configuration assigned
    // later is picked up without binding again.
    panel->cardConfig = CardConfig::Config();
    // Binding has to follow the creation of the buttons: a button still null at this point is
    // skipped, and the once-only guard prevents a later attempt.
    panel->Bind();
    // If the component was enabled as it was added, OnEnable ran before the label existed and
    // wrote nothing, so the text is filled in here.
    if (panel->isActiveAndEnabled()) panel->RefreshCardPityState();
}

void CardCollectionPanel::Bind() {
    // A second pass would add every listener again, and one press would then hand out two packs.
    if (bound_) return;
    bound_ = true;
    // Seven of the pack types have a button; None and the three More types do not.
    const std::pair<platform::Button*, CardPackType> packs[] = {
        {bronzePackBtn, CardPackType::Bronze},     {emeraldPackBtn, CardPackType::Emerald},
        {silverPackBtn, CardPackType::Silver},     {amethystPackBtn, CardPackType::Amethyst},
        {goldPackBtn, CardPackType::Gold},         {rainBowPackBtn, CardPackType::Rainbow},
        {rubyPackBtn, CardPackType::Ruby},
    };
    // The type is copied into each lambda because the array is local and gone once Bind returns.
    for (const auto& [button, type] : packs)
        if (button)
            button->onClick.AddListener(
                [type = type] { CardConfig::AddCardPackWaitOpen(type, 1, "DebugPanel", false, true); });
    // The player record is looked up at the press, so a press without one does nothing.
    if (addStarBtn)
        addStarBtn->onClick.AddListener([] {
            if (GameData* data = GameData::Instance()) data->AddCardStar(100, "debug", "DebugPanel");
        });
    if (Open10SilverPackBtn)
        Open10SilverPackBtn->onClick.AddListener([this] {
            if (cardConfig) cardConfig->TestOpen10SilverPack();
        });
    if (Open100RubyPackBtn)
        Open100RubyPackBtn->onClick.AddListener([this] {
            if (cardConfig) cardConfig->TestOpen100PackRuby();
        });
    // The star button is the pattern for the two album buttons. Without it they stay null, while
    // the buttons bound above keep working.
    if (!addStarBtn) return;
    resetButton_ = MakeAlbumButton(ResetCardAlbumButtonName, -700, &CardCollectionPanel::OnClickResetCardAlbumData);
    claimButton_ = MakeAlbumButton(ClaimCurrentCardAlbumProcessButtonName, -800,
                                   &CardCollectionPanel::OnClickClaimCurrentCardAlbumProcess);
}

platform::Button* CardCollectionPanel::MakeAlbumButton(const char* name, float y,
                                                        void (CardCollectionPanel::*handler)()) {
    // Shaped like the star button, under the same parent, with only its own handler.
    platform::GameObject& source = addStarBtn->gameObject();
    // A star button without a parent leaves the panel's own object as the place for the new
    // button.
    platform::GameObject* parent =
        source.transform().parent() ? &source.transform().parent()->gameObject() : &gameObject();
    platform::RectTransform* sourceRect = UiTemplate::RectOf(source);
    // Size and x come from the star button, so the new one lines up under it; without a rectangle
    // they fall back to the kit's button size and x 0. Only y is chosen by the caller.
    const platform::Vector2 size = sourceRect ? sourceRect->sizeDelta() : kButtonSize;
    const float x = sourceRect ? sourceRect->anchoredPosition().x : 0.f;
    platform::Button* button = UiTemplate::ButtonChild(*parent, name, {x, y}, size);
    platform::Text* caption = UiTemplate::TextChild(button->gameObject(), std::string("Txt") + name, {0, 0}, size, name);
    // Both captions differ in length but share one button size, so the font may shrink from 40
    // down to 18 to fit.
    caption->SetEnableAutoSizing(true);
    caption->SetFontSizeMin(18);
    caption->SetFontSizeMax(40);
    button->onClick.AddListener([this, handler] { (this->*handler)(); });
    return button;
}

void CardCollectionPanel::OnEnable() { RefreshCardPityState(); }

void CardCollectionPanel::RefreshCardPityState() {
    // The label is null until BuildPage has made it, and OnEnable can come earlier.
    if (!txtCardPityState) return;
    // The configuration is held weakly and may have gone since the last refresh; the notice then
    // replaces text that no longer holds.
    if (!cardConfig) {
        txtCardPityState->SetText(MissingConfigText);
        return;
    }
    txtCardPityState->SetText(cardConfig->BuildCardPityStateText() + "\n" + cardConfig->BuildChestDropStateText());
}

void CardCollectionPanel::OnClickResetCardAlbumData() {
    // Tested before anything is touched, so a missing configuration never leaves a half-reset
    // album.
    if (!cardConfig) {
        platform::Debug::LogWarning("[DEVTOOL] Reset CA Data skipped: missing CardConfig");
        return;
    }
    cardConfig->ResetData();
    CardAlbumSaveService::ClearDataForDevTool();

    // A missing player record skips only this block; the analytics entry and the save below still
    // go ahead.
    if (GameData* data = GameData::Instance()) {
        data->SetTimeStartPlayCardAlbumEvent(platform::DateTime::MinValue());
        data->SetIsShowTutDone(false);
        data->SetIsClaimFreeStartSeason(false);
        data->SetMoreCardPack(false);
        data->SetPlaceClaimCardPack("");
        // The whole balance is spent through the ordinary consume call: with 250 stars it asks for
        // 250. A balance of 0 makes no call, and neither does a missing analytics record.
        if (data->Star() > 0 && Metricove::Exists()) data->ConsumeCardStar(data->Star(), "debug", "DebugPanel");
        // This covers every pack type, also those without a button on this page.
        for (CardPackType type : kAllPackTypes) cardConfig->ResetRatioNewCardStreakOpen(type);
    }

    if (Metricove::Exists()) {
        std::vector<FeatureData>& features = Metricove::Data().ListFeatureData;
        // Walking backwards keeps erasing correct, because the entries that shift down have
        // already been visited. The index is tested before it is lowered, so three entries give 2,
        // 1, 0 and the unsigned value never wraps inside the loop. All album entries go,
        // duplicates included, and exactly one fresh entry is added afterwards.
        for (size_t i = features.size(); i-- > 0;)
            if (features[i].FeatureType == FeatureType::card_album) features.erase(features.begin() + i);
        features.push_back(FreshCardAlbumFeature());
    }

    // The flush comes last so that it covers the album, the player record and the analytics
    // changes together.
    SaveDeviceStore();
    platform::Debug::Log("[DEVTOOL] Reset CA Data done. Reopen Card Album to trigger feature_show again.");
}

void CardCollectionPanel::OnClickClaimCurrentCardAlbumProcess() {
    if (!cardConfig) {
        platform::Debug::LogWarning("[DEVTOOL] Full Current CA skipped: missing CardConfig");
        return;
    }
    // Taken by reference: the loops below edit the configuration's own album, not a copy.
    CardCollectionAlbum& album = cardConfig->cardCollectionAlbum;
    for (CardAlbumData& set : album.CardAlbumDatas()) {
        set.ForceResetIsClaimReward();
        for (CardUnitData& card : set.CardUnitDatas()) {
            // The quantity is set, not added, so a card owned five times drops to one and a
            // missing card rises to one.
            card.SetQuantity(1);
            card.SetIsFirstOpen(true);
        }
    }
    // The album goes to the save service before the store is flushed; the other way round, the
    // flush could miss it.
    CardAlbumSaveService::SaveListKeyChange(album.GetKeySave());
    SaveDeviceStore();
    platform::Debug::Log(std::string("[DEVTOOL] Full Current CA done. process=") +
                         (album.IsNormalProcess() ? "normal" : "grand"));
}
