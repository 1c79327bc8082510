/*
 * Builds and runs the profile popup, where the player previews an avatar, frame or badge and then
 * applies, buys or unlocks it. Showing it clears the previews and opens the avatar tab; a tab
 * fills its grid from the catalogue and marks the applied entry. Pressing a cell, or confirming a
 * badge in its own popup, changes the preview, the header and the shared apply button, but not the
 * player record. The apply button acts on the visible tab's preview, then SaveProfile stores the
 * previewed entries that are owned. Ad results arrive through a callback that may outlive the
 * popup.
 */
#include "home/profile/ProfilePopup.h"

#include <exception>
#include <string>
#include <utility>

#include "ads/RuzIRE.h"
#include "ads/rules/RvTicketSkipLabel.h"
#include "framework/events/GameConst.h"
#include "framework/util/TMPLocalizeUtils.h"
#include "ui_kit/frames/FrameManager.h"
#include "home/profile/BadgeInforPopup.h"
#include "home/profile/ChangeNamePopup.h"
#include "home/profile/ProfileConfig.h"
#include "home/HomeFeatureHooks.h"
#include "home/profile/ProfileItem.h"
#include "home/widgets/AvatarController.h"
#include "level_flow/lives/GoldenBenefitReconciliationService.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/time/DateTime.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "player_data/record/GameData.h"
#include "remote_config/Configs.h"
#include "ui_kit/widgets/TooltipContainer.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr const char* AdsUnlockReason = "use_reward_ads";
constexpr const char* CoinUnlockReason = "exchange";
constexpr const char* CoinSpendReason = "purchase";
constexpr const char* BuyAvatarPlacement = "buy_avatar";
constexpr const char* BuyFramePlacement = "buy_frame";
constexpr const char* BuyBadgePlacement = "buy_badge";
// Only avatars and frames have a resource name, because UnlockBadge takes no such argument.
constexpr const char* AvatarResource = "avatar";
constexpr const char* FrameResource = "frame";
// Width of the "how to get it" bubble over a locked Event or Level cell.
constexpr float TooltipWidth = 500.f;

void SetActive(const platform::Ref<platform::GameObject>& object, bool active) {
    if (platform::GameObject* live = object.Get()) live->SetActive(active);
}

void SetButtonSprite(const platform::Ref<platform::Button>& button, const std::string& sprite) {
    if (!button) return;
    if (auto* image = button->GetComponent<platform::Image>()) image->SetSprite(sprite);
}

// The save record's amountToUnlock is the number of ads watched so far, while the field of the
// same name on a catalogue reward is the target. A missing record counts as 0 watched.
int32_t AdsWatched(const AvatarSaveData* record) {
    return record ? record->amountToUnlock : 0;
}

// The card-album badges are those of a season (every badge but the festive pass's snow badge).
bool IsCardAlbumBadge(BadgeType type) {
    // Relies on the numeric values of BadgeType: 1 and 6 are both inside the range, 0 and 7 are
    // outside. Renumbering the enum or adding a badge within the range changes which cells
    // BuildBadgeTab hides.
    const int32_t value = static_cast<int32_t>(type);
    return value >= 1 && value <= 6;
}

}  // namespace

// ---- template ----

