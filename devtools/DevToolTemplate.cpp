#include "devtools/DevToolTemplate.h"

#include <utility>
#include <vector>

#include "devtools/DEVTOOL.h"
#include "devtools/PanelDev.h"
#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Templates.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "ui_kit/kit/KitButton.h"
#include "ui_kit/kit/UiLayout.h"
#include "ui_kit/kit/UiTemplate.h"

using platform::GameObject;
using platform::Vector2;

namespace {

struct ScenePage {
    std::string name;
    DevToolTemplate::PageBuilder build;
};

std::vector<ScenePage>& ScenePages() {
    static std::vector<ScenePage> pages;
    return pages;
}

// The first page's grid: three columns of the design's 1080-unit width, rows from the top down.
constexpr float kColumnX[3] = {-340.f, 0.f, 340.f};
constexpr Vector2 kCell{320.f, 90.f};
constexpr float kTopRowY = 760.f;
constexpr float kRowStep = 110.f;

Vector2 Cell(int row, int column) { return {kColumnX[column], kTopRowY - kRowStep * static_cast<float>(row)}; }

void Stretch(GameObject& object) {
    if (platform::RectTransform* rect = UiTemplate::RectOf(object)) {
        rect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rect->SetSizeDelta({0.f, 0.f});
    }
}

KitButton* Button(GameObject& parent, const std::string& name, Vector2 position, const std::string& caption) {
    KitButton* button = UiTemplate::KitButtonChild(parent, name, position, kCell, caption);
    for (platform::Text* label : button->gameObject().GetComponentsInChildren<platform::Text>(true))
        label->SetAlignment(platform::TextAlignment::Center);
    UiLayout::Apply(button->gameObject(), UiLayout::Paint("", UiLayout::Colored(UiPalette::Primary)));
    return button;
}

// A button whose caption is a field of the overlay of its own name ("TxtOnOffMoreKeyToken").
KitButton* CaptionedButton(GameObject& parent, const std::string& name, const std::string& captionName,
                           Vector2 position, const std::string& caption, platform::Ref<platform::Text>& label) {
    platform::Button* button = UiTemplate::ButtonChild(parent, name, position, kCell);
    label = UiTemplate::TextChild(button->gameObject(), captionName, {0, 0}, kCell, caption);
    label->SetAlignment(platform::TextAlignment::Center);
    UiLayout::Apply(button->gameObject(), UiLayout::Paint("", UiLayout::Colored(UiPalette::Primary)));
    return button->gameObject().AddComponent<KitButton>();
}

platform::InputField* Input(GameObject& parent, const std::string& name, Vector2 position,
                            platform::InputField::ContentType type, const std::string& text = "") {
    GameObject* object = UiTemplate::Child(parent, name, position, kCell);
    object->AddComponent<platform::Image>()->SetColor(UiPalette::Panel);
    auto* field = object->AddComponent<platform::InputField>();
    auto* label = UiTemplate::TextChild(*object, "Text", {0, 0}, kCell, "");
    label->SetColor(UiPalette::Dark);
    field->SetTextComponent(label);
    field->SetContentType(type);
    field->SetTextWithoutNotify(text);
    return field;
}

platform::Text* Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size,
                      const std::string& text) {
    platform::Text* label = UiTemplate::TextChild(parent, name, position, size, text);
    label->SetAlignment(platform::TextAlignment::Left);
    // A status line over the game (the score stays while the overlay is hidden) takes no taps.
    label->SetRaycastTarget(false);
    return label;
}

