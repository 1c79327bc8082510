/*
 * Builds the language popup and its rows in code and runs the choice of a language. Awake makes
 * one row per enabled language, Start fits the list to its viewport, and each OnShow marks the
 * current language and scrolls to it at the end of the frame. A click on a row goes through
 * LanguageManager, which applies and stores the language, and then hides the popup. Row clicks and
 * the close button share one flag, so only the first of them counts per showing.
 */
#include "home/language/LanguagePopup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "home/language/LanguageButton.h"
#include "home/language/LanguageManager.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Templates.h"
#include "platform/localization/LocalizationManager.h"
#include "platform/text/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiTemplate.h"

namespace {

constexpr float kRowHeight = 110.f;

platform::LocalizationManager& Localization() {
    return platform::LocalizationManager::Instance();
}

// Wires the row's references while the template is built, because LanguageButton::Initialize reads
// them to set the label, the art and the click. The label starts empty and gets its text there.
void BuildRow(platform::GameObject& root) {
    auto* rect = UiTemplate::RectOf(root);
    if (rect) rect->SetSizeDelta({560, kRowHeight});
    auto* element = root.AddComponent<platform::LayoutElement>();
    element->SetPreferredHeight(kRowHeight);
    element->SetPreferredWidth(560);
    auto* row = root.AddComponent<LanguageButton>();
    row->backgroundImage = root.AddComponent<platform::Image>();
    root.AddComponent<platform::Button>();
    row->kitButton = root.AddComponent<KitButton>();
    row->labelText = UiTemplate::TextChild(root, "TxtLanguage", {0, 0}, {540, 100}, "");
}

void BuildPopup(platform::GameObject& root) {
    auto* popup = root.AddComponent<LanguagePopup>();
    platform::GameObject* panel = UiTemplate::Child(root, "Panel", {0, 0}, {640, 900});
    UiTemplate::TextChild(*panel, "TxtTitle", {0, 390}, {600, 80}, "Language");
    platform::Button* close = UiTemplate::ButtonChild(*panel, "BtnClose", {280, 400}, {80, 80});
    popup->btnClose = close->gameObject().AddComponent<KitButton>();

    platform::GameObject* scroll = UiTemplate::Child(*panel, "Scroll", {0, -40}, {600, 760});
    auto* scrollRect = scroll->AddComponent<platform::ScrollRect>();
    platform::GameObject* viewport = UiTemplate::Child(*scroll, "Viewport");
    platform::RectTransform* viewportRect = UiTemplate::RectOf(*viewport);
    // Anchors stretched from corner to corner with a zero size delta make the viewport exactly as
    // large as the Scroll object, 600 by 760.
    viewportRect->SetAnchors({0, 0}, {1, 1});
    viewportRect->SetSizeDelta({0, 0});
    platform::GameObject* content = UiTemplate::Child(*viewport, "Content");
    auto* layout = content->AddComponent<platform::VerticalLayoutGroup>();
    layout->SetSpacing(10);
    // With child control off, the rows keep the 560 by 110 size that BuildRow gave them.
    layout->SetChildControlHeight(false);
    layout->SetChildControlWidth(false);
    auto* fitter = content->AddComponent<platform::ContentSizeFitter>();
    // Makes the content as tall as its rows and gaps together, the height AdjustLayout compares
    // with the viewport.
    fitter->SetVerticalFit(platform::ContentSizeFitter::FitMode::PreferredSize);
    scrollRect->SetViewport(viewportRect);
    scrollRect->SetContent(UiTemplate::RectOf(*content));
    scrollRect->SetHorizontal(false);
    popup->scrollRect = scrollRect;
    popup->contentContainer = UiTemplate::RectOf(*content);
    // Popups start hidden; the settings popups push this one.
    root.SetActive(false);
}

}  // namespace

void LanguagePopup::RegisterTemplate() {
    UiTemplate::RegisterOnce(RowTemplateName, BuildRow);
    UiTemplate::RegisterOnce(TemplateName, BuildPopup);
}

void LanguagePopup::Awake() {
    // Bound before the content check, so the popup can still be closed when it has no list.
    hookClose_.Bind(btnClose.Get(), this, &LanguagePopup::OnClose);
    platform::RectTransform* content = contentContainer.Get();
    if (!content) return;
    for (const std::string& language : Localization().EnabledLanguages()) {
        platform::GameObject* made = platform::Instantiate(rowTemplate, content);
        LanguageButton* row = made ? made->GetComponent<LanguageButton>() : nullptr;
        if (!row) {
            platform::Debug::LogError("[LanguagePopup] row template \"" + rowTemplate + "\" has no LanguageButton");
            if (made) platform::Object::Destroy(made);
            // Every row comes from the same template, so the remaining languages would fail in the
            // same way.
            break;
        }
        made->SetActive(true);
        // The row's callback holds a Ref instead of a bare this, so a click after the popup is
        // destroyed finds null and does nothing.
        platform::Ref<LanguagePopup> self(this);
        row->Initialize(
            language,
            [self](const std::string& chosen) {
                if (LanguagePopup* popup = self.Get()) popup->OnLanguageSelected(chosen);
            },
            selectedMat, norMat);
        // Keyed by language name, which MarkSelected and ScrollToCurrent use to find the row.
        rows_[language] = row;
    }
}