void ProfilePopup::RegisterTemplate() {
    // The templates this popup depends on are registered ahead of its own early return, so a
    // repeated call still reaches them.
    ProfileItem::RegisterTemplate();
    BadgeInforPopup::RegisterTemplate();
    ChangeNamePopup::RegisterTemplate();
    if (platform::Templates::Has(TemplateName)) return;
    platform::Templates::Register(
        TemplateName,
        [](platform::GameObject& root) {
            auto* popup = root.AddComponent<ProfilePopup>();
            // The common cell is the fallback that CellAt uses when a catalogue entry names no
            // cell template of its own.
            popup->itemTemplate = ProfileItem::TemplateName;
            platform::GameObject* avatar = UiTemplate::Child(root, "Avatar", {0, 520}, {260, 260});
            popup->avatarController = avatar->AddComponent<AvatarController>();
            popup->nameText = UiTemplate::TextChild(root, "TxtName", {0, 340}, {500, 80}, "");
            popup->btnChangeName = UiTemplate::ButtonChild(root, "BtnChangeName", {300, 340}, {80, 80});
            // Each row holds pointers to members, so one loop can build three tabs and store the
            // results in the matching fields of the popup. The initialisers are positional:
            // swapping two columns of the same type, such as tab and marker, would compile and
            // wire the wrong objects.
            const struct {
                const char* name;
                float x;
                platform::Ref<platform::Button> ProfilePopup::*button;
                platform::Ref<platform::Text> ProfilePopup::*label;
                platform::Ref<platform::GameObject> ProfilePopup::*tab;
                platform::Ref<platform::GameObject> ProfilePopup::*marker;
                platform::Ref<platform::Transform> ProfilePopup::*content;
            } tabs[] = {
                {"Avatar", -240, &ProfilePopup::btnTabAvatar, &ProfilePopup::txtTabAvatar,
                 &ProfilePopup::tabAvatar, &ProfilePopup::avatarSelected, &ProfilePopup::avatarContent},
                {"Frame", 0, &ProfilePopup::btnTabFrame, &ProfilePopup::txtTabFrame, &ProfilePopup::tabFrame,
                 &ProfilePopup::frameSelected, &ProfilePopup::frameContent},
                {"Badge", 240, &ProfilePopup::btnTabBadge, &ProfilePopup::txtTabBadge,
                 &ProfilePopup::tabBadge, &ProfilePopup::badgeSelected, &ProfilePopup::badgeContent},
            };
            popup->tabContentBg = UiTemplate::Child(root, "TabContentBg", {0, -100}, {720, 760})
                                      ->AddComponent<platform::Image>();
            for (const auto& t : tabs) {
                const std::string name = t.name;
                platform::Button* button =
                    UiTemplate::ButtonChild(root, "BtnTab" + name, {t.x, 230}, {230, 90});
                // The member access binds tighter than ->*, so this reads t.button first and then
                // assigns to the popup's field that it points to.
                popup->*t.button = button;
                popup->*t.label =
                    UiTemplate::TextChild(button->gameObject(), "TxtTab" + name, {0, 0}, {230, 90}, name);
                platform::GameObject* tab = UiTemplate::Child(root, "Tab" + name, {0, -100}, {720, 760});
                popup->*t.tab = tab;
                // The cells in a grid of three columns that scrolls up and down inside the tab;
                // cells scrolled out of the tab are clipped and take no touch.
                platform::GameObject* view = UiTemplate::Child(*tab, name + "Scroll", {0, 0}, {720, 760});
                auto* scroll = view->AddComponent<platform::ScrollRect>();
                platform::GameObject* viewport = UiTemplate::Child(*view, "Viewport");
                platform::RectTransform* viewportRect = UiTemplate::RectOf(*viewport);
                // Anchors stretched from corner to corner with a zero size delta make the viewport
                // exactly as large as the 720 by 760 scroll view around it, so the mask clips at
                // the tab's edge.
                viewportRect->SetAnchors({0, 0}, {1, 1});
                viewportRect->SetSizeDelta({0, 0});
                viewport->AddComponent<platform::RectMask2D>();
                platform::GameObject* content = UiTemplate::Child(*viewport, name + "Content");
                platform::RectTransform* contentRect = UiTemplate::RectOf(*content);
                // Anchored and pivoted at the top edge, the content takes the viewport's width and
                // grows downward, so the first row stays at the top however many rows are added.
                contentRect->SetAnchors({0, 1}, {1, 1});
                contentRect->SetPivot({0.5f, 1});
                contentRect->SetSizeDelta({0, 0});
                contentRect->SetAnchoredPosition({0, 0});
                auto* grid = content->AddComponent<platform::GridLayoutGroup>();
                // Three columns need 3 * 200 + 2 * 30 + 2 * 20 = 700 units, which fits the 720
                // wide tab. In height, three rows also take 700 and fit into 760, while a tenth
                // cell opens a fourth row, 4 * 200 + 3 * 30 + 2 * 20 = 930, and the grid has to
                // scroll.
                grid->SetCellSize({200, 200});
                grid->SetSpacing({30, 30});
                grid->SetPadding({20, 20, 20, 20});
                grid->SetChildAlignment(platform::TextAnchor::UpperCenter);
                grid->SetConstraint(platform::GridLayoutGroup::Constraint::FixedColumnCount);
                grid->SetConstraintCount(3);
                // Takes the content's height from the grid's preferred size. Its size delta is
                // zero above, so without the fitter the scroll view would have no height to scroll
                // over.
                content->AddComponent<platform::ContentSizeFitter>()->SetVerticalFit(
                    platform::ContentSizeFitter::FitMode::PreferredSize);
                scroll->SetViewport(viewportRect);
                scroll->SetContent(contentRect);
                scroll->SetHorizontal(false);
                popup->*t.content = &content->transform();
                // The marker starts under the tab rather than under the content, since the grid
                // would lay out a direct child as one more cell. MoveMarker later hangs it inside
                // a cell.
                platform::GameObject* marker = UiTemplate::Child(*tab, name + "Selected");
                // Drawn over the chosen cell; the cell under it still takes the touch.
                marker->AddComponent<platform::Image>()->SetRaycastTarget(false);
                marker->SetActive(false);
                popup->*t.marker = marker;
            }
            platform::Button* apply = UiTemplate::ButtonChild(root, "BtnApply", {0, -560}, {320, 120});
            popup->btnApply = apply;
            // The info objects are alternative faces of one button. ShowApplyState turns all of
            // them off and then shows the one that matches the state.
            popup->infoApply = UiTemplate::Child(apply->gameObject(), "InfoApply");
            popup->infoApplyGray = UiTemplate::Child(apply->gameObject(), "InfoApplyGray");
            popup->infoUsed = UiTemplate::Child(apply->gameObject(), "InfoUsed");
            popup->infoCoin = UiTemplate::Child(apply->gameObject(), "InfoCoin");
            popup->txtCoin = UiTemplate::TextChild(*popup->infoCoin, "TxtCoin", {0, 0}, {200, 80}, "");
            popup->infoAds = UiTemplate::Child(apply->gameObject(), "InfoAds");
            popup->txtAds = UiTemplate::TextChild(*popup->infoAds, "TxtAds", {0, 0}, {200, 80}, "");
            popup->btnClose = UiTemplate::ButtonChild(root, "BtnClose", {320, 640}, {100, 100});
        },
        platform::Templates::TransformOf<platform::RectTransform>());
}

// ---- lifecycle ----

void ProfilePopup::Awake() {
    // The flag keeps the listeners to one registration each; a second registration would run a
    // handler twice for a single press. OnDestroy has to mirror this list pair by pair.
    if (!hooked_) {
        if (btnClose) btnClose->onClick.AddListener(this, &ProfilePopup::OnClose);
        if (btnTabAvatar) btnTabAvatar->onClick.AddListener(this, &ProfilePopup::ShowTabAvatar);
        if (btnTabFrame) btnTabFrame->onClick.AddListener(this, &ProfilePopup::ShowTabFrame);
        if (btnTabBadge) btnTabBadge->onClick.AddListener(this, &ProfilePopup::ShowTabBadge);
        if (btnApply) btnApply->onClick.AddListener(this, &ProfilePopup::OnClickButtonOnApply);
        if (btnChangeName) btnChangeName->onClick.AddListener(this, &ProfilePopup::OnClickChangeName);
        hooked_ = true;
    }
    // The ticket label belongs to the ad state only: it sits on infoAds, so it shows with it.
    RvTicketSkipLabel::Attach(infoAds.Get());
}

void ProfilePopup::OnDestroy() {
    if (!hooked_) return;
    if (btnClose) btnClose->onClick.RemoveListener(this, &ProfilePopup::OnClose);
    if (btnTabAvatar) btnTabAvatar->onClick.RemoveListener(this, &ProfilePopup::ShowTabAvatar);
    if (btnTabFrame) btnTabFrame->onClick.RemoveListener(this, &ProfilePopup::ShowTabFrame);
    if (btnTabBadge) btnTabBadge->onClick.RemoveListener(this, &ProfilePopup::ShowTabBadge);
    if (btnApply) btnApply->onClick.RemoveListener(this, &ProfilePopup::OnClickButtonOnApply);
    if (btnChangeName) btnChangeName->onClick.RemoveListener(this, &ProfilePopup::OnClickChangeName);
    hooked_ = false;
}

