// The signed-in user file (auth_user.json) as a launch reads it: a file copied from another
// phone, edited by hand or damaged on disk. The input is the file. Each input gets a fresh data
// directory (the account server in memory), removed after. A file that holds no user is kept
// aside byte for byte and the device starts signed out; a user it holds is read without the
// file being touched. A change to that user (linking a provider it lacks, else unlinking one)
// is written, and a second service opened on the same directory reads exactly the user the
// change answered.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <unistd.h>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/services/auth/EmbeddedAuthService.h"
#include "support/FuzzCheck.h"
#include "support/Files.h"

namespace {

using platform::AuthUser;
using platform::EmbeddedAuthService;

using fuzz::Read;
using fuzz::Write;

// One engine for the whole run: the service's answers arrive on its frames.
platform::Engine& TheEngine() {
    static platform::Engine engine;
    return engine;
}

// A fresh directory for one input, removed however the input ends.
struct InputDir {
    fuzz::ScratchDir scratch{"auth_user"};
    std::filesystem::path path = scratch.path();
};

// The answer of a change, or none when it failed (as it may, for a user the server refuses).
std::optional<AuthUser> Finish(platform::Task<AuthUser> task) {
    for (int i = 0; i < 100 && !task.IsCompleted(); ++i) TheEngine().Tick();
    FUZZ_CHECK_MSG(task.IsCompleted(), "an auth task did not complete");
    if (!task.IsCompletedSuccessfully()) return std::nullopt;
    return task.Result();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::Debug::SetLogEnabled(false);  // every unreadable file is logged
    TheEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    InputDir dir;
    const auto path = dir.path / EmbeddedAuthService::kUserFileName;
    Write(path, input);

    auto service = std::make_unique<EmbeddedAuthService>(dir.path, std::filesystem::path());
    const std::optional<AuthUser> user = service->CurrentUser();
    if (!user) {
        FUZZ_CHECK_MSG(Read(std::filesystem::path(path) += ".corrupt") == std::string(input),
                       "a user file holding no user was not kept aside as it was");
        FUZZ_CHECK(!std::filesystem::exists(path));
        return 0;
    }
    FUZZ_CHECK(!user->uid.empty());
    FUZZ_CHECK_MSG(Read(path) == std::string(input), "reading the user changed its file");

    // Reading the same file again gives the same user.
    {
        InputDir copy;
        Write(copy.path / EmbeddedAuthService::kUserFileName, input);
        FUZZ_CHECK(EmbeddedAuthService(copy.path, std::filesystem::path()).CurrentUser() == user);
    }

    std::optional<AuthUser> changed;
    for (const auto& credential : {platform::AuthCredential::Google("fuzz-google-token"),
                                   platform::AuthCredential::Facebook("fuzz-facebook-token")}) {
        if (user->HasProvider(credential.providerId)) continue;
        changed = Finish(service->LinkWithCredentialAsync(credential));
        break;
    }
    if (!changed && user->HasProvider(platform::AuthProviderIds::kGoogle)) {
        changed = Finish(service->UnlinkAsync(platform::AuthProviderIds::kGoogle));
    }
    if (!changed) return 0;
    FUZZ_CHECK(service->CurrentUser() == changed);
    service.reset();
    const auto reread = EmbeddedAuthService(dir.path, std::filesystem::path()).CurrentUser();
    FUZZ_CHECK_MSG(reread == changed, "the user written after a change reads back otherwise:\n%s",
                   Read(path).value_or("<none>").c_str());
    return 0;
}
