#pragma once
// The root of the "Home" scene: on its first frame it makes the home screen from its template,
// replacing one that already exists. One per Home scene.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

class HomeFrame;
class ResourcesBar;

class HomeController : public platform::Behaviour {
  public:
    // The home screen template's key.
    std::string prfHomeFrame = "HomeFrame";

    // The controller of the loaded Home scene; none outside it.
    static HomeController* Instance();

    // (Qualified: inside the class the name is the accessor.)
    ::HomeFrame* HomeFrame() const { return _homeFrame.Get(); }
    ResourcesBar* GetCoinBar() const;
    // Asks the home screen to re-check its community join button.
    void UpdateBtnJoin();
    // Destroys the current home screen, if any, and makes a new one under the controller.
    void UpdateHomeUI();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    platform::Ref<::HomeFrame> _homeFrame;
    static inline platform::Ref<HomeController> instance_;
};