void ProfilePopup::OnEnable() {
    // The subscription follows the enabled state, and the flag pairs each Add with one Remove.
    // While the popup is disabled a name change is not heard, which is why RefreshData reads the
    // name again on show.
    if (listening_) return;
    GameConst::OnChangeName.Add(this, &ProfilePopup::HandleChangeName);
    listening_ = true;
}

void ProfilePopup::OnDisable() {
    if (!listening_) return;
    GameConst::OnChangeName.Remove(this, &ProfilePopup::HandleChangeName);
    listening_ = false;
}

// The event's payload is ignored: the name is read back from the player record, so the label shows
// what is stored there.
void ProfilePopup::HandleChangeName(ChangeNameArgs) {
    ShowPlayerName();
}

void ProfilePopup::ShowPlayerName() {
    const GameData* data = GameData::Instance();
    if (nameText && data) nameText->SetText(data->PlayerName());
}

void ProfilePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    // OnClose sets this flag and nothing else clears it, so without the reset a popup that is
    // shown again could not be closed by its button.
    closing_ = false;
    FrameBase::OnShow(std::move(onCompleted), instant);
    // The refresh must come before the tab is opened. It raises the first-show flags and drops old
    // previews, and BuildAvatarTab then uses those flags to select the applied avatar.
    RefreshData();
    ShowTabAvatar();
}

void ProfilePopup::Hide(std::function<void()> onCompleted, bool instant, bool holdCallback) {
    FrameBase::Hide(std::move(onCompleted), instant, holdCallback);
    // The leaderboard copy of the look is a courtesy: its failure must not keep the popup open
    // or lose the saved profile.
    try {
        // A callback set on the popup takes precedence over the home feature hook, and with
        // neither set nothing is synchronised. Since this sits in Hide, it runs for any hide, not
        // just for one started by the close button.
        if (ProfileSync)
            ProfileSync();
        else if (HomeFeatureHooks::nightmareProfileSync)
            HomeFeatureHooks::nightmareProfileSync();
    } catch (const std::exception& error) {
        platform::Debug::LogError(std::string("[Profile] Leaderboard profile sync failed: ") + error.what());
    } catch (...) {
        platform::Debug::LogError("[Profile] Leaderboard profile sync failed");
    }
}

void ProfilePopup::OnClose() {
    // Ignores further presses once a close has started, so Hide, and the sync inside it, is not
    // started again by a double tap.
    if (closing_) return;
    closing_ = true;
    Hide();
}

void ProfilePopup::OnClickChangeName() {
    if (FrameManager* manager = FrameManager::Instance()) manager->Push<ChangeNamePopup>();
}

void ProfilePopup::RefreshData() {
    // Runs ahead of the popup's own reads, so the header, name and tabs show the record as it
    // stands after the reconciliation.
    GoldenBenefitReconciliationService::ReconcileCurrent();
    // Each tab has its own flag because tabs are built when they are opened. The frame tab, for
    // example, selects the applied frame on its first opening after a show, however many times the
    // avatar tab was built before.
    isFirstShowAvatar = isFirstShowFrame = isFirstShowBadge = true;
    if (avatarController) avatarController->ForceApplyAvatar();
    RuzIRE::AddTrackingEventFirebase(OpenEvent);
    ShowPlayerName();
    // Markers and cells survive between shows, so a marker may still sit on a cell that was
    // previewed last time and never applied.
    SetActive(avatarSelected, false);
    SetActive(frameSelected, false);
    SetActive(badgeSelected, false);

    // A null avatar or frame preview means "not chosen", and SaveProfile leaves the stored one
    // alone.
    currentAvatarReward = nullptr;
    currentFrameReward = nullptr;
    currentBadgeReward = nullptr;
    currentAvatarItem.Reset();
    currentFrameItem.Reset();
    currentBadgeItem.Reset();
    const GameData* data = GameData::Instance();
    const ProfileConfig* config = ProfileConfig::Instance();
    // For badges a null preview means "wear none". The worn badge is therefore loaded here, before
    // its tab is ever opened; otherwise applying just a new avatar would make SaveProfile take the
    // badge off.
    if (data && config && !data->CurrentBadge().empty())
        currentBadgeReward = config->GetBadgeRewardByString(data->CurrentBadge());
}

// ---- tabs ----

void ProfilePopup::ShowTabAvatar() {
    ShowTab(Tab::Avatar);
}
void ProfilePopup::ShowTabFrame() {
    ShowTab(Tab::Frame);
}
void ProfilePopup::ShowTabBadge() {
    ShowTab(Tab::Badge);
}

void ProfilePopup::ShowTab(Tab tab) {
    // Set before the tab is built, because the apply button and SaveProfile use it to decide which
    // of the three previews they act on.
    visibleTab_ = tab;
    SetActive(tabAvatar, tab == Tab::Avatar);
    SetActive(tabFrame, tab == Tab::Frame);
    SetActive(tabBadge, tab == Tab::Badge);
    SetButtonSprite(btnTabAvatar, tab == Tab::Avatar ? spriteTabSelected : spriteTabUnselected);
    // The frame tab is the middle button and has its own pair of sprites, while the two outer tabs
    // share one.
    SetButtonSprite(btnTabFrame, tab == Tab::Frame ? spriteTabMidSelected : spriteTabMidUnselected);
    SetButtonSprite(btnTabBadge, tab == Tab::Badge ? spriteTabSelected : spriteTabUnselected);
    if (txtTabAvatar) txtTabAvatar->SetMaterial(tab == Tab::Avatar ? matTabSelected : matTabUnselected);
    if (txtTabFrame) txtTabFrame->SetMaterial(tab == Tab::Frame ? matTabSelected : matTabUnselected);
    if (txtTabBadge) txtTabBadge->SetMaterial(tab == Tab::Badge ? matTabSelected : matTabUnselected);
    if (tabContentBg) tabContentBg->SetSprite(bgUnlock);
    // Only the opened tab is built, and it is rebuilt on each visit, so locks and check marks
    // follow the record. The build also ends by pointing the shared apply button at this tab's
    // preview.
    switch (tab) {
        case Tab::Avatar:
            BuildAvatarTab();
            break;
        case Tab::Frame:
            BuildFrameTab();
            break;
        case Tab::Badge:
            BuildBadgeTab();
            break;
    }
}

