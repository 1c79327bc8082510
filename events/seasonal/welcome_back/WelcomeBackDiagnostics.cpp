#include "events/seasonal/welcome_back/WelcomeBackDiagnostics.h"

#include <stdexcept>

// Placeholder: the ring, the dump and the formatting come with the developer aids' owner.
namespace {
platform::Event<> changed;
}

void WelcomeBackDiagnostics::RecordPropertySet(const std::string&) {}
size_t WelcomeBackDiagnostics::Count() { return 0; }
int64_t WelcomeBackDiagnostics::TotalSets() { return 0; }
const WelcomeBackDiagnostics::PropertySet& WelcomeBackDiagnostics::Newest(size_t) {
    throw std::out_of_range("index");
}
void WelcomeBackDiagnostics::ClearHistory() {}
void WelcomeBackDiagnostics::ResetSession() {}
platform::Event<>& WelcomeBackDiagnostics::Changed() { return changed; }
std::string WelcomeBackDiagnostics::StateText(const GameData*, int64_t) { return "GameData not loaded."; }
std::string WelcomeBackDiagnostics::Timestamp(int64_t) { return "-- (0)"; }
std::string WelcomeBackDiagnostics::Heading(const std::string& text) { return text; }
std::string WelcomeBackDiagnostics::Flag(bool value) { return value ? "True" : "False"; }
