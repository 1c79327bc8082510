#pragma once
// A fresh engine over a temporary data directory, and helpers to finish service tasks.
#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "platform/engine/Engine.h"
#include "platform/engine/Task.h"
#include "support/TempDir.h"

namespace test {

inline platform::EngineOptions OptionsWithDataDir(const std::filesystem::path& dataDir) {
    platform::EngineOptions options;
    options.dataDir = dataDir;
    return options;
}

class ServiceTest : public ::testing::Test {
  protected:
    TempDir dir;
    std::unique_ptr<platform::Engine> engine =
        std::make_unique<platform::Engine>(OptionsWithDataDir(dir.path()));

    // Runs frames until the task is complete, allowing real time for transfers; bounded.
    template <class T>
    bool Finish(const platform::Task<T>& task, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!task.IsCompleted()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            engine->Tick();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    void WriteFile(const std::string& name, const std::string& text) {
        std::ofstream out(dir.path() / name, std::ios::binary | std::ios::trunc);
        out << text;
    }
};

// The message of a faulted task; empty when it did not fault.
template <class T>
std::string FaultMessage(const platform::Task<T>& task) {
    auto error = task.Exception();
    if (!error) return "";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

}  // namespace test
