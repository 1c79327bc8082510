/*
 * Plays a player who erases the saved game through the game's own popups, then checks that the
 * erase took hold. Start leaves Idle by tapping the home screen's settings button; each later Poll
 * looks up what stands on the screen, taps it when it can and enters the next state, or fails once
 * the step is late. SceneLoaded brings the one signal that polling does not: the scene load that
 * ends Resetting. Two reads of the account's cloud copy, one begun before the erase and one after
 * the restart, give Restarted its evidence.
 */
#include "HostDeleteSave.h"

#include <fmt/format.h>

#include <exception>
#include <optional>

#include "HostSupport.h"
#include "home/account/DeleteSavePopup.h"
#include "home/account/SaveProgressPopup.h"
#include "home/screen/HomeFrame.h"
#include "home/settings/SettingHomePopup.h"
#include "platform/engine/GameObject.h"
#include "platform/services/Services.h"
#include "platform/services/docstore/EmbeddedDocumentStore.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"
#include "player_data/account/AuthService.h"
#include "player_data/cloud/FirestoreSaveLoad.h"
#include "player_data/record/GameData.h"

namespace tanglory {
namespace {

// A read of the account's cloud copy in the stand-in's documents, made as that account would (the
// player is signed out by then, and the documents answer only their own signed-in account). The
// stand-in answers on a later frame: polled until then.
class CloudCopyRead {
  public:
    // The lambda holds its own copy of uid, so the store goes on asking as that account after the
    // game has signed out. When the uid has no document path no read is made: Answered is then
    // true at once and Exists gives none.
    explicit CloudCopyRead(const std::string& uid)
        : documents_(platform::Services::EmbeddedDocuments().CloudDirectory(),
                     [uid] { return std::optional<std::string>(uid); }) {
        if (const std::optional<std::string> path = FirestoreSaveLoad::DocumentPath(uid))
            read_.emplace(documents_.GetAsync(*path));
    }
    // Whether it has answered (a read that could not be made answers at once).
    bool Answered() const { return !read_ || read_->IsCompleted(); }
    // The answer: none when the read failed.
    std::optional<bool> Exists() const {
        // Keeps three outcomes apart: true or false from the snapshot, and none for a read that
        // was not made, has not finished or failed. Restarted relies on this to tell a missing
        // document from an unknown one.
        if (!read_ || !read_->IsCompletedSuccessfully()) return std::nullopt;
        try {
            return read_->Result().exists;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

  private:
    // Declared before read_, so it is built before the read is made from it and destroyed after
    // it.
    platform::EmbeddedDocumentStore documents_;
    std::optional<platform::Task<platform::DocumentSnapshot>> read_;
};

std::string ContentOf(const DeleteSavePopup& popup) {
    const platform::Text* text = popup.txtContent.Get();
    return text ? text->text() : std::string();
}

}  // namespace

enum class EraseState {
    Idle, Settings, SaveProgress, FirstScreen, SecondScreen, BackToFirst, Resetting, Checking, Done, Failed
};

struct DeleteSaveFlow::Impl : ScriptedFlow<EraseState> {
    using State = EraseState;
    Impl() : ScriptedFlow("delete save", kStepBoundSeconds, kSteadySeconds) {}

    // closeOnce is what was asked for; closed records that it has been done.
    bool closeOnce = false;
    bool closed = false;
    int32_t levelBefore = 0;
    std::string uid;
    // Set once the popup has been seen busy in Resetting. Until then an idle second screen only
    // means that the reset has not begun.
    bool resetStarted = false;
    // The screen standing now has been read (its line printed).
    bool read = false;
    // Having a value is what moves the flow from Resetting to Checking.
    std::optional<std::string> loadedScene;
    // The reads of the cloud copy as the erase begins and once the game has restarted.
    std::unique_ptr<CloudCopyRead> before, after;

    // Hides the base's Enter so that each change of state also clears read, which lets the next
    // screen print its text.
    void Enter(State next, double now) {
        ScriptedFlow::Enter(next, now);
        read = false;
    }

