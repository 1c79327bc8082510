#pragma once
// Runs a shell command line as the app tests run the tanglory binary: output and error together,
// bounded by `timeout` so a hang cannot stall the suite.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace host_test {

struct RunResult {
    int exitCode = -1;
    std::string out;
};

inline RunResult RunCommand(const std::string& command, int timeoutSeconds) {
    RunResult run;
    FILE* pipe = popen(("timeout " + std::to_string(timeoutSeconds) + " " + command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 512> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) run.out += buffer.data();
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace host_test
