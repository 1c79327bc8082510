/*
 * Routes the host's lines to stdout or a capture, finds the boot's entry scene, and judges home
 * input from hub events together with the screen's current state.
 */
#include "HostSupport.h"

#include <cstdio>
#include <utility>

#include "boot/GameEntry.h"
#include "home/screen/HomeFrame.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace tanglory {

namespace {
std::function<void(const std::string&)>& Capture() {
    // Built on first call, so it is ready however early Print runs.
    static std::function<void(const std::string&)> capture;
    return capture;
}
}  // namespace

void SetPrintCapture(std::function<void(const std::string&)> capture) {
    Capture() = std::move(capture);
}

void Print(const std::string& line) {
    // An empty function tests false and falls through to stdout.
    if (auto& capture = Capture()) {
        capture(line);
        return;
    }
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

GameEntry* BootEntry() {
    KitEntryScene* entry = KitEntryScene::Instance();
    // The type is checked before the cast; an entry scene of another type gives null.
    return entry && platform::detail::IsA<GameEntry>(*entry) ? platform::detail::AsKnown<GameEntry>(entry) : nullptr;
}

HomeInputWatch::HomeInputWatch() {
    GameConst::OnHomeBlockInput.Add(block_);
    GameConst::OnHomeUnblockInput.Add(unblock_);
}

HomeInputWatch::~HomeInputWatch() {
    // Both delegates capture this, so they must not outlive the watch on the hub.
    GameConst::OnHomeBlockInput.Remove(block_);
    GameConst::OnHomeUnblockInput.Remove(unblock_);
}

bool HomeInputWatch::Ready() const {
    auto* frame = platform::FindObjectOfType<HomeFrame>();
    return frame && frame->gameObject().activeInHierarchy() && !frame->IsInputBlocked() && Open() &&
           !HomeFrame::IsHomeEntryBusy();
}

}  // namespace tanglory