// Returns the cell for a catalogue position, creating it on first use and reusing it afterwards.
// Returns null when the template is missing or holds no ProfileItem; callers skip that entry and
// go on with the rest.
ProfileItem* ProfilePopup::CellAt(std::vector<platform::Ref<ProfileItem>>& list, size_t index,
                                  const std::string& templateKey, platform::Transform* content) {
    // Indexed by catalogue position: a badge skipped for its season leaves a gap, not a shift.
    if (list.size() <= index) list.resize(index + 1);
    ProfileItem* item = list[index].Get();
    if (!item) {
        const std::string& key = templateKey.empty() ? itemTemplate : templateKey;
        platform::GameObject* object = platform::Instantiate(key, content ? content : &transform());
        item = object ? object->GetComponent<ProfileItem>() : nullptr;
        if (!item) {
            platform::Debug::LogError("[Profile] No profile cell template \"" + key + "\"");
            // The object was created but is not a usable cell, so it is removed rather than left
            // in the grid as a stray child. The list slot stays empty and the next build tries
            // again.
            if (object) platform::Object::Destroy(object);
            return nullptr;
        }
        list[index] = item;
    }
    // A reused cell may have been switched off by BuildBadgeTab while its badge was out of season.
    item->gameObject().SetActive(true);
    item->transform().SetLocalScale({1, 1, 1});
    return item;
}

void ProfilePopup::MoveMarker(const platform::Ref<platform::GameObject>& marker, ProfileItem* item,
                              const std::string& sprite) {
    platform::GameObject* live = marker.Get();
    if (!live) return;
    // No cell to sit on, for example because it was destroyed while the badge popup was open: the
    // marker is hidden instead of staying on the previous cell.
    if (!item) {
        live->SetActive(false);
        return;
    }
    // As a child of the cell, the marker scrolls with it and follows it when the grid is
    // reordered, so it needs no update of its own.
    live->transform().SetParent(&item->transform(), false);
    live->transform().SetLocalPosition({0, 0, 0});
    // Only the badge callers pass a sprite, because each badge entry can bring its own outline.
    // The native size is applied with it, since the outlines may differ in size. An empty name
    // keeps the sprite the marker already has.
    if (!sprite.empty()) {
        if (auto* image = live->GetComponent<platform::Image>()) {
            image->SetSprite(sprite);
            image->SetNativeSize();
        }
    }
    live->SetActive(true);
}

void ProfilePopup::BuildAvatarTab() {
    const ProfileConfig* config = ProfileConfig::Instance();
    const GameData* data = GameData::Instance();
    if (!config || !data) return;
    // Taken by reference, and so are the entries below: click callbacks and the current*Reward
    // pointers refer straight into this list. It must not be resized or replaced while cells or
    // previews still use it.
    const auto& entries = config->listAvatarRewards;
    for (size_t i = 0; i < entries.size(); ++i) {
        const AvatarReward& entry = entries[i];
        ProfileItem* item = CellAt(listAvatarItem, i, {}, avatarContent.Get());
        if (!item) continue;
        // Filling resets the cell to locked and unchecked, so the lock and the check mark are set
        // after it. The callback may hold the raw cell pointer because the cell itself owns the
        // callback.
        item->SetAvatarItem(entry, [this, &entry, item] { OnClickAvatarItem(entry, item); });
        item->SetItemLocked(!data->IsAvatarUnlock(entry.avatarType));
        const bool applied = data->IsAvatarSelected(entry.avatarType);
        item->SetItemSelected(applied);
        // Remembers which cell carries the check mark, so SaveProfile can clear it when another
        // avatar is applied.
        if (applied) oldAvatarItem = item;
        // Only the first build after a show selects the applied avatar. On later visits the
        // player's own preview and its marker are kept, even if that preview was not applied.
        if (isFirstShowAvatar && applied) {
            MoveMarker(avatarSelected, item);
            SetButtonApplyAvatar(&entry, item);
        }
    }
    isFirstShowAvatar = false;
    // Owned avatars lead; within each group the newest catalogue entries come first.
    for (int pass = 0; pass < 2; ++pass) {
        const bool wantUnlocked = pass == 0;
        // Counts down with an unsigned index: the test happens before the decrement, so three
        // entries give 2, 1, 0 and an empty list gives no round at all.
        for (size_t i = entries.size(); i-- > 0;) {
            if (i >= listAvatarItem.size() || !listAvatarItem[i]) continue;
            // Moving a cell to the end appends it to the order, so two passes rebuild the whole
            // sequence. With five entries of which 0 and 3 are owned, the first pass appends 3, 0
            // and the second 4, 2, 1, giving 3, 0, 4, 2, 1. Only the sibling order changes;
            // listAvatarItem keeps its catalogue indices.
            if (data->IsAvatarUnlock(entries[i].avatarType) == wantUnlocked)
                listAvatarItem[i]->transform().SetAsLastSibling();
        }
    }
    // Needed on each visit, not just the first, because the button is shared and still shows the
    // state of the tab that was open before.
    SetButtonApplyAvatar(currentAvatarReward, currentAvatarItem.Get());
}

void ProfilePopup::BuildFrameTab() {
    const ProfileConfig* config = ProfileConfig::Instance();
    const GameData* data = GameData::Instance();
    if (!config || !data) return;
    const auto& entries = config->listFrameRewards;
    for (size_t i = 0; i < entries.size(); ++i) {
        const FrameReward& entry = entries[i];
        // Unlike the other two tabs, a frame entry may name its own cell template. An empty name
        // falls back to the common cell, and the choice is made once, when the cell is created.
        ProfileItem* item = CellAt(listFrameItem, i, entry.frameCellTemplate, frameContent.Get());
        if (!item) continue;
        item->SetFrameItem(entry, [this, &entry, item] { OnClickFrameItem(entry, item); });
        item->SetItemLocked(!data->IsFrameUnlock(entry.frameType));
        const bool applied = data->IsFrameSelected(entry.frameType);
        item->SetItemSelected(applied);
        if (applied) oldFrameItem = item;
        if (isFirstShowFrame && applied) {
            MoveMarker(frameSelected, item);
            SetButtonApplyFrame(&entry, item);
        }
    }
    isFirstShowFrame = false;
    // Frames stay in catalogue order; there is no reordering by ownership as in the avatar tab.
    SetButtonApplyFrame(currentFrameReward, currentFrameItem.Get());
}

