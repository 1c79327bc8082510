#pragma once
// The engine's object bridge to the phone's Java side: static calls on named Java classes
// with plain values, Java objects and C++ callback proxies as arguments. A proxy implements a
// Java callback interface; the Java side calls it on a thread of its own, never the main
// thread, so a proxy only hands the answer over (MainThread::Post, a completion source) and
// touches no game state itself.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/Exceptions.h"

namespace platform {

// A handle of a Java object (the current activity, a loaded class).
struct AndroidObject {
    std::string className;
    friend bool operator==(const AndroidObject&, const AndroidObject&) = default;
};

class AndroidProxy;

using AndroidValue =
    std::variant<std::monostate, bool, int64_t, double, std::string, AndroidObject, std::shared_ptr<AndroidProxy>>;

class AndroidProxy {
  public:
    explicit AndroidProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
    virtual ~AndroidProxy() = default;
    AndroidProxy(const AndroidProxy&) = delete;
    AndroidProxy& operator=(const AndroidProxy&) = delete;

    // The Java interface implemented, e.g. "com.example.Plugin$Callback".
    const std::string& InterfaceName() const { return interfaceName_; }
    // Called from the Java side's thread.
    virtual void Invoke(const std::string& methodName, const std::vector<AndroidValue>& args) = 0;

  private:
    std::string interfaceName_;
};

// A Java exception thrown through the bridge (class or method not found, the call threw).
PLATFORM_DECLARE_EXCEPTION(AndroidJavaException, Exception)

class IAndroidBridge {
  public:
    virtual ~IAndroidBridge() = default;

    // The activity the game runs in.
    virtual AndroidObject CurrentActivity() = 0;
    // Calls className.methodName(args...) and answers its return value (monostate for void).
    // Throws AndroidJavaException when the class or method does not exist or the call threw.
    virtual AndroidValue CallStatic(const std::string& className, const std::string& methodName,
                                    std::vector<AndroidValue> args) = 0;
    // The string under `key` in the application's default shared preferences (the file named by
    // the package name + "_preferences", opened in private mode), where on-device libraries such as
    // the consent platform leave their values; `fallback` when none is stored. On a phone: the
    // activity's package name, its preferences, getString, every bridge object released after use.
    // Throws AndroidJavaException when the preferences cannot be read.
    virtual std::string GetDefaultPreferencesString(const std::string& key, const std::string& fallback) = 0;
};

}  // namespace platform
