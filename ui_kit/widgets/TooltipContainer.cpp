/*
 * Shows a speech bubble at an anchor object, holding a text, rows of reward cells, or both. A
 * content call first asks Refused, stores the pivot in source_, clears the old content, fills and
 * rebuilds the layouts, and hands the measured size to Place, which sizes, positions and animates
 * the box. Rows and cells in items_ are kept and reused, with the surplus deactivated. Update
 * closes the bubble on a press; isShowing_, lastTimeShow_ and lastTimeHide_ tie showing, hiding
 * and the reopening guard together.
 */
#include "ui_kit/widgets/TooltipContainer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Debug.h"
#include "platform/engine/SystemInfo.h"
#include "platform/engine/Templates.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitGUIUtils.h"
#include "ui_kit/widgets/ResourcesItem.h"
#include "ui_kit/widgets/TooltipItemUtils.h"
#include "ui_kit/widgets/UIAnimation.h"

namespace {

using platform::GameObject;
using platform::RectTransform;
using platform::Vector2;
using platform::Vector3;

// CurrentText returns a reference, so the result it gives without a container has to outlive the
// call.
const std::string kEmpty;
const std::string kCellTemplate = "TooltipContainer/RewardCell";

// Works on the enum's order: a type inserted between CASilver and CAGold counts as a card pack
// here, in the sorting and in the cell scales.
bool IsCardPack(Reward::Type type) {
    return type >= Reward::Type::CASilver && type <= Reward::Type::CAGold;
}

// Grid order: coins, badge, hearts, card packs, everything else.
int32_t SortPriority(Reward::Type type) {
    // The two heart types share a priority, so the stable sort leaves them in the caller's order
    // among themselves.
    switch (type) {
        case Reward::Type::Coins:
            return 0;
        case Reward::Type::Badge:
            return 1;
        case Reward::Type::HeartTime:
        case Reward::Type::HeartBonus:
            return 2;
        default:
            return IsCardPack(type) ? 3 : 4;
    }
}

// The cell scale of the reward grid.
float GridScale(const Reward& reward) {
    // For avatars and frames the amount selects particular items by exact value: avatar 14 gets
    // 0.45 and other avatars 0.5, while frame 12 gets 0.5 and frame 10 falls through to 0.63.
    if (reward.type == Reward::Type::Avatar) return reward.amount == 14 ? 0.45f : 0.5f;
    if (IsCardPack(reward.type)) return 0.43f;
    if (reward.type == Reward::Type::Frame && reward.amount >= 11 && reward.amount <= 13) return 0.5f;
    return 0.63f;
}

// A null component gives null, so the target of an unset reference can be passed in directly.
RectTransform* RectOf(const platform::Component* component) {
    return component ? component->gameObject().GetComponent<RectTransform>() : nullptr;
}

// Null counts as zero size, so an absent layout part adds nothing to the box.
Vector2 SizeOf(const RectTransform* rect) {
    return rect ? rect->rect().size() : Vector2{0, 0};
}

void ShowCell(ResourcesItem& cell, const Reward& reward, float scale, bool small) {
    cell.gameObject().SetActive(true);
    cell.SetSingle(reward.type, reward.amount, scale, false, false, false, small);
}

// The special sprite of the cell, when the reward has one.
void OverrideCell(ResourcesItem& cell, const Reward& reward) {
    std::string sprite;
    if (!TooltipItemUtils::CanOverrideSprite(&reward, sprite)) return;
    cell.OverrideItem(sprite, reward.amount, reward.type != Reward::Type::Frame);
}

// A double keeps the short interval checks in Refused and CheckOutsidePress precise in a long
// session, where a float clock grows coarse.
double Now() {
    return platform::Time::timeAsDouble();
}

constexpr float kBubbleAnimSeconds = 0.25f;
constexpr float kBubbleHiddenScale = 0.6f;

}  // namespace

TooltipContainer* TooltipContainer::GetOrCreate() {
    if (TooltipContainer* live = Instance()) return live;
    return Create();
}