void ProfilePopup::BuildBadgeTab() {
    const ProfileConfig* config = ProfileConfig::Instance();
    const GameData* data = GameData::Instance();
    if (!config || !data) return;
    const auto& entries = config->listBadgeRewards;
    // Asked once per build, so all the badges in one pass are judged by the same answer.
    const bool seasonStarted = OldCardSeasonStarted();
    for (size_t i = 0; i < entries.size(); ++i) {
        const BadgeReward& entry = entries[i];
        if (IsCardAlbumBadge(entry.badgeType) && !seasonStarted) {
            // The cell is hidden, not destroyed, and keeps its slot, so it can be refilled when
            // the season starts. If no cell was made yet there is nothing to hide, and none is
            // created.
            if (i < listBadgeItem.size() && listBadgeItem[i]) listBadgeItem[i]->gameObject().SetActive(false);
            continue;
        }
        ProfileItem* item = CellAt(listBadgeItem, i, {}, badgeContent.Get());
        if (!item) continue;
        item->SetBadgeItem(entry, [this, &entry, item] { OnClickBadgeItem(entry, item); });
        item->SetItemLocked(!data->IsBadgeUnlock(entry.badgeType));
        const bool applied = data->IsBadgeSelected(entry.badgeType);
        item->SetItemSelected(applied);
        if (applied) oldBadgeItem = item;
        if (isFirstShowBadge && applied) {
            MoveMarker(badgeSelected, item, entry.spriteSelected);
            SetButtonApplyBadge(&entry, item);
        }
    }
    isFirstShowBadge = false;
    // The preview may have no cell, for instance when the worn badge is one of those hidden above.
    // The button still shows that badge's state, just without an anchor.
    SetButtonApplyBadge(currentBadgeReward, currentBadgeItem.Get());
}

bool ProfilePopup::OldCardSeasonStarted() const {
    // A callback set on the popup decides alone. Without it the home hook is asked, and with
    // neither present the season counts as not started, so badges 1 to 6 stay hidden.
    if (oldCardSeasonStarted) return oldCardSeasonStarted();
    return HomeFeatureHooks::oldCardSeasonStarted && HomeFeatureHooks::oldCardSeasonStarted();
}

// ---- cells ----

void ProfilePopup::OnClickAvatarItem(const AvatarReward& reward, ProfileItem* item) {
    // Changes just the look in the popup's header. The record is written by SaveProfile, so
    // closing without applying keeps the old avatar stored.
    if (avatarController) avatarController->ShowAvatar(reward);
    MoveMarker(avatarSelected, item);
    SetButtonApplyAvatar(&reward, item);
}

void ProfilePopup::OnClickFrameItem(const FrameReward& reward, ProfileItem* item) {
    if (avatarController) avatarController->ShowFrame(reward);
    MoveMarker(frameSelected, item);
    SetButtonApplyFrame(&reward, item);
}

void ProfilePopup::OnClickBadgeItem(const BadgeReward& reward, ProfileItem* item) {
    FrameManager* manager = FrameManager::Instance();
    BadgeInforPopup* popup = manager ? manager->GetFrame<BadgeInforPopup>() : nullptr;
    // Without the info popup a badge press does nothing, since equipping and removing both go
    // through its callbacks.
    if (!popup) return;
    // The callbacks are held by another popup, so they keep references that can be checked instead
    // of raw pointers. Should this popup be gone by then, they do nothing; should just the cell be
    // gone, EquipBadge gets null and hides the marker.
    platform::Ref<ProfileItem> cell = item;
    platform::Ref<ProfilePopup> self = this;
    popup->Init(
        reward.badgeType,
        [self, &reward, cell] {
            if (ProfilePopup* live = self.Get()) live->EquipBadge(reward, cell.Get());
        },
        [self, &reward] {
            if (ProfilePopup* live = self.Get()) live->UnequipBadge(reward);
        },
        currentBadgeReward);
    // Pushed after Init, so the popup already has its badge and callbacks when it is shown.
    manager->Push<BadgeInforPopup>();
}

void ProfilePopup::EquipBadge(const BadgeReward& reward, ProfileItem* item) {
    // Equipping is still a preview: the badge is shown in the header even though the record does
    // not list it as worn yet.
    if (avatarController) avatarController->ShowBadgeWithoutUserCheck(reward);
    MoveMarker(badgeSelected, item, reward.spriteSelected);
    SetButtonApplyBadge(&reward, item);
}

void ProfilePopup::UnequipBadge(const BadgeReward& reward) {
    // Compared by type against the preview, not against the worn badge. A request for a badge that
    // is not previewed changes nothing.
    if (!currentBadgeReward || currentBadgeReward->badgeType != reward.badgeType) return;
    // The check mark goes off right away, because SaveProfile's branch for "no badge" does not
    // touch any cell.
    if (oldBadgeItem) oldBadgeItem->SetItemSelected(false);
    oldBadgeItem.Reset();
    if (avatarController) avatarController->HideBadge();
    SetActive(badgeSelected, false);
    // A null preview stands for "no badge". If badge A is worn and B was previewed, removing B
    // leaves A in the record, so the button offers Apply, and pressing it takes A off.
    SetButtonApplyBadge(nullptr, nullptr);
}

// ---- apply button ----

bool ProfilePopup::CanShowRewarded(const std::string& placement) const {
    return canShowRewarded ? canShowRewarded(placement) : Configs::CanShowRewarded(placement);
}

// Ownership is decided before the catalogue kind: an owned coin item gives Used or Apply and never
// asks for its price again. Only a locked entry is sorted by the way it can be obtained.
ProfilePopup::ApplyState ProfilePopup::StateFor(bool unlocked, bool applied, ProfileRewardCatalog catalog,
                                                const std::string& adsPlacement) const {
    if (unlocked) return applied ? ApplyState::Used : ApplyState::Apply;
    switch (catalog) {
        case ProfileRewardCatalog::Coin:
            return ApplyState::Coin;
        case ProfileRewardCatalog::Ads:
            // Whether an ad can be shown is sampled when the button is drawn and asked again when
            // it is pressed, as the answer may have changed in between.
            return CanShowRewarded(adsPlacement) ? ApplyState::Ads : ApplyState::AdsGray;
        case ProfileRewardCatalog::Event:
            return ApplyState::Event;
        case ProfileRewardCatalog::Level:
            return ApplyState::Level;
        // Owned from the start, yet its record says locked (a record written by an older
        // version): nothing can unlock it here, so the button stays off rather than buying it.
        case ProfileRewardCatalog::None:
            return ApplyState::AdsGray;
    }
    // Reached only for a value that matches no enumerator; the button then stays disabled.
    return ApplyState::AdsGray;
}