    // The delete popup standing on the screen asked for, its switch played out (its block panel
    // hidden again) and no reset under way.
    static DeleteSavePopup* Standing(bool confirmScreen) {
        DeleteSavePopup* popup = ActiveObject<DeleteSavePopup>();
        // A popup in the middle of a switch gives null, not an error: the callers look again on
        // the next poll until their step is late.
        if (!popup || popup->IsBusy() || popup->IsConfirmScreen() != confirmScreen) return nullptr;
        if (popup->blockPanel && popup->blockPanel->activeSelf()) return nullptr;
        return popup;
    }

    // The restarted game, checked against what the player asked for: everything erased.
    Step Restarted() {
        AuthService& auth = AuthService::Instance();
        if (auth.IsSignedIn())
            return Fail("the game restarted still signed in (uid " + auth.Uid().value_or("") + ")");
        // The earlier read must have found a copy. Without that, finding none after the erase
        // would prove nothing.
        const std::optional<bool> was = before ? before->Exists() : std::nullopt;
        if (!was) return Fail("the account's cloud copy could not be read before the erase");
        if (!*was) return Fail("the signed-in account had no cloud copy to erase");
        const std::optional<bool> cloud = after->Exists();
        if (!cloud) return Fail("the account's cloud copy could not be read after the erase");
        if (*cloud) return Fail("the account's cloud copy survived the erase");
        const GameData* data = GameData::Instance();
        if (!data) return Fail("the restarted game has no player record");
        if (data->Level() != 1)
            return Fail(fmt::format("the restarted game is at level {}, not a new game's", data->Level()));
        // loadedScene holds a value here, since Checking is entered only after a scene load was
        // recorded.
        Print(fmt::format("delete save: erased level {} (cloud and device); the game restarted at level {} "
                          "(at \"{}\"), signed out",
                          levelBefore, data->Level(), *loadedScene));
        state = State::Done;
        return Step::Done;
    }
};

DeleteSaveFlow::DeleteSaveFlow(bool closeOnce) : impl_(std::make_unique<Impl>()) { impl_->closeOnce = closeOnce; }
DeleteSaveFlow::~DeleteSaveFlow() = default;

bool DeleteSaveFlow::Started() const { return impl_->Started(); }
bool DeleteSaveFlow::Finished() const { return impl_->Finished(); }
const std::string& DeleteSaveFlow::Failure() const { return impl_->failure; }

void DeleteSaveFlow::SceneLoaded(const std::string& name) {
    // Loads in other states are ignored, so an earlier scene change cannot pass for the restart.
    if (impl_->state == Impl::State::Resetting) impl_->loadedScene = name;
}

bool DeleteSaveFlow::Start(double now) {
    if (impl_->state != Impl::State::Idle) return false;
    HomeFrame* home = ActiveObject<HomeFrame>();
    // A false return leaves the state at Idle, so the caller can try again on a later frame.
    if (!home || !impl_->Tap(ButtonObject(home->btnSetting), now)) return false;
    impl_->Enter(Impl::State::Settings, now);
    return true;
}

DeleteSaveFlow::Step DeleteSaveFlow::Poll(double now) {
    Impl& s = *impl_;
    if (const std::optional<Step> settled = s.Settled()) return *settled;
    // Worked out once for all states, but each case tries its tap before it tests late, so a tap
    // that goes through on a late frame still counts.
    const bool late = s.Late(now);
    const std::string within = s.Within();
    switch (s.state) {
        case Impl::State::Settings: {
            SettingHomePopup* popup = ActiveObject<SettingHomePopup>();
            if (popup && s.Tap(ButtonObject(popup->btnSaveProgress), now)) {
                s.Enter(Impl::State::SaveProgress, now);
                break;
            }
            if (late) return s.Fail("the settings did not open with their save-progress button" + within);
            break;
        }
        case Impl::State::SaveProgress: {
            SaveProgressPopup* popup = ActiveObject<SaveProgressPopup>();
            if (!popup) {
                if (late) return s.Fail("the save-progress popup did not open (it needs network)" + within);
                break;
            }
            AuthService& auth = AuthService::Instance();
            // The delete button shows only to a signed-in player: one who is not has nothing to erase here.
            if (!auth.IsSignedIn())
                return s.Fail("nobody is signed in, so the save-progress popup offers no delete button");
            if (s.Tap(KitButtonObject(popup->btnDelete), now)) {
                // This tap only leads to the delete popup, which needs two confirmations more, so
                // the level, the uid and the cloud copy can still be read as they were. The uid
                // has to be kept now: after the reset nobody should be signed in to give it.
                const GameData* data = GameData::Instance();
                // Without a player record the level is noted as 0.
                s.levelBefore = data ? data->Level() : 0;
                s.uid = auth.Uid().value_or("");
                s.before = std::make_unique<CloudCopyRead>(s.uid);
                Print(fmt::format("delete save: level {}, signed in{}, uid {}", s.levelBefore,
                                  auth.HasProvider(LoginProvider::Google) ? " with Google" : "", s.uid));
                s.Enter(Impl::State::FirstScreen, now);
                break;
            }
            if (late) return s.Fail("the save-progress popup's delete button could not be tapped" + within);
            break;
        }
        case Impl::State::FirstScreen:
        // Both states confirm the same screen, but only the first visit prints its text. read
        // stays set when the tap does not go through, so the next poll tries the tap again without
        // a second line.
        case Impl::State::BackToFirst: {
            DeleteSavePopup* popup = Impl::Standing(false);
            if (popup && s.Steady(KitButtonObject(popup->btnConfirm), now)) {
                if (s.state == Impl::State::FirstScreen && !s.read)
                    Print("delete save: first screen \"" + ContentOf(*popup) + "\"");
                s.read = true;
                if (s.Tap(KitButtonObject(popup->btnConfirm), now)) {
                    Print("delete save: confirm");
                    s.Enter(Impl::State::SecondScreen, now);
                    break;
                }
            }
            if (late) return s.Fail("the delete popup's first screen did not stand" + within);
            break;
        }
        case Impl::State::SecondScreen: {
            DeleteSavePopup* popup = Impl::Standing(true);
            // With closeOnce set the path is FirstScreen, SecondScreen (Close), BackToFirst,
            // SecondScreen (Confirm), Resetting. closed is false on the first visit to this screen
            // and true on the second, so Close is chosen once.
            const bool close = s.closeOnce && !s.closed;
            platform::GameObject* target = popup ? KitButtonObject(close ? popup->btnClose : popup->btnConfirm) : nullptr;
            if (popup && s.Steady(target, now)) {
                if (!s.read) Print("delete save: are you sure? \"" + ContentOf(*popup) + "\"");
                s.read = true;
                if (s.Tap(target, now)) {
                    if (close) {
                        s.closed = true;
                        Print("delete save: close (back to the first screen)");
                        s.Enter(Impl::State::BackToFirst, now);
                    } else {
                        Print("delete save: confirm");
                        // Both marks start empty, so only what happens after this confirmation can
                        // settle the Resetting state.
                        s.resetStarted = false;
                        s.loadedScene.reset();
                        s.Enter(Impl::State::Resetting, now);
                    }
                    break;
                }
            }
            if (late) return s.Fail("the delete popup's \"are you sure\" screen did not stand" + within);
            break;
        }
        case Impl::State::Resetting: {
            // The scene load is tested before the popup, since a restart settles this step
            // whatever the popup shows. The second read begins only here, so that it sees what the
            // erase left behind.
            if (s.loadedScene) {
                s.after = std::make_unique<CloudCopyRead>(s.uid);
                s.Enter(Impl::State::Checking, now);
                break;
            }
            DeleteSavePopup* popup = ActiveObject<DeleteSavePopup>();
            if (popup && popup->IsBusy()) s.resetStarted = true;
            // The reset stopped with the popup usable again: the cloud copy could not be deleted,
            // and nothing else changed.
            if (s.resetStarted && Impl::Standing(true))
                return s.Fail("the reset stopped (the cloud copy could not be deleted); nothing was erased");
            if (late) return s.Fail("the erase did not restart the game" + within);
            break;
        }
        case Impl::State::Checking:
            // Waits for both reads, because Restarted treats a read without a result as a failure.
            if (s.after->Answered() && (!s.before || s.before->Answered())) return s.Restarted();
            if (late) return s.Fail("the stand-in's documents did not answer the read of the cloud copy" + within);
            break;
        // Idle has nothing to poll: Start is what leaves it.
        default: break;
    }
    return Step::Busy;
}

}  // namespace tanglory