// Builds the bubble in code: a canvas root with its raycaster, the box, and under the box the
// arrow, the text and the reward rows. It returns with the box inactive, so nothing is visible
// until a content call.
TooltipContainer* TooltipContainer::Create() {
    GameObject* root = GameObject::CreateWith<RectTransform>("TooltipContainer");
    auto* canvas = root->AddComponent<platform::Canvas>();
    // Draws the bubble over canvases that have a lower sorting order.
    canvas->SetSortingOrder(1000);
    auto* container = root->AddComponent<TooltipContainer>();
    container->raycaster = root->AddComponent<platform::GraphicRaycaster>();

    GameObject* box = GameObject::CreateWith<RectTransform>("BoxContent", &root->transform());
    container->boxContent = box->AddComponent<platform::Image>();
    // The box image doubles as the hit area, so CheckOutsidePress treats a press that lands on it
    // as inside.
    container->hitBox = container->boxContent.Get();
    GameObject* arrowObject = GameObject::CreateWith<RectTransform>("Arrow", &box->transform());
    arrowObject->AddComponent<platform::Image>();
    container->arrow = arrowObject->GetComponent<RectTransform>();

    GameObject* text = GameObject::CreateWith<RectTransform>("TxtContent", &box->transform());
    container->defaultData.txtContent = text->AddComponent<platform::Text>();

    GameObject* rows = GameObject::CreateWith<RectTransform>("Rewards", &box->transform());
    container->rewardLayoutGroup = rows->AddComponent<platform::VerticalLayoutGroup>();
    // The group does not control its children's size, so rows size themselves and this fitter
    // wraps the group around them. The content calls read the resulting size to compute the box.
    auto* rowsFitter = rows->AddComponent<platform::ContentSizeFitter>();
    rowsFitter->SetHorizontalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
    rowsFitter->SetVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
    container->rewardLayoutGroup->SetChildAlignment(platform::TextAnchor::MiddleCenter);
    container->rewardLayoutGroup->SetChildControlWidth(false);
    container->rewardLayoutGroup->SetChildControlHeight(false);

    // The reward-cell template the rows copy.
    if (!platform::Templates::Has(kCellTemplate)) {
        // The Has check lets a later Create, for instance after ResetForTests, reuse the entry
        // instead of registering it twice.
        platform::Templates::Register(
            kCellTemplate,
            [](GameObject& cell) {
                cell.GetComponent<RectTransform>()->SetSizeDelta({150, 150});
                GameObject* icon = GameObject::CreateWith<RectTransform>("Icon", &cell.transform());
                icon->AddComponent<platform::Image>();
                icon->GetComponent<RectTransform>()->SetSizeDelta({150, 150});
                GameObject* amount = GameObject::CreateWith<RectTransform>("Amount", &cell.transform());
                auto* item = cell.AddComponent<ResourcesItem>();
                item->iconRectTransform = icon->GetComponent<RectTransform>();
                item->amountTextRectTransform = amount->GetComponent<RectTransform>();
                item->amountText = amount->AddComponent<platform::Text>();
            },
            platform::Templates::TransformOf<RectTransform>());
    }
    // If the build gives nothing, prefabIcon stays unset and AddCells adds no cells, which leaves
    // the reward rows empty.
    if (GameObject* cell = platform::Templates::Build(kCellTemplate, nullptr, true))
        container->prefabIcon = cell->GetComponent<ResourcesItem>();

    // The bubble grows in from 0.6 of its size while it fades in, and shrinks and fades out again,
    // in 0.25 s: the timing of the event screens' own speech bubbles.
    auto* boxGroup = box->AddComponent<platform::CanvasGroup>();
    // The show and hide animations drive the same CanvasGroup and the same transform, so the two
    // must not run together. HideWithAnim and Place therefore reset or stop one before they play
    // the other.
    auto makeAnimation = [&](bool appearing) {
        auto* animation = box->AddComponent<UIAnimation>();
        auto* fade = box->AddComponent<UIFade>();
        fade->target = boxGroup;
        fade->duration = kBubbleAnimSeconds;
        fade->from = appearing ? 0.f : 1.f;
        fade->to = appearing ? 1.f : 0.f;
        auto* scale = box->AddComponent<UIScale>();
        scale->target = &box->transform();
        scale->duration = kBubbleAnimSeconds;
        // OutBack runs a little past full size before it settles, and InBack swells slightly
        // before it shrinks, so hiding mirrors showing.
        scale->ease = appearing ? platform::Ease::OutBack : platform::Ease::InBack;
        const Vector3 small{kBubbleHiddenScale, kBubbleHiddenScale, 1.f}, full{1.f, 1.f, 1.f};
        scale->from = appearing ? small : full;
        scale->to = appearing ? full : small;
        animation->transitions = {fade, scale};
        animation->Initialize();
        return animation;
    };
    container->animShow = makeAnimation(true);
    container->animHide = makeAnimation(false);

    box->SetActive(false);
    // Also done in Start, but a content call can follow Create directly and already needs the
    // layout element to limit the text width.
    container->PrepareTextElements();
    return container;
}

void TooltipContainer::Awake() {
    // The first container to wake is the shared one; a second leaves the registration alone.
    if (!instance_) instance_ = this;
    objectShow_ = &gameObject();
    // One bubble for every scene: it survives scene loads, and a scene change does not close it.
    if (!gameObject().transform().parent()) platform::Object::DontDestroyOnLoad(&gameObject());
}

