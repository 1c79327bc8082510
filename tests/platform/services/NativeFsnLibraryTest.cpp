// The embedded full-screen native-ad library: listeners on the worker thread, focus taken by a
// show and given back only after its completion was delivered, and the scripted failures.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/services/native_ads/EmbeddedNativeFsnLibrary.h"

namespace {

using platform::EmbeddedNativeFsnLibrary;
using platform::NativeFsnShowScript;

// Listens for loading and completion and turns callbacks into lines of text, so a test can compare
// the whole sequence at once. Callbacks arrive on the library's worker while the test reads on its
// own thread, so seen is guarded by mutex.
struct Recorder : platform::INativeFsnLoadListener, platform::INativeFsnCompletedListener {
    std::mutex mutex;
    std::vector<std::string> seen;
    std::thread::id mainThread = std::this_thread::get_id();
    // Starts true and drops to false for good at the first note made on the thread that built the
    // recorder; it therefore also stays true when nothing was noted.
    std::atomic<bool> offMain{true};
    void Note(std::string what) {
        if (std::this_thread::get_id() == mainThread) offMain = false;
        std::lock_guard lock(mutex);
        seen.push_back(std::move(what));
    }
    void OnLoadingCompleted(int code, const std::string& message) override {
        Note("load " + std::to_string(code) + " " + message);
    }
    void OnLoadingStarted() override {}
    void OnAdPaid(const std::string&, const std::string&, double, const std::string&) override { Note("paid"); }
    void OnAdCompleted(const std::string& error) override {
        // Focus is sampled inside the callback, which records whether completion came before or
        // after focus was given back.
        Note("completed '" + error + "' focused=" + (platform::Application::isFocused() ? "1" : "0"));
    }
    std::vector<std::string> Seen() {
        std::lock_guard lock(mutex);
        return seen;
    }
};

class NativeFsnLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine = std::make_unique<platform::Engine>();
        ad = library.CreateAd();
        ad->Init("unit-1", 5, false, false, true);
        ad->SetFsnListener(recorder);
    }
    // Flushes the worker before each tick, so callbacks already queued there have run before the
    // engine advances. A failed ASSERT here leaves just this helper, not the calling test.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(library.Flush());
            engine->Tick();
        }
    }
    // Members are destroyed from the bottom up, so the fixture lets go of the ad first, then the
    // library, and the engine last.
    std::unique_ptr<platform::Engine> engine;
    EmbeddedNativeFsnLibrary library;
    std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
    std::shared_ptr<platform::INativeFsnAd> ad;
};

TEST_F(NativeFsnLibraryTest, ShowTakesFocusAndCompletesOnTheWorkerBeforeFocusReturns) {
    ad->LoadAd();
    ASSERT_TRUE(library.Flush());
    ASSERT_TRUE(ad->IsAdReady());
    ad->ShowAd(recorder);
    // Focus is gone as soon as ShowAd returns, before a tick has run.
    EXPECT_FALSE(platform::Application::isFocused());
    EXPECT_FALSE(ad->IsAdReady()) << "a shown ad is used up";
    Frames(70);
    EXPECT_TRUE(platform::Application::isFocused());
    EXPECT_EQ(recorder->Seen(), (std::vector<std::string>{"load 0 ", "paid", "completed '' focused=0"}));
    EXPECT_TRUE(recorder->offMain);
}

TEST_F(NativeFsnLibraryTest, ScriptedShowsAndFills) {
    // The after list is what the recorder must hold once 71 frames have run. AnotherAdShowing
    // completes with a message while focus stays, NeverCompletes takes focus and returns it
    // without a completion, and NoActivity does neither.
    struct Case {
        NativeFsnShowScript script;
        bool focusLostDuring;
        std::vector<std::string> after;
    } cases[] = {
        {NativeFsnShowScript::AnotherAdShowing, false, {"completed 'Another ad is showing' focused=1"}},
        {NativeFsnShowScript::NeverCompletes, true, {}},
        {NativeFsnShowScript::NoActivity, false, {}},
    };
    for (const auto& c : cases) {
        recorder->seen.clear();
        ad->LoadAd();
        ASSERT_TRUE(library.Flush());
        // Drops the note left by the load, leaving the show's own callbacks to compare.
        recorder->seen.clear();
        library.ScriptNextShow(c.script);
        ad->ShowAd(recorder);
        Frames(1);
        EXPECT_EQ(!platform::Application::isFocused(), c.focusLostDuring);
        Frames(70);
        EXPECT_TRUE(platform::Application::isFocused());
        EXPECT_EQ(recorder->Seen(), c.after);
    }
    // This completion arrives when focus is already back, hence focused=1.
    library.CompleteLate("late");
    ASSERT_TRUE(library.Flush());
    EXPECT_EQ(recorder->Seen().back(), "completed 'late' focused=1");

    // With a fill rate of zero the load ends with code 3 and leaves the ad neither ready nor
    // loading.
    library.SetFillRate(0);
    recorder->seen.clear();
    ad->LoadAd();
    ASSERT_TRUE(library.Flush());
    EXPECT_EQ(recorder->Seen(), (std::vector<std::string>{"load 3 No fill"}));
    EXPECT_FALSE(ad->IsAdReady());
    EXPECT_FALSE(ad->IsAdLoading());
}

}  // namespace