// The cheats, the vibration values and the campaign-segment controls.
void BuildFirstPage(GameObject& page, DEVTOOL& tool) {
    using Content = platform::InputField::ContentType;
    page.AddComponent<PanelDev>()->tool = &tool;
    UiLayout::Apply(page, UiLayout::Paint("", UiLayout::Colored(UiPalette::Dim)));

    tool.btnAddCoin = Button(page, "BtnAddCoin", Cell(0, 0), "+1000 coins");
    tool.btnUseCoin = Button(page, "BtnUseCoin", Cell(0, 1), "-1000 coins");
    tool.btnAddDoubleKey = Button(page, "BtnAddDoubleKey", Cell(0, 2), "Double key 15 min");
    tool.btnAddHeart = Button(page, "BtnAddHeart", Cell(1, 0), "+1 heart");
    tool.btnUseHeart = Button(page, "BtnUseHeart", Cell(1, 1), "-1 heart");
    tool.btnInfiHeart = Button(page, "BtnInfiHeart", Cell(1, 2), "Unlimited hearts 1 min");
    tool.inputFieldLevel = Input(page, "InputFieldLevel", Cell(2, 0), Content::Standard);
    tool.btnLoadLevel = Button(page, "BtnLoadLevel", Cell(2, 1), "Load level");
    tool.btnWin = Button(page, "BtnWin", Cell(2, 2), "Win");
    tool.btnBackLevel = Button(page, "BtnBackLevel", Cell(3, 0), "Back level");
    tool.btnSkipLevel = Button(page, "BtnSkipLevel", Cell(3, 1), "Skip level");
    tool.btnNextOneDay = Button(page, "BtnNextOneDay", Cell(3, 2), "Next day");
    tool.btnNextTwoDay = Button(page, "BtnNextTwoDay", Cell(4, 0), "Next 2 days");
    tool.btnOnOffMoreKeyToken = CaptionedButton(page, "BtnOnOffMoreKeyToken", "TxtOnOffMoreKeyToken", Cell(4, 1),
                                                "More Key Token Off", tool.txtOnOffMoreKeyToken);
    tool.btnOnOffMoreHalloweenToken =
        CaptionedButton(page, "BtnOnOffMoreHalloweenToken", "TxtOnOffMoreHalloweenToken", Cell(4, 2), "Halloween x1",
                        tool.txtOnOffMoreHalloweenToken);
    tool.btnOnOffMoreMasterPassToken =
        CaptionedButton(page, "BtnOnOffMoreMasterPassToken", "TxtOnOffMoreMasterPassToken", Cell(5, 0),
                        "Masterpass x1", tool.txtOnOffMoreMasterPassToken);

    // The test vibration: amplitude, frequency, duration (ms), count, wait (ms).
    tool.inputFieldAmplitude = Input(page, "InputFieldAmplitude", Cell(6, 0), Content::IntegerNumber, "120");
    tool.inputFieldFrequency = Input(page, "InputFieldFrequency", Cell(6, 1), Content::DecimalNumber, "220");
    tool.inputFieldDuration = Input(page, "InputFieldDuration", Cell(6, 2), Content::IntegerNumber, "100");
    tool.inputFieldNum = Input(page, "InputFieldNum", Cell(7, 0), Content::IntegerNumber, "3");
    tool.inputFieldWaitTime = Input(page, "InputFieldWaitTime", Cell(7, 1), Content::IntegerNumber, "100");
    tool.btnVibrate = Button(page, "BtnVibrate", Cell(8, 0), "Vibrate");
    tool.btnVibratePattern = Button(page, "BtnVibratePattern", Cell(8, 1), "Vibrate pattern");

    tool.txtCampaignSegmentStatus =
        Label(page, "TxtCampaignSegmentStatus", {0.f, Cell(10, 0).y + 40.f}, {1000.f, 160.f}, "");
    tool.inputFieldCampaignNetwork = Input(page, "InputFieldCampaignNetwork", Cell(11, 0), Content::Standard);
    tool.inputFieldCampaignName = Input(page, "InputFieldCampaignName", Cell(11, 1), Content::Standard);
    tool.inputFieldCampaignId = Input(page, "InputFieldCampaignId", Cell(11, 2), Content::Standard);
    tool.btnApplyCampaign = Button(page, "BtnApplyCampaign", Cell(12, 1), "Apply campaign");
}