void TooltipContainer::OnDestroy() {
    // Only the registered container clears the reference, so destroying a duplicate does not
    // unregister the live one.
    if (instance_.Get() == this) instance_.Reset();
}

void TooltipContainer::Start() {
    PrepareTextElements();
}

void TooltipContainer::OnEnable() {
    RecomputePaddingYFlip();
}

// Can be run repeatedly: a layout element or fitter that is already there is kept, and just the
// absent ones are added.
void TooltipContainer::PrepareTextElements() {
    auto prepare = [](Data& data) {
        platform::Text* text = data.txtContent.Get();
        if (!text) return;
        GameObject& object = text->gameObject();
        if (!data.layoutTextContent) {
            auto* element = object.GetComponent<platform::LayoutElement>();
            if (!element) element = object.AddComponent<platform::LayoutElement>();
            // A negative preferred width means no preference, so the fitter follows the text's own
            // width until a content call sets a limit.
            element->SetPreferredWidth(-1);
            data.layoutTextContent = element;
        }
        if (!object.GetComponent<platform::ContentSizeFitter>()) {
            auto* fitter = object.AddComponent<platform::ContentSizeFitter>();
            fitter->SetHorizontalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
            fitter->SetVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
        }
    };
    for (Data& data : customData) prepare(data);
    prepare(defaultData);
    if (rewardLayoutGroup) rewardLayoutGroup->SetSpacing(static_cast<float>(resourceVerticalSpace));
}

void TooltipContainer::RecomputePaddingYFlip() {
    // The margin is a fifth of the screen height but at least 200: a height of 1920 gives 384,
    // while 800 would give 160 and is raised to 200. Place calls this again for each bubble, so a
    // changed screen size is picked up.
    currentPaddingYFlip_ = std::max(200.f, 0.2f * static_cast<float>(platform::Screen::height()));
}

RectTransform* TooltipContainer::BoxRect() const {
    return RectOf(boxContent.Get());
}

// Turns a content call down before it changes any state. Update hides the box on a press, so
// without the time check the click that closed a bubble would reopen it on the same pivot at once.
bool TooltipContainer::Refused(GameObject* pivot, bool textLayout) const {
    // A null pivot never counts as the same one, so content without an anchor is held back only by
    // the touch check.
    const bool samePivot = pivot != nullptr && pivot == source_.Get();
    if (samePivot && Now() - lastTimeHide_ < showingInterval) return true;
    // A repeat on the pivot already showing is dropped. The text layouts let it through when there
    // is no box.
    if (samePivot && isShowing_ && (!textLayout || boxContent)) return true;
    return platform::Input::touchCount() > 1;
}

// Clears the content only; the box and isShowing_ are left to ShowBox and Hide.
void TooltipContainer::HideAllComponent() {
    for (ResourceItemObject& row : items_)
        if (row.layout) row.layout->gameObject().SetActive(false);
    // The layout that combines text and rewards moves this group and the text apart vertically.
    // Without the reset here and in clear, the next layout would inherit those offsets.
    if (RectTransform* root = RectOf(rewardLayoutGroup.Get())) root->SetAnchoredPosition3D({0, 0, 0});
    auto clear = [](Data& data) {
        if (data.layoutTextContent) data.layoutTextContent->SetPreferredWidth(-1);
        if (data.txtContent) {
            data.txtContent->SetText("");
            if (RectTransform* rect = RectOf(data.txtContent.Get())) rect->SetAnchoredPosition3D({0, 0, 0});
        }
    };
    clear(defaultData);
    for (Data& data : customData) clear(data);
}

void TooltipContainer::ShowBox() {
    if (boxContent) boxContent->gameObject().SetActive(true);
    isShowing_ = true;
}

// Closes without animation and starts the reopening guard. source_ is kept, because Refused
// compares the next pivot with it.
void TooltipContainer::Hide() {
    isShowing_ = false;
    lastTimeHide_ = Now();
    if (boxContent) boxContent->gameObject().SetActive(false);
}

// The bubble counts as hidden from the start of the animation, although the box stays active until
// it ends. A content call in between therefore sees wasShowing as false and plays the show
// animation again.
void TooltipContainer::HideWithAnim() {
    if (!isShowing_ || !boxContent) {
        Hide();
        return;
    }
    isShowing_ = false;
    lastTimeHide_ = Now();
    if (animShow) animShow->ResetState();
    if (!animHide) {
        boxContent->gameObject().SetActive(false);
        return;
    }
    // The callback can come after the container is destroyed, so it holds a reference it can check
    // instead of a raw pointer.
    platform::Ref<TooltipContainer> self(this);
    animHide->Play([self] {
        // Shown again meanwhile: the box stays.
        TooltipContainer* container = self.Get();
        if (container && !container->isShowing_ && container->boxContent)
            container->boxContent->gameObject().SetActive(false);
    });
}