void LanguagePopup::OnDestroy() {
    hookClose_.Unbind();
}

void LanguagePopup::Start() {
    // The heights read in AdjustLayout are only up to date once the canvases and the content's
    // layout have been rebuilt.
    platform::Canvas::ForceUpdateCanvases();
    if (platform::RectTransform* content = contentContainer.Get())
        platform::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    AdjustLayout();
}

void LanguagePopup::AdjustLayout() {
    // Set even when the references below are absent, so ScrollAtEndOfFrame does not try the
    // adjustment again.
    layoutAdjusted_ = true;
    platform::RectTransform* content = contentContainer.Get();
    platform::ScrollRect* scroll = scrollRect.Get();
    if (!content || !scroll) return;
    const float contentHeight = content->rect().height;
    const float viewportHeight = scroll->viewRect().rect().height;
    platform::Debug::Log("Content Height: " + platform::Format("{0}", contentHeight) +
                         " Viewport Height: " + platform::Format("{0}", viewportHeight));
    auto* layout = content->gameObject().GetComponent<platform::VerticalLayoutGroup>();
    // With the built template, six rows take 6 * 110 + 5 * 10 = 710, which fits in 760: the list
    // is centred and does not scroll. Seven rows take 830, so the list is pinned to the top and
    // scrolls.
    if (viewportHeight >= contentHeight) {
        content->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        content->SetPivot({0.5f, 0.5f});
        content->SetAnchoredPosition({0, 0});
        if (layout) layout->SetChildAlignment(platform::TextAnchor::MiddleCenter);
        scroll->SetVertical(false);
    } else {
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        if (layout) layout->SetChildAlignment(platform::TextAnchor::UpperCenter);
        scroll->SetVertical(true);
    }
}

void LanguagePopup::OnShow(std::function<void()> onCompleted, bool instant) {
    FrameBase::OnShow(std::move(onCompleted), instant);
    // The same popup can be shown again, and a flag left set by the last choice would make it
    // ignore every click.
    isClicked_ = false;
    MarkSelected(Localization().CurrentLanguage());
    StartCoroutine(ScrollAtEndOfFrame());
}

platform::Routine LanguagePopup::ScrollAtEndOfFrame() {
    // Waits until the end of the frame so that the scroll position is computed from laid-out rows.
    co_await platform::WaitForEndOfFrame{};
    // On the first showing the popup's first frame (where the layout is adjusted) comes after
    // this end of frame: adjust here first, so that the first opening is centred too.
    if (!layoutAdjusted_) {
        platform::Canvas::ForceUpdateCanvases();
        if (platform::RectTransform* content = contentContainer.Get())
            platform::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
        AdjustLayout();
    }
    ScrollToCurrent();
}

void LanguagePopup::ScrollToCurrent() {
    platform::ScrollRect* scroll = scrollRect.Get();
    platform::RectTransform* content = contentContainer.Get();
    // A list that fits has vertical scrolling switched off by AdjustLayout and needs no scroll
    // position.
    if (!scroll || !content || !scroll->vertical()) return;
    const auto it = rows_.find(Localization().CurrentLanguage());
    if (it == rows_.end() || !it->second) return;
    auto* row = static_cast<platform::RectTransform*>(&it->second->transform());
    const float contentHeight = content->rect().height;
    const float viewportHeight = scroll->viewRect().rect().height;
    const float range = contentHeight - viewportHeight;
    // Also keeps the division below from meeting a zero range.
    if (range <= 0) return;
    const float rowHeight = row->rect().height;
    // The offset is the distance to scroll down from the top, and the normalized position runs
    // from 1 at the top to 0 at the bottom. With content 1190, viewport 760 and row height 110,
    // the range is 430; a row at y = -600 gives 600 - 325 = 275 and a position of about 0.36. A
    // row at y = -55 gives a negative offset, which the clamp turns into 1, the top.
    const float offset = std::fabs(row->anchoredPosition().y) - (viewportHeight - rowHeight) / 2;
    scroll->SetVerticalNormalizedPosition(std::clamp(1.f - offset / range, 0.f, 1.f));
}

void LanguagePopup::MarkSelected(const std::string& language) {
    for (auto& [name, row] : rows_)
        if (LanguageButton* button = row.Get()) button->SetSelected(name == language);
}

void LanguagePopup::OnLanguageSelected(const std::string& language) {
    if (isClicked_) return;
    // Set before the language changes, so a second tap while the popup is hiding is ignored.
    isClicked_ = true;
    if (LanguageManager* manager = LanguageManager::Instance()) {
        manager->SetLanguage(language);
    } else {
        platform::Debug::LogError("[LanguagePopup] no language manager in the run: the language was not changed");
    }
    // Reads the language back instead of trusting the clicked one: SetLanguage ignores a name that
    // is not enabled, and without a manager nothing changes, so the mark stays on the language
    // really in use.
    MarkSelected(Localization().CurrentLanguage());
    Hide();
}

void LanguagePopup::OnClose() {
    // A close tap after a row was chosen does nothing, since that choice is already hiding the
    // popup.
    if (isClicked_) return;
    isClicked_ = true;
    Hide();
}
