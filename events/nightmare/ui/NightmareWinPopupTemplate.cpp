// The template of the nightmare win popup: a dimmed level under the win character, the title, the
// tokens won with their strike and lost-token note, the player's row between its neighbours with
// the rank markers, and Claim.
#include <memory>
#include <string>

#include "events/nightmare/ui/NightmareLeaderboardRow.h"
#include "events/nightmare/ui/NightmareWinPopup.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "platform/anim/SkeletonComponents.h"
#include "platform/anim/SkeletonData.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

using platform::GameObject;
using Ui = UiTemplate;

constexpr platform::Vector2 kRowSize{900, 120};
constexpr float kRowPitch = 135;
constexpr platform::Vector2 kBoardPosition{0, -260};

// The win character: an entrance, then its idle loop.
std::shared_ptr<platform::SkeletonDataAsset> WinCharacterSkeleton() {
    static const std::shared_ptr<platform::SkeletonDataAsset> asset = [] {
        platform::SkeletonDescription description;
        description.name = "NightmareWinCharacter";
        description.width = 700;
        description.height = 700;
        description.animations = {{"Start", 1.2f}, {"Idle", 2.f}};
        return platform::SkeletonDataAsset::Create(description);
    }();
    return asset;
}

void PlaceRow(NightmareLeaderboardRow* row, platform::Vector2 position) {
    if (auto* rect = Ui::RectOf(row->gameObject())) {
        rect->SetAnchoredPosition(position);
        rect->SetSizeDelta(kRowSize);
    }
}

void BuildNightmareWinPopup(GameObject& root) {
    auto* popup = root.AddComponent<NightmareWinPopup>();
    Ui::Child(root, "Dim", {0, 0}, {1080, 1920});

    GameObject* character = Ui::Child(root, "WinCharacter", {0, 520}, {700, 700});
    auto* skeleton = character->AddComponent<platform::SkeletonGraphic>();
    skeleton->SetSkeletonDataAsset(WinCharacterSkeleton());
    skeleton->SetRaycastTarget(false);
    popup->winSkeleton = skeleton;

    GameObject* content = Ui::Child(root, "Content", {0, 0}, {1080, 1920});
    popup->objContentGroup = content;
    Ui::TextChild(*content, "Title", {0, 150}, {900, 120}, TMPLocalizeUtils::GetLocalizedString("NM_WIN_TITLE"));

    GameObject* tokens = Ui::Child(*content, "Tokens", {0, 20}, {420, 120});
    Ui::Child(*tokens, "IconToken", {-150, 0}, {100, 100})->AddComponent<platform::Image>()->SetSprite("icon_nightmare_token");
    popup->txtTokens = Ui::TextChild(*tokens, "TxtTokens", {40, 0}, {260, 110}, "+0");
    // The strike drawn over the number: a bar grown from nothing when the tokens were lost.
    popup->tokenLost = Ui::Child(*tokens, "TokenLost", {40, 0}, {280, 14});
    popup->txtTokenLost = Ui::TextChild(*content, "TxtTokenLost", {0, -70}, {900, 80}, "");

    GameObject* board = Ui::Child(*content, "Board", kBoardPosition, {kRowSize.x, 3 * kRowPitch});
    NightmareLeaderboardRow* above = NightmareWinPopup::BuildRow(*board, "RowAbove");
    PlaceRow(above, {0, kRowPitch});
    NightmareLeaderboardRow* below = NightmareWinPopup::BuildRow(*board, "RowBelow");
    PlaceRow(below, {0, -kRowPitch});
    // The first spare row of the glide; it starts hidden and the popup makes the others like it.
    NightmareLeaderboardRow* spare = NightmareWinPopup::BuildRow(*board, "SpareRow");
    PlaceRow(spare, {0, -kRowPitch});
    spare->gameObject().SetActive(false);
    NightmareLeaderboardRow* mine = NightmareWinPopup::BuildRow(*board, "MyRow");
    PlaceRow(mine, {0, 0});
    popup->rowAbove = above;
    popup->rowBelow = below;
    popup->spareRowTemplate = spare;
    popup->myRow = mine;
    // rankUpFx and rankFinishFx stay unset: the player's row keeps its own effects.
    popup->objRankUp = &Ui::TextChild(*board, "RankUp", {500, 0}, {80, 80}, "^")->gameObject();
    popup->objRankDown = &Ui::TextChild(*board, "RankDown", {500, 0}, {80, 80}, "v")->gameObject();

    popup->btnClaim = Ui::KitButtonChild(*content, "BtnClaim", {0, -620}, {420, 140}, TMPLocalizeUtils::GetLocalizedString("CLAIM"));

    popup->objConfetti = Ui::Child(root, "Confetti", {0, 600}, {1080, 600});
    popup->objWinVfx = Ui::Child(root, "WinVFX", {0, 200}, {800, 800});

    using L = UiLayout;
    using P = UiPalette;
    L::Apply(root, {
        L::Fill("Dim", {0, 0}, L::Colored(P::Dim)),
        L::Paint("Content/Title", L::Label(76, P::Coin)),
        L::Paint("Content/Tokens/TxtTokens", L::Label(96, P::Light)),
        L::Paint("Content/Tokens/TokenLost", L::Colored(P::Close)),
        L::Paint("Content/TxtTokenLost", L::Label(40, P::Light)),
        L::Paint("Content/Board/RankUp", L::Label(64, P::Play)),
        L::Paint("Content/Board/RankDown", L::Label(64, P::Close)),
        L::Paint("Content/BtnClaim", L::Colored(P::Play)),
        L::Paint("Content/BtnClaim/TxtBtnClaim", L::Label(56)),
    });
    popup->tokenLost->SetActive(false);
    popup->txtTokenLost->gameObject().SetActive(false);

    // Pushed popups start hidden; the framework shows them.
    root.SetActive(false);
}

}  // namespace

NightmareLeaderboardRow* NightmareWinPopup::BuildRow(GameObject& parent, const std::string& name) {
    NightmareLeaderboardRow* row = NightmareLeaderboardRow::BuildTemplateRow(parent, name);
    if (!row) row = Ui::Child(parent, name, {0, 0}, kRowSize)->AddComponent<NightmareLeaderboardRow>();
    // Names come from the service: shown as they are, never read as markup.
    for (platform::Text* text : {row->txtName.Get(), row->txtNameYou.Get()})
        if (text) text->SetRichText(false);
    return row;
}

void NightmareWinPopup::RegisterTemplates() {
    UiTemplate::RegisterOnce(TemplateName, BuildNightmareWinPopup);
}