void TooltipContainer::SetHorizontalSpacing(float spacing) {
    // Inactive rows are included, since a reused row may still carry the spacing of an earlier
    // call.
    for (auto* group : gameObject().GetComponentsInChildren<platform::HorizontalLayoutGroup>(true))
        group->SetSpacing(spacing);
}

// Appends an empty row to items_. The returned reference points into that container, so do not
// hold it across another AddRow.
TooltipContainer::ResourceItemObject& TooltipContainer::AddRow(const std::string& name, float spacing) {
    platform::Transform* parent = rewardLayoutGroup ? &rewardLayoutGroup->transform() : &transform();
    GameObject* object = GameObject::CreateWith<RectTransform>(name, parent);
    object->transform().SetLocalScale({1, 1, 1});
    auto* layout = object->AddComponent<platform::HorizontalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetChildForceExpandWidth(true);
    layout->SetChildForceExpandHeight(true);
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    // The row ignores its children's transform scale when it measures, so scaling a cell's
    // transform does not change the slot it takes.
    layout->SetChildScaleWidth(false);
    layout->SetChildScaleHeight(false);
    layout->SetChildAlignment(platform::TextAnchor::MiddleCenter);
    // The parent group does not control widths, so the row has to fit itself to its cells.
    auto* fitter = object->AddComponent<platform::ContentSizeFitter>();
    fitter->SetHorizontalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
    ResourceItemObject row;
    row.layout = layout;
    items_.push_back(std::move(row));
    return items_.back();
}

// The count is the total the row should have, not the number to add: a row of 3 asked for 5 gains
// 2, and asked for 2 it stays at 3. Callers deactivate the cells they do not fill.
void TooltipContainer::AddCells(ResourceItemObject& row, size_t count) {
    if (!prefabIcon || !row.layout) return;
    // Cells stay in their rows for the container's life, so they are plain copies of the template
    // rather than pool stock that nothing would ever give back.
    GameObject* templateObject = &prefabIcon->gameObject();
    while (row.objects.size() < count) {
        GameObject* object = platform::Instantiate(templateObject, &row.layout->transform());
        // Leaving here also ends the loop, which could otherwise spin forever because a failed
        // copy does not grow the row.
        if (!object) return;
        object->SetName(templateObject->name());
        object->transform().SetAsLastSibling();
        auto* cell = object->GetComponent<ResourcesItem>();
        if (!cell) return;
        row.objects.emplace_back(cell);
    }
}

void TooltipContainer::SetContent(const std::string& text, GameObject* pivot) {
    ShowText(text, pivot, defaultData, contentMaxWidth);
}

void TooltipContainer::SetContent(const std::string& text, GameObject* pivot, const std::string& customKey) {
    // An unknown key keeps the default element; when several entries share a key, the last one is
    // used.
    Data* data = &defaultData;
    for (Data& custom : customData)
        if (custom.key == customKey) data = &custom;
    ShowText(text, pivot, *data, contentMaxWidth);
}

void TooltipContainer::SetContent(const std::string& text, GameObject* pivot, float pxWidth,
                                  bool /*upsideDown*/) {
    // The text layouts place by the screen rule alone.
    ShowText(text, pivot, defaultData, pxWidth);
}

void TooltipContainer::ShowText(const std::string& text, GameObject* pivot, Data& data, float wrapWidth) {
    if (Refused(pivot, true)) return;
    SetHorizontalSpacing(static_cast<float>(resourceHorizontalSpace));
    // Read before ShowBox sets the flag, because Place plays the show animation only for a bubble
    // that was hidden.
    const bool wasShowing = isShowing_;
    // The pivot is remembered for text tooltips too: the re-open guard and the outside-press
    // check compare against it, and a stale pivot would let its click reopen the bubble.
    source_ = pivot;
    HideAllComponent();
    ShowBox();
    currentText_ = text;
    Vector2 size{0, 0};
    if (platform::Text* element = data.txtContent.Get()) {
        const Vector2 preferred = element->GetPreferredValues(text);
        // With a wrap width of 400, a text that prefers 520 is fixed at 400 and wraps, while one
        // that prefers 300 gets no limit and the box shrinks to it.
        if (data.layoutTextContent)
            data.layoutTextContent->SetPreferredWidth(wrapWidth <= preferred.x ? wrapWidth : -1);
        element->SetText(text);
        RectTransform* rect = RectOf(element);
        if (rect) {
            rect->SetAnchoredPosition({0, 0});
            // The size is valid only after this rebuild with the new text and width; read earlier,
            // it would still describe the previous layout.
            platform::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
            size = SizeOf(rect);
        }
    } else {
        platform::Debug::LogError("[TooltipContainer] no text element for the tooltip text");
    }
    // Only the height has a minimum. Without a text element the size is zero, and the box comes
    // from the offsets and that minimum alone.
    const Vector2 box{size.x + offsetBoxOfTextContent.x,
                      std::max(minHeightOfBoxContent, size.y + offsetBoxOfTextContent.y)};
    const Vector3 anchor = pivot ? pivot->transform().position() : transform().position();
    Place(anchor, box, false, 0, wasShowing, true);
}

