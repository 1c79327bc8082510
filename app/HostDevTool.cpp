/*
 * Drives the developer overlay from command-line options and prints what its page shows in the
 * end. ReadDevToolActions turns the arguments into a first page and an ordered list of actions.
 * DevToolSession carries them out in small steps, one state at a time: reach the home screen,
 * enter a level if asked, show the overlay, turn to the page, act, and read the page once it has
 * settled. The overlay is looked up again on each poll that uses it, so no pointer to it is kept
 * between frames. A failure prints one line and ends the session.
 */
#include "HostDevTool.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <sstream>

#include "Host.h"
#include "HostHome.h"
#include "HostSupport.h"
#include "boot/GameEntry.h"
#include "gameplay/level/GameManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

#if defined(TANGLORY_DEVTOOLS)
#include "devtools/DizivUdedaruveDebugAccounts.h"
#endif

namespace tanglory {

namespace {

// The overlay's root object, as the developer build's boot makes it.
constexpr const char* kOverlayName = "DEVTOOL";

// The active scene's roots come first, under the plain name or with "(Clone)" after it; the wider
// Find is tried only when none of them matches.
platform::GameObject* FindOverlay() {
    for (platform::GameObject* root : platform::SceneManager::GetActiveScene().GetRootGameObjects())
        if (root && (root->name() == kOverlayName || root->name() == std::string(kOverlayName) + "(Clone)")) return root;
    // Kept across scene loads: the overlay lives outside the active scene.
    platform::GameObject* found = platform::GameObject::Find(kOverlayName);
    return found;
}

std::string Capitalized(std::string name) {
    // The cast to unsigned char is needed because toupper is undefined for negative char values
    // other than EOF. An empty name comes back unchanged.
    if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

// Searches depth first: a child is tested before its descendants, and its whole branch before its
// next sibling, so the first match in that order wins where a name repeats. The starting transform
// itself is not tested. The name matches as given or with its first letter raised: "btnShowHide"
// also finds "BtnShowHide", but not the other way round.
platform::GameObject* FindControl(platform::Transform& under, const std::string& name) {
    const std::string alias = Capitalized(name);
    for (int i = 0; i < under.childCount(); ++i) {
        platform::Transform* child = under.GetChild(i);
        const std::string& own = child->gameObject().name();
        if (own == name || own == alias) return &child->gameObject();
        if (platform::GameObject* deeper = FindControl(*child, name)) return deeper;
    }
    return nullptr;
}

// The page that shows: an active child of the pages' container, named after its class.
platform::GameObject* ShownPage(platform::GameObject& overlay, const std::string& wanted) {
    // The container is reached as the parent of the next-page button. The buttons are therefore
    // children beside the pages and have to be skipped below.
    platform::GameObject* next = FindControl(overlay.transform(), "BtnNextTool");
    platform::Transform* container = next ? next->transform().parent() : nullptr;
    if (!container) return nullptr;
    for (int i = 0; i < container->childCount(); ++i) {
        platform::GameObject& page = container->GetChild(i)->gameObject();
        const std::string& name = page.name();
        if (&page == next || name == "BtnPrevTool" || !page.activeSelf()) continue;
        // An empty name accepts the first active page.
        if (wanted.empty() || name == wanted) return &page;
    }
    return nullptr;
}

// Counts each child of the container, buttons included, so it is an upper bound on the pages
// rather than their exact number. Without the next-page button it is 0.
int PageCount(platform::GameObject& overlay) {
    platform::GameObject* next = FindControl(overlay.transform(), "BtnNextTool");
    platform::Transform* container = next ? next->transform().parent() : nullptr;
    return container ? container->childCount() : 0;
}

// The progress of work a page started that runs on after its presses; none while nothing runs.
std::optional<std::string> RunningWork() {
#if defined(TANGLORY_DEVTOOLS)
    if (DizivUdedaruveDebugAccounts::IsRunning()) return DizivUdedaruveDebugAccounts::Progress();
#endif
    return std::nullopt;
}

// What the last such work left to read (its summary).
std::string FinishedWork() {
#if defined(TANGLORY_DEVTOOLS)
    return DizivUdedaruveDebugAccounts::Progress();
#else
    return {};
#endif
}

void PrintLines(const std::string& text) {
    // Each line gets its own prefix and empty lines are dropped, so two lines with a blank one
    // between them print as two.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) Print("devtool: " + line);
}

}  // namespace

std::string DevToolLeaderboardBaseUrl() {
#if defined(TANGLORY_DEVTOOLS)
    return DizivUdedaruveDebugAccounts::BaseUrl();
#else
    return {};
#endif
}

bool DevToolsBuilt() {
#if defined(TANGLORY_DEVTOOLS)
    return true;
#else
    return false;
#endif
}

bool ReadDevToolActions(int argc, char** argv, std::string* page, std::vector<DevToolAction>& out,
                        std::string* error) {
    // Options count only after the word "devtool", searched for from index 1, past the program's
    // name. Without that word the loop below has nothing to read, and the result is true with no
    // actions.
    int at = 1;
    while (at < argc && std::strcmp(argv[at], "devtool") != 0) ++at;
    for (int i = at + 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::string value;
        const char* matched = nullptr;
        for (const char* option : {"--type", "--press", "--page"}) {
            const std::string prefix = std::string(option) + "=";
            // Both spellings are taken: "--press X" uses up the next argument through ++i, while
            // "--press=X" carries its value itself.
            if (arg == option && i + 1 < argc) {
                value = argv[++i];
            } else if (arg.rfind(prefix, 0) == 0) {
                value = arg.substr(prefix.size());
            } else {
                continue;
            }
            matched = option;
            break;
        }
        // Arguments that match none of the three options are passed over, not refused.
        if (!matched) continue;
        if (std::strcmp(matched, "--page") == 0) {
            // A --page ahead of the actions sets the page to start on, provided none is set yet; a
            // later one becomes a step in the list. "--page A --press ok --page B" starts on A,
            // presses ok and then turns to B.
            if (out.empty() && page && page->empty())
                *page = value;
            else
                out.push_back({DevToolAction::Kind::Page, value, {}});
        } else if (std::strcmp(matched, "--press") == 0) {
            out.push_back({DevToolAction::Kind::Press, value, {}});
        } else {
            // Splits at the first equals sign, so the text may hold more of them: "code=a=b" puts
            // "a=b" into "code", and "code=" puts in an empty text. An empty name is refused.
            // Actions read before the error stay in out.
            const size_t equals = value.find('=');
            if (equals == std::string::npos || equals == 0) {
                if (error) *error = "--type must be NAME=TEXT, not \"" + value + "\"";
                return false;
            }
            out.push_back({DevToolAction::Kind::Type, value.substr(0, equals), value.substr(equals + 1)});
        }
    }
    return true;
}

struct DevToolSession::Impl {
    DevToolRequest request;
    HomeArrival home;
    enum class State { ToHome, ToLevel, Showing, Turning, Acting, Settling, Following } state = State::ToHome;
    bool askedHome = false;
    bool askedLevel = false;
    // -1 means not set yet. levelSince is taken when the home screen is ready, levelReadyAt when
    // the level first has pieces.
    double levelSince = -1, levelReadyAt = -1;
    // since stays at 0, so the wait for the home screen is measured from the start of game time.
    // Poll does nothing before nextAt, which leaves the overlay time to react to a tap.
    double since = 0, nextAt = 0;
    // Index of the next action. It only goes up, so coming back from a page turn does not repeat
    // one.
    size_t action = 0;
    int turns = 0;
    std::string lastProgress;  // what Following printed last
};

DevToolSession::DevToolSession(DevToolRequest request) : impl_(std::make_unique<Impl>()) {
    impl_->request = std::move(request);
}
DevToolSession::~DevToolSession() = default;

void DevToolSession::SceneLoaded(const std::string& name) {
    if (name == GameEntry::HomeScene) impl_->home.Arrived();
}

void DevToolSession::Fail(const std::string& line) {
    Print(line);
    // Poll returns at once when done_ is set, so nothing more is tapped or printed after a
    // failure.
    done_ = failed_ = true;
}

void DevToolSession::Poll() {
    if (done_) return;
    Impl& s = *impl_;
    const double now = platform::Time::timeAsDouble();
    if (now < s.nextAt) return;
    const std::string scene = platform::SceneManager::GetActiveScene().name;
    if (s.state == Impl::State::ToHome) {
        // The home visit is polled only while the home scene is the active one; anywhere else the
        // step counts as busy.
        const HomeVisit::Step step = scene == GameEntry::HomeScene ? s.home.Poll(now) : HomeVisit::Step::Busy;
        if (step == HomeVisit::Step::Failed) return Fail(s.home.Failure());
        if (step == HomeVisit::Step::Ready) {
            s.state = s.request.inLevel ? Impl::State::ToLevel : Impl::State::Showing;
            s.levelSince = now;
        } else if (GameEntry* entry = BootEntry();
                   scene == GameEntry::GameplayScene && !s.askedHome && entry && entry->IsBootFinished()) {
            // The flag keeps later polls from asking for the scene again while the change is under
            // way.
            s.askedHome = true;  // the overlay is opened at "Home"
            entry->ChangeScene(GameEntry::HomeScene, false);
        } else if (now - s.since > kBetweenLevelsBoundSeconds) {
            Fail("tanglory: devtool: the home screen did not show and end its entry work within " +
                 std::to_string(int(kBetweenLevelsBoundSeconds)) + " s");
        }
        return;
    }
    if (s.state == Impl::State::ToLevel) {
        if (!s.askedLevel) {
            GameEntry* entry = BootEntry();
            if (!entry) return Fail("tanglory: devtool: the game's entry is gone");
            s.askedLevel = true;
            Print("devtool: entering the next level");
            entry->ChangeScene(GameEntry::GameplayScene, false);
            return;
        }
        const GameManager* manager = GameManager::Instance();
        // The active scene alone is not enough: the level counts as started once its manager has
        // pieces.
        if (scene == GameEntry::GameplayScene && manager && manager->PiecesTotal() > 0) {
            // The level's own start (its model's entry, the booster bar) settles before the overlay;
            // a level that holds its input longer (a tutorial waiting for its tap) is shown as it is.
            if (s.levelReadyAt < 0) s.levelReadyAt = now;
            // A level that takes input is shown after kSettleSeconds, one that does not after
            // kLevelInputBoundSeconds. The time limit on starting the level, further down, no
            // longer applies once the pieces are there.
            const bool settled = now - s.levelReadyAt >= kSettleSeconds;
            const bool held = now - s.levelReadyAt >= kLevelInputBoundSeconds;
            if (settled && (manager->CanInteractWithGame() || held)) {
                Print("devtool: in level " + std::to_string(manager->realCurrentLevel) +
                      (manager->CanInteractWithGame() ? "" : ", which takes no input yet"));
                s.state = Impl::State::Showing;
            }
        } else if (now - s.levelSince > kBetweenLevelsBoundSeconds) {
            Fail("tanglory: devtool: the next level did not start within " +
                 std::to_string(int(kBetweenLevelsBoundSeconds)) + " s");
        }
        return;
    }
    // Only the states from Showing on get here, as the two before them return above. The overlay
    // is needed from now on, so its absence ends the session.
    platform::GameObject* overlay = FindOverlay();
    if (!overlay) return Fail("tanglory: devtool: the developer overlay is not in the scene");
    switch (s.state) {
        case Impl::State::ToHome:
        case Impl::State::ToLevel:
            break;
        case Impl::State::Showing: {
            platform::GameObject* button = FindControl(overlay->transform(), "btnShowHide");
            if (!button || !platform::UIPointer::Click(button))
                return Fail("tanglory: devtool: the overlay's show button takes no tap");
            Print("devtool: shown");
            s.state = Impl::State::Turning;
            s.nextAt = now + kTapGapSeconds;
            break;
        }
        case Impl::State::Turning: {
            // The page is tested before each click, so one that already shows costs no turn. If
            // the container has five children, up to five clicks are made, and the sixth attempt
            // fails.
            if (s.request.page.empty() || ShownPage(*overlay, s.request.page)) {
                s.state = Impl::State::Acting;
                break;
            }
            // Each page once at most, then the page is not there.
            if (++s.turns > PageCount(*overlay))
                return Fail("tanglory: devtool: the overlay has no page " + s.request.page);
            platform::GameObject* next = FindControl(overlay->transform(), "btnNextTool");
            if (!next || !platform::UIPointer::Click(next))
                return Fail("tanglory: devtool: the overlay's next-page button takes no tap");
            s.nextAt = now + kTapGapSeconds;
            break;
        }
        case Impl::State::Acting: {
            if (s.action >= s.request.actions.size()) {
                s.state = Impl::State::Settling;
                s.nextAt = now + kSettleSeconds;
                break;
            }
            // The index moves on before the action runs, so a page turn can leave this state and
            // Acting later resumes with the action after it. One action is taken per poll.
            const DevToolAction& a = s.request.actions[s.action++];
            if (a.kind == DevToolAction::Kind::Page) {
                // The new page also becomes the one that later actions search first and that
                // Settling reads. turns starts again because the limit applies to each page asked
                // for.
                s.request.page = a.name;
                s.turns = 0;
                s.state = Impl::State::Turning;
                Print("devtool: page " + a.name);
                break;
            }
            // The page that shows first (pages may repeat a control's name), then the overlay's own.
            platform::GameObject* page = ShownPage(*overlay, s.request.page);
            // page is null when the wanted page no longer shows, for instance after a press that
            // changed it; the search then goes to the whole overlay.
            platform::GameObject* target = page ? FindControl(page->transform(), a.name) : nullptr;
            if (!target) target = FindControl(overlay->transform(), a.name);
            if (!target) return Fail("tanglory: devtool: the overlay has no control " + a.name);
            if (a.kind == DevToolAction::Kind::Type) {
                // A drop-down takes the option of that text, as a tester picks it from the list.
                if (auto* dropdown = target->GetComponent<platform::Dropdown>()) {
                    const auto& options = dropdown->options();
                    int chosen = -1;
                    // The first option with exactly this text wins. Index 0 is a real choice,
                    // which is why -1 stands for none.
                    for (size_t i = 0; i < options.size() && chosen < 0; ++i)
                        if (options[i].text == a.text) chosen = static_cast<int>(i);
                    if (chosen < 0) return Fail("tanglory: devtool: " + a.name + " has no option " + a.text);
                    dropdown->SetValue(chosen);
                    Print("devtool: choose " + a.name + " " + a.text);
                    break;
                }
                auto* field = target->GetComponent<platform::InputField>();
                if (!field) return Fail("tanglory: devtool: " + a.name + " is no input field or drop-down");
                field->SetText(a.text);
                Print("devtool: type " + a.name + " " + a.text);
            } else {
                if (!platform::UIPointer::Click(target))
                    return Fail("tanglory: devtool: " + a.name + " takes no tap");
                Print("devtool: press " + a.name);
                // Only presses wait before the next action; after typing or choosing, it can
                // follow on the next poll.
                s.nextAt = now + kTapGapSeconds;
            }
            break;
        }
        case Impl::State::Settling: {
            // By now kSettleSeconds have passed since the last action was found done, so the texts
            // read below show its effect. With no page named, the first active one is read.
            platform::GameObject* page = ShownPage(*overlay, s.request.page);
            if (!page) return Fail("tanglory: devtool: no page of the overlay shows");
            Print("devtool page: " + page->name());
            // What shows: a field's placeholder is switched off while the field holds a text.
            for (platform::Text* text : page->GetComponentsInChildren<platform::Text>())
                if (text->isActiveAndEnabled()) PrintLines(text->text());
            if (const auto progress = RunningWork()) {
                // The progress at this moment is kept for comparison and not printed; Following
                // prints from the first change on.
                s.lastProgress = *progress;
                s.state = Impl::State::Following;
                break;
            }
            done_ = true;
            break;
        }
        case Impl::State::Following: {
            // Once a frame: the run's own routines step between polls.
            if (const auto progress = RunningWork()) {
                // Prints only when the text has changed, so work that stands still does not repeat
                // its lines on each poll.
                if (*progress != s.lastProgress) PrintLines(s.lastProgress = *progress);
                break;
            }
            Print("devtool: finished");
            PrintLines(FinishedWork());
            done_ = true;
            break;
        }
    }
}

}  // namespace tanglory
