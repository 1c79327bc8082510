#pragma once
// Logging on behalf of an object: the line starts with the origin's class name in a bracketed,
// coloured prefix. The info and warning forms exist only in a developer build (TANGLORY_DEVTOOLS);
// elsewhere they compile to nothing. The error form
// is always there.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "framework/util/LogUtils.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeName.h"

#if defined(TANGLORY_DEVTOOLS)
#define TANGLORY_DEV_LOG 1
#else
#define TANGLORY_DEV_LOG 0
#endif

enum class PrefixKind : int32_t { Log = 0, Warning = 1, Error = 2 };

class DevLogExtensions {
  public:
    using Color = platform::Color;
    static constexpr bool kEnabled = TANGLORY_DEV_LOG != 0;
    static constexpr Color DefaultColor{0.6f, 0.9f, 1.0f, 1.0f};
    static constexpr Color DefaultWarningColor{1.0f, 0.85f, 0.2f, 1.0f};
    static constexpr Color DefaultErrorColor{1.0f, 0.35f, 0.35f, 1.0f};

    template <class T>
    static void Log([[maybe_unused]] const T* origin, [[maybe_unused]] std::string_view msg,
                    [[maybe_unused]] Color color = Color::white()) {
#if TANGLORY_DEV_LOG
        LogUtils::Log(GetPrefix(ClassNameOf(origin), PrefixKind::Log) + std::string(msg), color);
#endif
    }
    template <class T>
    static void LogWarning([[maybe_unused]] const T* origin, [[maybe_unused]] std::string_view msg,
                           [[maybe_unused]] Color color = Color::white()) {
#if TANGLORY_DEV_LOG
        LogUtils::LogWarning(GetPrefix(ClassNameOf(origin), PrefixKind::Warning) + std::string(msg), color);
#endif
    }
    template <class T>
    static void LogError(const T* origin, std::string_view msg, Color color = Color::white()) {
        LogUtils::LogError(GetPrefix(ClassNameOf(origin), PrefixKind::Error) + std::string(msg), color);
    }
    // A Ref to an engine object: a destroyed target reads as a missing origin.
    template <class T>
    static void Log(const platform::Ref<T>& origin, std::string_view msg, Color color = Color::white()) {
        Log(static_cast<const T*>(origin.Get()), msg, color);
    }
    template <class T>
    static void LogWarning(const platform::Ref<T>& origin, std::string_view msg,
                           Color color = Color::white()) {
        LogWarning(static_cast<const T*>(origin.Get()), msg, color);
    }
    template <class T>
    static void LogError(const platform::Ref<T>& origin, std::string_view msg, Color color = Color::white()) {
        LogError(static_cast<const T*>(origin.Get()), msg, color);
    }

    // "<color=#" + the kind's default colour + ">[" + class + "]</color> ", built once per
    // (class, kind) and then served from a thread-safe cache.
    static const std::string& GetPrefix(const std::string& className, PrefixKind kind);

    // The class name without namespace; "null" for a missing origin or a destroyed engine object.
    template <class T>
    static std::string ClassNameOf(const T* origin) {
        if (!origin) return "null";
        if constexpr (std::is_base_of_v<platform::Object, T>) {
            if (!origin->IsAlive()) return "null";
            return origin->TypeNameOf();
        } else {
            return platform::TypeName<T>();
        }
    }
};