void TooltipContainer::SetContent(const std::vector<Reward>& rewards, GameObject* pivot, bool upsideDown,
                                  int32_t maxColumns, float offsetXArrowValue, int32_t horizontalSpacing,
                                  Vector2 offsetBoxSizeReward, Vector2 pivotLocalOffset) {
    if (Refused(pivot, false)) return;
    // Both ways give at least 1, which keeps the division and remainder below defined.
    const int32_t columns = maxColumns >= 1 ? maxColumns : std::max(1, maxResourceItemColumn);
    const bool wasShowing = isShowing_;
    source_ = pivot;
    ShowBox();
    HideAllComponent();

    std::vector<Reward> sorted = rewards;
    // Sorts a copy, so the caller's list is untouched, and stably, so rewards of equal priority
    // keep the order they were given in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Reward& a, const Reward& b) {
        return SortPriority(a.type) < SortPriority(b.type);
    });
    const int32_t n = static_cast<int32_t>(sorted.size());
    const int32_t remainder = n % columns;
    // Rounds up to give a remainder its own row. No rewards means no rows, and the loop below then
    // hides the rows kept from earlier calls.
    const int32_t rows = n / columns + (remainder > 0 ? 1 : 0);
    // A spacing of -1 selects the container's own setting; other values, zero included, are used
    // as given.
    const float spacing = horizontalSpacing == -1 ? static_cast<float>(resourceHorizontalSpace)
                                                  : static_cast<float>(horizontalSpacing);
    while (static_cast<int32_t>(items_.size()) < rows) AddRow("horizontal", spacing);
    // Needed although AddRow takes the spacing, because it reaches only new rows and the kept ones
    // may have another value.
    SetHorizontalSpacing(spacing);
    for (ResourceItemObject& row : items_) AddCells(row, static_cast<size_t>(columns));
    platform::Debug::Log("Set content: rewards=" + std::to_string(n) + ", rows=" + std::to_string(rows) +
                         ", columns=" + std::to_string(columns));

    const bool small = offsetBoxSizeReward.x != 0 || offsetBoxSizeReward.y != 0;
    size_t next = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        ResourceItemObject& row = items_[i];
        int32_t count = 0;
        // The partial row goes on top: 7 rewards in 3 columns leave a remainder of 1 and fill
        // three rows with 1, 3 and 3 cells.
        if (static_cast<int32_t>(i) < rows) count = (remainder > 0 && i == 0) ? remainder : columns;
        int32_t shown = 0;
        for (size_t j = 0; j < row.objects.size(); ++j) {
            ResourcesItem* cell = row.objects[j].Get();
            if (!cell) continue;
            if (static_cast<int32_t>(j) < count && next < sorted.size()) {
                const Reward& reward = sorted[next++];
                ShowCell(*cell, reward, GridScale(reward), small);
                // Avatars and card packs keep the picture ShowCell gave them in this layout,
                // whereas SetContentPattern offers each reward to the override.
                if (reward.type != Reward::Type::Avatar && !IsCardPack(reward.type))
                    OverrideCell(*cell, reward);
                ++shown;
            } else {
                cell->gameObject().SetActive(false);
            }
        }
        if (row.layout) row.layout->gameObject().SetActive(shown > 0);
    }
    // Rows are rebuilt before the group around them, whose size is derived from theirs; in the
    // other order the box would be measured from old row widths.
    for (ResourceItemObject& row : items_)
        if (row.layout && row.layout->gameObject().activeSelf())
            platform::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(row.layout.Get()));
    RectTransform* root = RectOf(rewardLayoutGroup.Get());
    if (root) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    const Vector2 size = SizeOf(root);
    const Vector2 box{
        offsetBoxSizeReward.x + size.x + offsetBoxOfRewardContent.x,
        std::max(minHeightOfBoxReward, offsetBoxSizeReward.y + size.y + offsetBoxOfRewardContent.y)};
    Vector3 anchor = transform().position();
    if (pivot) {
        RectTransform* pivotRect = pivot->GetComponent<RectTransform>();
        // The offset is in the pivot's local space, so it follows the pivot's scale and rotation.
        // A pivot without a RectTransform is anchored at its position and the offset is not used.
        anchor = pivotRect ? pivotRect->TransformPoint({pivotLocalOffset.x, pivotLocalOffset.y, 0})
                           : pivot->transform().position();
    }
    Place(anchor, box, upsideDown, offsetXArrowValue, wasShowing, true);
}