void ProfilePopup::ShowApplyState(ApplyState state, int32_t price, int32_t adsWatched, int32_t adsNeeded,
                                  const std::string& tooltip, ProfileItem* anchor) {
    applyState_ = state;
    // Everything is switched off first, so a state only has to name the one object it shows and
    // nothing is left over from the previous state.
    SetActive(infoApply, false);
    SetActive(infoApplyGray, false);
    SetActive(infoUsed, false);
    SetActive(infoCoin, false);
    SetActive(infoAds, false);
    bool enabled = true;
    switch (state) {
        case ApplyState::Used:
            SetActive(infoUsed, true);
            enabled = false;
            break;
        case ApplyState::Apply:
            SetActive(infoApply, true);
            break;
        case ApplyState::Coin:
            SetActive(infoCoin, true);
            if (txtCoin) txtCoin->SetText(std::to_string(price));
            break;
        case ApplyState::Ads:
            SetActive(infoAds, true);
            // Progress reads as watched over needed: one ad out of three gives "1/3".
            if (txtAds) txtAds->SetText(std::to_string(adsWatched) + "/" + std::to_string(adsNeeded));
            break;
        case ApplyState::AdsGray:
        case ApplyState::Event:
        case ApplyState::Level:
            SetActive(infoApplyGray, true);
            enabled = false;
            // Event and Level entries explain in a bubble over the cell how to get them. AdsGray
            // has no such hint, so it is excluded although it shares the gray look.
            if (state != ApplyState::AdsGray)
                TooltipContainer::GetOrCreate()->SetContent(tooltip, anchor ? &anchor->gameObject() : nullptr,
                                                             TooltipWidth, false);
            break;
    }
    if (btnApply) {
        // Interactivity and colour come from the same flag, so a gray button is also one that
        // cannot be pressed.
        btnApply->SetInteractable(enabled);
        SetButtonSprite(btnApply, enabled ? buttonGreen : buttonGray);
    }
}

void ProfilePopup::SetButtonApplyAvatar(const AvatarReward* reward, ProfileItem* item) {
    // Choosing or refreshing a preview re-arms the coin purchase, which OnClickButtonOnApply
    // blocks after the first press.
    _isClicked = false;
    currentAvatarReward = reward;
    currentAvatarItem = item;
    const GameData* data = GameData::Instance();
    if (!reward || !data) {
        // Nothing previewed yet: the applied avatar is what the button stands for.
        ShowApplyState(ApplyState::Used, 0, 0, 0, {}, nullptr);
        return;
    }
    const ApplyState state =
        StateFor(data->IsAvatarUnlock(reward->avatarType), data->IsAvatarSelected(reward->avatarType),
                 reward->profileRewardCatalog, AdsAvatarPlacement);
    // Level entries build their hint from the level number; other states use the entry's
    // description, though ShowApplyState displays it only for Event.
    const std::string tooltip =
        state == ApplyState::Level
            ? TMPLocalizeUtils::GetLocalizedString(LevelUnlockTerm, std::to_string(reward->amountToUnlock))
            : AvatarDescription(*reward);
    // amountToUnlock is passed twice because its meaning depends on the catalogue: a price for
    // Coin, a number of ads for Ads. With 3 and one ad watched, Ads shows "1/3"; with Coin the
    // same field would show "3".
    ShowApplyState(state, reward->amountToUnlock, AdsWatched(data->GetAvatar(reward->avatarType)),
                   reward->amountToUnlock, tooltip, item);
}

void ProfilePopup::SetButtonApplyFrame(const FrameReward* reward, ProfileItem* item) {
    _isClicked = false;
    currentFrameReward = reward;
    currentFrameItem = item;
    const GameData* data = GameData::Instance();
    // No frame previewed gives the disabled Used state, the same as for avatars, since there is
    // always nothing to take off here.
    if (!reward || !data) {
        ShowApplyState(ApplyState::Used, 0, 0, 0, {}, nullptr);
        return;
    }
    const ApplyState state =
        StateFor(data->IsFrameUnlock(reward->frameType), data->IsFrameSelected(reward->frameType),
                 reward->profileRewardCatalog, AdsFramePlacement);
    const std::string tooltip =
        state == ApplyState::Level
            ? TMPLocalizeUtils::GetLocalizedString(LevelUnlockTerm, std::to_string(reward->amountToUnlock))
            : FrameDescription(*reward);
    ShowApplyState(state, reward->amountToUnlock, AdsWatched(data->GetFrame(reward->frameType)),
                   reward->amountToUnlock, tooltip, item);
}

void ProfilePopup::SetButtonApplyBadge(const BadgeReward* reward, ProfileItem* item) {
    _isClicked = false;
    currentBadgeReward = reward;
    currentBadgeItem = item;
    const GameData* data = GameData::Instance();
    if (!data) return;
    if (!reward) {
        // No badge previewed: applying means taking the worn badge off, if one is worn.
        ShowApplyState(data->CurrentBadge().empty() ? ApplyState::Used : ApplyState::Apply, 0, 0, 0, {},
                       nullptr);
        return;
    }
    // Badges ask for rewarded ads under the frame placement. OnClickButtonOnApply picks the same
    // one, so the state shown and the press consult the same placement.
    const ApplyState state =
        StateFor(data->IsBadgeUnlock(reward->badgeType), data->IsBadgeSelected(reward->badgeType),
                 reward->profileRewardCatalog, AdsFramePlacement);
    const std::string tooltip =
        state == ApplyState::Level
            ? TMPLocalizeUtils::GetLocalizedString(LevelUnlockTerm, std::to_string(reward->amountToUnlock))
            : reward->description;
    ShowApplyState(state, reward->amountToUnlock, AdsWatched(data->GetBadge(reward->badgeType)),
                   reward->amountToUnlock, tooltip, item);
}

// ---- descriptions ----