void Build(GameObject& root) {
    auto* tool = root.AddComponent<DEVTOOL>();
    Stretch(root);

    GameObject* canvasObject = UiTemplate::Child(root, DevToolTemplate::CanvasName);
    auto* canvas = canvasObject->AddComponent<platform::Canvas>();
    canvas->SetSortingOrder(DevToolTemplate::SortingOrder);
    // Its buttons take taps over every screen of the game.
    canvasObject->AddComponent<platform::GraphicRaycaster>();
    UiLayout::ScaleToReference(*canvasObject->AddComponent<platform::CanvasScaler>());

    // The page container first, so the status texts and the show/hide button draw over the pages.
    GameObject* container = UiTemplate::Child(*canvasObject, DevToolTemplate::ContainerName);
    Stretch(*container);
    GameObject* first = UiTemplate::Child(*container, DevToolTemplate::FirstPageName);
    Stretch(*first);
    BuildFirstPage(*first, *tool);
    tool->objPanels.emplace_back(first);
    for (const ScenePage& scenePage : ScenePages()) {
        GameObject* page = UiTemplate::Child(*container, scenePage.name);
        Stretch(*page);
        if (scenePage.build) scenePage.build(*page);
        tool->objPanels.emplace_back(page);
    }
    tool->btnPrevTool = Button(*container, "BtnPrevTool", {-440.f, -900.f}, "<");
    tool->btnNextTool = Button(*container, "BtnNextTool", {440.f, -900.f}, ">");

    GameObject* score = UiTemplate::Child(*canvasObject, "UserScoreObj", {0.f, 920.f}, {1060.f, 60.f});
    tool->userScoreObj = score;
    tool->userScoreText = Label(*score, "UserScoreText", {0.f, 0.f}, {1060.f, 60.f}, "");
    GameObject* thresholds = UiTemplate::Child(*canvasObject, "BoxThresholdsObj", {-380.f, 800.f}, {300.f, 180.f});
    tool->boxThresholdsObj = thresholds;
    tool->boxThresholdsText = Label(*thresholds, "BoxThresholdsText", {0.f, 0.f}, {300.f, 180.f}, "");
    // Top centre, between the home screen's heart and coin bars: no game control sits there.
    tool->btnShowHide = Button(*canvasObject, "BtnShowHide", {0.f, 840.f}, "DEV");
    // A small button over the game, its caption fitted to it.
    constexpr Vector2 kShowHideSize{120.f, 80.f};
    if (platform::RectTransform* rect = UiTemplate::RectOf(tool->btnShowHide->gameObject()))
        rect->SetSizeDelta(kShowHideSize);
    for (platform::Text* caption : tool->btnShowHide->gameObject().GetComponentsInChildren<platform::Text>(true)) {
        if (platform::RectTransform* rect = UiTemplate::RectOf(caption->gameObject())) {
            rect->SetAnchoredPosition({0.f, 0.f});
            rect->SetSizeDelta(kShowHideSize);
        }
    }
}

}  // namespace

void DevToolTemplate::AddScenePage(const std::string& name, PageBuilder build) {
    bool taken = name == FirstPageName;
    for (const ScenePage& page : ScenePages()) taken = taken || page.name == name;
    if (taken) {
        platform::Debug::LogError("[DEVTOOL] a scene page named \"" + name + "\" is already there");
        return;
    }
    ScenePages().push_back({name, std::move(build)});
}

void DevToolTemplate::Register() { UiTemplate::RegisterOnce(TemplateName, &Build); }

DEVTOOL* DevToolTemplate::Create() {
    Register();
    GameObject* root = platform::Templates::Build(TemplateName);
    DEVTOOL* tool = root ? root->GetComponent<DEVTOOL>() : nullptr;
    if (!tool) platform::Debug::LogError("[DEVTOOL] the overlay could not be built");
    return tool;
}

void DevToolTemplate::ResetForTests() {
    ScenePages().clear();
    platform::Templates::Unregister(TemplateName);
}