// Unlike the grid layout, this one keeps the rewards in the caller's order.
void TooltipContainer::SetContent(const std::string& text, const std::vector<Reward>& rewards,
                                  GameObject* pivot, bool upsideDown, bool textAboveReward) {
    if (Refused(pivot, true)) return;
    const bool wasShowing = isShowing_;
    source_ = pivot;
    HideAllComponent();
    ShowBox();
    currentText_ = text;

    const int32_t perRow = std::max(1, maxResourceItemColumn);
    const int32_t n = static_cast<int32_t>(rewards.size());
    // Two rows at most; each row holds the cells of its share, so no reward goes unshown.
    int32_t firstCount = n;
    int32_t secondCount = 0;
    // With 4 per row, 4 rewards stay in one row, while 7 split into 3 above and 4 below; an odd
    // one goes to the second row.
    if (n > perRow) {
        secondCount = (n + 1) / 2;
        firstCount = n - secondCount;
    }
    while (items_.size() < 2 && n > perRow) AddRow("horizontal", static_cast<float>(resourceHorizontalSpace));
    if (items_.empty() && n > 0) AddRow("horizontal", static_cast<float>(resourceHorizontalSpace));
    SetHorizontalSpacing(static_cast<float>(resourceHorizontalSpace));
    // A half can be larger than the usual row: 9 rewards at 4 per row split into 4 and 5, so the
    // second row needs a fifth cell.
    if (!items_.empty()) AddCells(items_[0], static_cast<size_t>(std::max(perRow, firstCount)));
    if (items_.size() > 1 && secondCount > 0)
        AddCells(items_[1], static_cast<size_t>(std::max(perRow, secondCount)));

    size_t next = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        ResourceItemObject& row = items_[i];
        // Rows from the third on can be left over from a larger grid; a count of 0 empties and
        // hides them.
        const int32_t count = i == 0 ? firstCount : (i == 1 ? secondCount : 0);
        int32_t shown = 0;
        for (size_t j = 0; j < row.objects.size(); ++j) {
            ResourcesItem* cell = row.objects[j].Get();
            if (!cell) continue;
            if (static_cast<int32_t>(j) < count && next < rewards.size()) {
                const Reward& reward = rewards[next++];
                const bool half = reward.type == Reward::Type::Avatar || IsCardPack(reward.type);
                ShowCell(*cell, reward, half ? 0.5f : 0.7f, false);
                ++shown;
            } else {
                cell->gameObject().SetActive(false);
            }
        }
        if (row.layout) row.layout->gameObject().SetActive(shown > 0);
        if (shown > 0) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(row.layout.Get()));
    }

    Vector2 textSize{0, 0};
    RectTransform* textRect = RectOf(defaultData.txtContent.Get());
    if (platform::Text* element = defaultData.txtContent.Get()) {
        const Vector2 preferred = element->GetPreferredValues(text);
        if (defaultData.layoutTextContent)
            defaultData.layoutTextContent->SetPreferredWidth(preferred.x >= contentMaxWidth ? contentMaxWidth
                                                                                            : -1);
        element->SetText(text);
        if (textRect) {
            platform::LayoutRebuilder::ForceRebuildLayoutImmediate(textRect);
            textSize = SizeOf(textRect);
        }
    }
    RectTransform* root = RectOf(rewardLayoutGroup.Get());
    if (root) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    const Vector2 rootSize = SizeOf(root);
    const float contentWidth = std::max(textSize.x, rootSize.x);
    const Vector2 box{contentWidth + offsetBoxOfTextContent.x,
                      std::max(minHeightOfBoxContent, textSize.y + rootSize.y + offsetBoxOfTextContent.y)};
    // Lifts both blocks by 4% of the box height, which is 8 units in a box 200 high.
    const float m = 0.04f * box.y;
    auto setY = [](RectTransform* rect, float y) {
        if (!rect) return;
        Vector3 at = rect->anchoredPosition3D();
        rect->SetAnchoredPosition3D({at.x, y, at.z});
    };
    if (textAboveReward) {
        // Each block moves by half the other's height. With centred pivots, a text 100 high and
        // rewards 60 high put the text at m + 30, covering m - 20 to m + 80, and the rewards at m
        // - 50, covering m - 80 to m - 20, so they touch without overlapping.
        setY(textRect, m + rootSize.y / 2);
        setY(root, m - textSize.y / 2);
    } else {
        setY(root, m + textSize.y / 2);
        setY(textRect, m - rootSize.y / 2);
    }
    const Vector3 anchor = pivot ? pivot->transform().position() : transform().position();
    Place(anchor, box, upsideDown, 0, wasShowing, true);
}