std::string ProfilePopup::AvatarDescription(const AvatarReward& reward) {
    // The listed avatars have fixed localisation terms that override the catalogue text. Any other
    // avatar returns its description as stored, without a lookup.
    switch (reward.avatarType) {
        case AvatarType::Halloween:
            return TMPLocalizeUtils::GetLocalizedString("PROFILE_UNLOCK_HALLOWEEN_2025");
        case AvatarType::WinStreak:
            return TMPLocalizeUtils::GetLocalizedString("WIN_STREAK_AVATAR_INFOR");
        case AvatarType::WinStreakHalloween:
            return TMPLocalizeUtils::GetLocalizedString("WIN_STREAK_HALLOWEEN_AVATAR_INFOR");
        case AvatarType::Halloween2026:
            return TMPLocalizeUtils::GetLocalizedString("PROFILE_UNLOCK_HALLOWEEN_2026");
        case AvatarType::ThanksGiving:
            return TMPLocalizeUtils::GetLocalizedString("THANKSGIVING_AVATAR_TUTORIAL_INFOR");
        default:
            return reward.description;
    }
}

std::string ProfilePopup::FrameDescription(const FrameReward& reward) {
    // The two frame types are tested before the parameter source, so their fixed terms win even if
    // the entry also asks for a pass name.
    if (reward.frameType == FrameType::Halloween2026)
        return TMPLocalizeUtils::GetLocalizedString("PROFILE_UNLOCK_HALLOWEEN_2026");
    if (reward.frameType == FrameType::Halloween)
        return TMPLocalizeUtils::GetLocalizedString("PROFILE_UNLOCK_HALLOWEEN_2025");
    // Here the description is itself a localisation term, and the name of the current pass is
    // filled in as its parameter.
    if (reward.descriptionParamSource == ProfileDescriptionParamSource::MasterOrSummerPassName)
        return TMPLocalizeUtils::GetLocalizedString(reward.description, PassName());
    return reward.description;
}

std::string ProfilePopup::PassName() {
    // With no hook installed the skin is 0, which falls to the default name, as does any value
    // other than 1, 2 or 3.
    const int32_t skin = HomeFeatureHooks::passSkin ? HomeFeatureHooks::passSkin() : 0;
    switch (skin) {
        case 1:
            return TMPLocalizeUtils::GetLocalizedString("FESTIVE_PASS");
        case 2:
            return TMPLocalizeUtils::GetLocalizedString("SUMMER_PASS");
        case 3:
            return "HALLOWEEN PASS";
        default:
            return TMPLocalizeUtils::GetLocalizedString("MASTER_PASS_RUVI_PASS");
    }
}

// ---- apply and save ----

void ProfilePopup::OnClickButtonOnApply() {
    GameData* data = GameData::Instance();
    if (!data) return;
    // The tab is copied so the ad callback can keep the one that was visible at the press,
    // whatever visibleTab_ is by then.
    const Tab tab = visibleTab_;
    // The locked preview of the visible tab, reduced to what buying it needs.
    bool locked = false;
    ProfileRewardCatalog catalog = ProfileRewardCatalog::None;
    int32_t amount = 0;
    switch (tab) {
        case Tab::Avatar:
            if (currentAvatarReward && !data->IsAvatarUnlock(currentAvatarReward->avatarType)) {
                locked = true;
                catalog = currentAvatarReward->profileRewardCatalog;
                amount = currentAvatarReward->amountToUnlock;
            }
            break;
        case Tab::Frame:
            if (currentFrameReward && !data->IsFrameUnlock(currentFrameReward->frameType)) {
                locked = true;
                catalog = currentFrameReward->profileRewardCatalog;
                amount = currentFrameReward->amountToUnlock;
            }
            break;
        case Tab::Badge:
            if (currentBadgeReward && !data->IsBadgeUnlock(currentBadgeReward->badgeType)) {
                locked = true;
                catalog = currentBadgeReward->profileRewardCatalog;
                amount = currentBadgeReward->amountToUnlock;
            }
            break;
    }

    if (locked && catalog == ProfileRewardCatalog::Ads) {
        const std::string placement = tab == Tab::Avatar ? AdsAvatarPlacement : AdsFramePlacement;
        // If ads have become unavailable since the button was drawn, no ad is opened and the entry
        // stays locked.
        if (CanShowRewarded(placement)) {
            // The ad may answer after the player moved on: the callback works on what was
            // previewed when it was asked for, and on the cell only while it still exists.
            const AvatarReward* avatar = currentAvatarReward;
            // All three pointers are captured although only the one for `tab` is used. That one is
            // not null, because `locked` is set only for an existing preview.
            const FrameReward* frame = currentFrameReward;
            const BadgeReward* badge = currentBadgeReward;
            platform::Ref<ProfileItem> cell = tab == Tab::Avatar  ? currentAvatarItem
                                              : tab == Tab::Frame ? currentFrameItem
                                                                  : currentBadgeItem;
            platform::Ref<ProfilePopup> self = this;
            RuzIRE::OpenAdReward(placement, [self, tab, avatar, frame, badge, cell, amount](bool success) {
                // The record is fetched again instead of capturing `data`, as the answer may come
                // much later. A failed ad returns before anything is counted.
                GameData* record = GameData::Instance();
                if (!success || !record) return;
                bool unlocked = false;
                switch (tab) {
                    case Tab::Avatar:
                        record->UpdateAvatarData(avatar->avatarType, 1);
                        // The count is read back after the update. With amount 3, a stored count
                        // of 2 leaves the avatar locked, while 3 unlocks it. The comparison is "at
                        // least", so a count already beyond the target unlocks as well.
                        if (AdsWatched(record->GetAvatar(avatar->avatarType)) >= amount) {
                            record->UnlockAvatar(avatar->avatarType, AdsUnlockReason, BuyAvatarPlacement,
                                                 AvatarResource);
                            unlocked = true;
                        }
                        break;
                    case Tab::Frame:
                        record->UpdateFrameData(frame->frameType, 1);
                        if (AdsWatched(record->GetFrame(frame->frameType)) >= amount) {
                            record->UnlockFrame(frame->frameType, AdsUnlockReason, BuyFramePlacement,
                                                FrameResource);
                            unlocked = true;
                        }
                        break;
                    case Tab::Badge:
                        record->UpdateBadgeData(badge->badgeType, 1);
                        if (AdsWatched(record->GetBadge(badge->badgeType)) >= amount) {
                            record->UnlockBadge(badge->badgeType, AdsUnlockReason, BuyBadgePlacement);
                            unlocked = true;
                        }
                        break;
                }
                ProfilePopup* popup = self.Get();
                if (!popup) return;  // the count and the unlock are saved; there is no screen to update
                if (unlocked) {
                    // The grid is not rebuilt here, so the lock is taken off this cell directly.
                    if (cell) cell->SetItemLocked(false);
                    popup->SaveProfile();
                }
                // Runs without an unlock too, so that the progress text moves on, for example from
                // "1/3" to "2/3" while ads remain available.
                switch (tab) {
                    case Tab::Avatar:
                        popup->SetButtonApplyAvatar(avatar, cell.Get());
                        break;
                    case Tab::Frame:
                        popup->SetButtonApplyFrame(frame, cell.Get());
                        break;
                    case Tab::Badge:
                        popup->SetButtonApplyBadge(badge, cell.Get());
                        break;
                }
            });
        }
    } else if (locked && catalog == ProfileRewardCatalog::Coin) {
        // Having exactly the price is enough: at a price of 500, a balance of 499 opens the shop
        // and 500 goes on to the purchase.
        if (data->Coin() < amount) {
            if (FrameManager* manager = FrameManager::Instance()) manager->Push<FrameBase>(ShopPopupName);
        } else {
            if (_isClicked) return;
            // Set before the coins are spent, so another press cannot pay again. SaveProfile
            // clears it at the end by refreshing the button.
            _isClicked = true;
            const char* placement = tab == Tab::Avatar  ? BuyAvatarPlacement
                                    : tab == Tab::Frame ? BuyFramePlacement
                                                        : BuyBadgePlacement;
            // The spend comes before the unlock, and its result decides whether the unlock happens
            // at all.
            if (!data->ConsumeCoin(amount, CoinSpendReason, placement)) {
                // The balance check above passed, so this is a refused spend (a negative price
                // on the asset): no coins went, so no item comes.
                platform::Debug::LogError("[Profile] The coin purchase was refused; nothing is unlocked.");
                return;
            }
            // The current*Reward pointers need no check here, because `locked` could only be set
            // through a preview that exists on this same tab.
            switch (tab) {
                case Tab::Avatar:
                    data->UnlockAvatar(currentAvatarReward->avatarType, CoinUnlockReason, placement,
                                       AvatarResource);
                    if (currentAvatarItem) currentAvatarItem->SetItemLocked(false);
                    break;
                case Tab::Frame:
                    data->UnlockFrame(currentFrameReward->frameType, CoinUnlockReason, placement,
                                      FrameResource);
                    if (currentFrameItem) currentFrameItem->SetItemLocked(false);
                    break;
                case Tab::Badge:
                    data->UnlockBadge(currentBadgeReward->badgeType, CoinUnlockReason, placement);
                    if (currentBadgeItem) currentBadgeItem->SetItemLocked(false);
                    break;
            }
        }
    }
    // A coin purchase is now owned, so saving also puts it on without a second press. After an ad
    // request or a trip to the shop this still stores owned previews from the other tabs, while
    // the locked one is skipped.
    SaveProfile();
}