void TooltipContainer::SetContentPattern(const std::vector<Reward>& rewards, GameObject* pivot,
                                         bool upsideDown, const std::vector<int32_t>& resourceItemPattern) {
    if (Refused(pivot, false)) return;
    const int32_t n = static_cast<int32_t>(rewards.size());
    std::vector<int32_t> pattern = resourceItemPattern;
    // Without a pattern the rewards share a single row.
    if (pattern.empty()) pattern = {n};
    const bool wasShowing = isShowing_;
    source_ = pivot;
    SetHorizontalSpacing(static_cast<float>(resourceHorizontalSpace));
    HideAllComponent();
    ShowBox();

    std::vector<int32_t> counts;
    int32_t remaining = n;
    for (int32_t entry : pattern) {
        if (remaining <= 0) break;
        // Limits an entry to what is left and treats a negative one as zero, which is then
        // skipped. For 7 rewards the pattern 3, 0, 2 gives rows of 3 and 2, and the remaining 2
        // form a third row after the loop.
        const int32_t take = std::min(std::max(entry, 0), remaining);
        if (take <= 0) continue;
        counts.push_back(take);
        remaining -= take;
    }
    if (remaining > 0) counts.push_back(remaining);
    while (items_.size() < counts.size())
        AddRow("horizontal_" + std::to_string(items_.size()), static_cast<float>(resourceHorizontalSpace));
    // The loop above guarantees a row for each count, so the index stays in range.
    for (size_t i = 0; i < counts.size(); ++i) AddCells(items_[i], static_cast<size_t>(counts[i]));

    size_t next = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        ResourceItemObject& row = items_[i];
        const int32_t count = i < counts.size() ? counts[i] : 0;
        int32_t shown = 0;
        for (size_t j = 0; j < row.objects.size(); ++j) {
            ResourcesItem* cell = row.objects[j].Get();
            if (!cell) continue;
            if (static_cast<int32_t>(j) < count && next < rewards.size()) {
                const Reward& reward = rewards[next++];
                ShowCell(*cell, reward, 0.7f, false);
                OverrideCell(*cell, reward);
                ++shown;
            } else {
                cell->gameObject().SetActive(false);
            }
        }
        if (row.layout) row.layout->gameObject().SetActive(shown > 0);
        if (shown > 0) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(RectOf(row.layout.Get()));
    }
    RectTransform* root = RectOf(rewardLayoutGroup.Get());
    if (root) platform::LayoutRebuilder::ForceRebuildLayoutImmediate(root);
    const Vector2 size = SizeOf(root);
    const Vector2 box{size.x + offsetBoxOfRewardContent.x,
                      std::max(minHeightOfBoxReward, size.y + offsetBoxOfRewardContent.y)};
    const Vector3 anchor = pivot ? pivot->transform().position() : transform().position();
    // The pattern layout only plays the show animation.
    Place(anchor, box, upsideDown, 0, wasShowing, false);
}