void ProfilePopup::SaveProfile() {
    GameData* data = GameData::Instance();
    const ProfileConfig* config = ProfileConfig::Instance();
    if (!data || !config) return;

    // All three kinds are saved, not just the visible tab: an avatar previewed before switching to
    // frames is stored by the same press. A locked preview is passed over, and an entry already
    // worn is not written or tracked again.
    if (currentAvatarReward && data->IsAvatarUnlock(currentAvatarReward->avatarType) &&
        !data->IsAvatarSelected(currentAvatarReward->avatarType)) {
        data->SetCurrentAvatar(std::string(AvatarTypeName(currentAvatarReward->avatarType)));
        RuzIRE::AddTrackingEventFirebase(
            ChangeAvatarEventPrefix + std::to_string(config->GetAvatarId(currentAvatarReward->avatarType)));
        // The old mark is cleared before the new one is set, so if both references name the same
        // cell it ends up checked.
        if (oldAvatarItem) oldAvatarItem->SetItemSelected(false);
        if (currentAvatarItem) currentAvatarItem->SetItemSelected(true);
        oldAvatarItem = currentAvatarItem;
    }
    if (currentFrameReward && data->IsFrameUnlock(currentFrameReward->frameType) &&
        !data->IsFrameSelected(currentFrameReward->frameType)) {
        data->SetCurrentFrame(std::string(FrameTypeName(currentFrameReward->frameType)));
        RuzIRE::AddTrackingEventFirebase(ChangeFrameEventPrefix +
                                         std::to_string(config->GetFrameId(currentFrameReward->frameType)));
        if (oldFrameItem) oldFrameItem->SetItemSelected(false);
        if (currentFrameItem) currentFrameItem->SetItemSelected(true);
        oldFrameItem = currentFrameItem;
    }
    if (!currentBadgeReward) {
        // Taking a badge off is the one case where an empty name is stored. The test avoids
        // writing it again when no badge is worn.
        if (!data->CurrentBadge().empty()) {
            data->SetCurrentBadge("");
            if (avatarController) avatarController->HideBadge();
        }
    } else if (data->IsBadgeUnlock(currentBadgeReward->badgeType) &&
               !data->IsBadgeSelected(currentBadgeReward->badgeType)) {
        // The record stores the type's name, while the tracking event carries the numeric id from
        // the catalogue.
        data->SetCurrentBadge(std::string(BadgeTypeName(currentBadgeReward->badgeType)));
        RuzIRE::AddTrackingEventFirebase(ChangeBadgeEventPrefix +
                                         std::to_string(config->GetBadgeId(currentBadgeReward->badgeType)));
        if (oldBadgeItem) oldBadgeItem->SetItemSelected(false);
        if (currentBadgeItem) {
            currentBadgeItem->SetItemSelected(true);
            oldBadgeItem = currentBadgeItem;
        }
    }

    // Run after the record has changed, so a freshly applied entry turns the button from Apply to
    // Used. Only the visible tab is refreshed, because the others do so when they are opened.
    switch (visibleTab_) {
        case Tab::Avatar:
            SetButtonApplyAvatar(currentAvatarReward, currentAvatarItem.Get());
            break;
        case Tab::Frame:
            SetButtonApplyFrame(currentFrameReward, currentFrameItem.Get());
            break;
        case Tab::Badge:
            SetButtonApplyBadge(currentBadgeReward, currentBadgeItem.Get());
            break;
    }
    // Raised last, so listeners read the finished record. It is sent even when nothing was
    // changed, so a listener cannot take it as proof of a new look.
    GameConst::InvokeChangeProfile({});
}