// Sizes the box, puts it above or below the anchor, keeps it within the canvas width and points
// the arrow back at the anchor. It needs wasShowing as it was before ShowBox, or the show
// animation would never start.
void TooltipContainer::Place(Vector3 anchor, Vector2 boxSize, bool forcedBelow, float arrowOffset,
                             bool wasShowing, bool playHideReset) {
    RecomputePaddingYFlip();
    RectTransform* box = BoxRect();
    if (box) {
        box->SetSizeDelta(boxSize);
        box->transform().SetPosition({anchor.x, anchor.y, 0});
        // Setting the world position and reading the anchored one back converts the anchor into
        // canvas units, which the shift and the vertical offset below are counted in.
        const Vector3 at = box->anchoredPosition3D();
        // Above is the normal side; near the top of the screen the bubble flips. With a height of
        // 1920 and a margin of 384 the limit is 1536, so an anchor at 1500 gets it above and one
        // at 1600 below.
        const bool above =
            !forcedBelow && anchor.y < static_cast<float>(platform::Screen::height()) - currentPaddingYFlip_;
        placedAbove_ = above;
        platform::Canvas* canvas = box->GetComponentInParent<platform::Canvas>(true);
        const float canvasWidth = canvas && canvas->rectTransform()
                                      ? canvas->rectTransform()->rect().width
                                      : static_cast<float>(platform::Screen::width());
        // Example for the shift: on a canvas 1080 wide, a box 400 wide at x = 450 would end at
        // 650, past the edge at 540, so it moves by -110 to x = 340.
        const float half = boxSize.x / 2;
        float shift = 0;
        if (at.x + half > canvasWidth / 2)
            shift = canvasWidth / 2 - (at.x + half);
        else if (at.x - half < -canvasWidth / 2)
            shift = -canvasWidth / 2 - (at.x - half);
        // Half the height plus a gap for the arrow: a box 200 high moves up by 150 or down by 160.
        const float dy = above ? boxSize.y / 2 + 50 : -(boxSize.y / 2 + 60);
        box->SetAnchoredPosition3D({at.x + shift, at.y + dy, at.z});
        if (RectTransform* arrowRect = arrow.Get()) {
            // The arrow hangs on the edge facing the anchor: the bottom of a box above it, the top
            // of a box below it, where the negative y scale turns the arrow over.
            const Vector2 edge{0.5f, above ? 0.f : 1.f};
            arrowRect->SetAnchors(edge, edge);
            // In the box's unscaled units: the box may be mid-way through its grow-in.
            const float ownScale = box->transform().localScale().x;
            // InverseTransformPoint divides by the box's scale, so at 0.6 an anchor 30 units off
            // reads as 50, and multiplying by 0.6 restores 30. The clamp keeps that point within
            // the box's width when the box was shifted or the anchor lies far out.
            const float localX =
                std::clamp(box->transform().InverseTransformPoint(anchor).x * ownScale, -half, half);
            arrowRect->SetAnchoredPosition({localX - arrowOffset, above ? 34.f : -18.f});
            arrowRect->transform().SetLocalScale({1, above ? 1.f : -1.f, 1});
        }
    }
    // Renewed for a bubble that was already open too, so the press that changed its content does
    // not count as an outside press.
    lastTimeShow_ = Now();
    // A bubble already open is only resized and moved; replaying the animation would make it
    // shrink and grow with each change of content.
    if (!wasShowing) {
        if (playHideReset && animHide) animHide->ResetState();
        // Not reset, but never left running either: a hide still playing would fade the box back
        // out under the show, and its end would find the box showing.
        else if (animHide) animHide->Stop();
        if (animShow) animShow->Play();
    }
    objectShow_ = &gameObject();
}

void TooltipContainer::Update() {
    // A press is examined a frame later, so a bubble opened during the press frame has set
    // isShowing_ and lastTimeShow_ by then, and the interval check in CheckOutsidePress spares it.
    if (pressPending_ && platform::Time::frameCount() > pressFrame_) {
        pressPending_ = false;
        CheckOutsidePress();
    }
    const bool pressBegan = platform::Input::GetMouseButtonDown(0) ||
                            (platform::Input::touchCount() > 0 &&
                             platform::Input::GetTouch(0).phase == platform::TouchPhase::Began);
    if (!pressBegan) return;
    // A press closes the box wherever it lands. The test is on the box rather than isShowing_, so
    // a box still playing its hide animation is cut off as well.
    if (boxContent && boxContent->gameObject().activeSelf()) Hide();
    pressPending_ = true;
    pressFrame_ = platform::Time::frameCount();
}

// Closes a bubble that is still showing a frame after a press, unless it has just been shown or
// the pointer is over the box or the pivot that opened it.
void TooltipContainer::CheckOutsidePress() {
    if (!isShowing_ || Now() - lastTimeShow_ < showingInterval) return;
    std::vector<platform::RaycastResult> hits;
    KitGUIUtils::IsPointerOverUIObject(raycaster.Get(), hits);
    const GameObject* hitBoxObject = hitBox ? &hitBox->gameObject() : nullptr;
    for (const platform::RaycastResult& hit : hits) {
        const GameObject* object = hit.gameObject.Get();
        // Compares the exact objects, so a hit on a child of the box counts as inside only if the
        // box is also among the hits.
        if (object && (object == hitBoxObject || object == source_.Get())) return;
    }
    Hide();
}

// Asks the existing container only; the query does not create one.
bool TooltipContainer::IsShowing() {
    TooltipContainer* live = Instance();
    return live && live->isShowing_;
}

// The text is stored by the layouts that take one and is not cleared on hiding, so check IsShowing
// to learn whether it is on screen.
const std::string& TooltipContainer::CurrentText() {
    TooltipContainer* live = Instance();
    return live ? live->currentText_ : kEmpty;
}

// Hiding keeps the pivot as well, so a result here does not mean that the bubble is open.
GameObject* TooltipContainer::CurrentAnchor() {
    TooltipContainer* live = Instance();
    return live ? live->source_.Get() : nullptr;
}

void TooltipContainer::ResetForTests() {
    if (TooltipContainer* live = Instance()) {
        // Cleared before the destruction, so code that runs during it does not reach the dying
        // container through instance_.
        instance_.Reset();
        platform::Object::DestroyImmediate(&live->gameObject());
    }
}
