#pragma once
// Composite formats with numbered placeholders, as the game writes its texts:
//
//   Format("{0} of {1:D2}", 3, 7)          -> "3 of 07"
//   Format("[{0,-6}|{1,6:F2}]", "ab", 2.5) -> "[ab    |  2.50]"
//   Format("{{{0}}}", 1)                   -> "{1}"
//
// A placeholder is "{" index ["," [-]width] [":" format] "}"; blanks may follow
// the index and the width. "{{" and "}}" write one brace. Each argument is
// written by its type: integers, float, double and Decimal with the number
// formats of NumberFormat.h (a float as a float), strings as they are, bool
// as "True" or "False", an empty argument (nullptr, an empty optional) as "".
// Any other type that has ToString(format, culture), ToString(format) or
// ToString() is written through it. A width pads with blanks to that many
// characters, on the left, or on the right when negative; characters are
// counted as UTF-16 code units, as the managed runtime does, so a character
// beyond the basic plane (an emoji) takes two.
//
// Format throws FormatException when the text is malformed (a lone brace, a
// bad index or width, a brace inside an item format) or a placeholder's index
// has no argument: the way to detect a format that does not match its
// arguments. It throws FormatException too when the text of one call would
// pass kMaxFormatOutputBytes: widths up to 9,999,999 are accepted, and three
// hundred of them must not ask for gigabytes. Format uses the invariant culture; pass a culture first for the
// few texts that follow the device culture.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/text/Culture.h"
#include "platform/text/NumberFormat.h"

namespace platform {

class Decimal;

// The most bytes one Format call writes (4 MiB).
inline constexpr size_t kMaxFormatOutputBytes = size_t(4) << 20;

template <class T>
concept HasToStringWithCulture = requires(const T& value, std::string_view format,
                                          const CultureInfo& culture) {
    { value.ToString(format, culture) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasToStringWithFormat = requires(const T& value, std::string_view format) {
    { value.ToString(format) } -> std::convertible_to<std::string>;
};
template <class T>
concept HasToString = requires(const T& value) {
    { value.ToString() } -> std::convertible_to<std::string>;
};
// A type written through its own ToString (Decimal has a slot of its own).
template <class T>
concept CustomFormattable =
    !std::same_as<T, Decimal> && (HasToStringWithCulture<T> || HasToStringWithFormat<T> || HasToString<T>);

// One argument of a composite format, by reference: it must outlive the call.
class FormatArg {
  public:
    enum class Kind : uint8_t {
        Empty,
        Bool,
        Char,
        Signed,
        Unsigned,
        Single,
        Double,
        Decimal,
        String,
        Custom
    };

    FormatArg() = default;
    FormatArg(std::nullptr_t) {}                                  // NOLINT(google-explicit-constructor)
    FormatArg(bool value) : kind_(Kind::Bool) { bool_ = value; }  // NOLINT(google-explicit-constructor)
    FormatArg(char value) : kind_(Kind::Char) { char_ = value; }  // NOLINT(google-explicit-constructor)
    template <NumericInteger T>
    FormatArg(T value) : bits_(static_cast<uint8_t>(sizeof(T) * 8)) {  // NOLINT(google-explicit-constructor)
        if constexpr (std::is_signed_v<T>) {
            kind_ = Kind::Signed;
            signed_ = value;
        } else {
            kind_ = Kind::Unsigned;
            unsigned_ = value;
        }
    }
    FormatArg(float value) : kind_(Kind::Single) { single_ = value; }   // NOLINT(google-explicit-constructor)
    FormatArg(double value) : kind_(Kind::Double) { double_ = value; }  // NOLINT(google-explicit-constructor)
    FormatArg(const Decimal& value) : kind_(Kind::Decimal) { object_ = &value; }  // NOLINT
    FormatArg(const char* value)
        : kind_(value ? Kind::String : Kind::Empty) {  // NOLINT(google-explicit-constructor)
        if (value) text_ = value;
    }
    FormatArg(std::string_view value) : kind_(Kind::String), text_(value) {}    // NOLINT
    FormatArg(const std::string& value) : kind_(Kind::String), text_(value) {}  // NOLINT
    template <CustomFormattable T>
    FormatArg(const T& value) : kind_(Kind::Custom), custom_(&CustomThunk<T>) {  // NOLINT
        object_ = &value;
    }
    template <class T>
    FormatArg(const std::optional<T>& value) {  // NOLINT(google-explicit-constructor)
        if (value) *this = FormatArg(*value);
    }

    Kind kind() const { return kind_; }
    // The argument's text for one placeholder's format.
    std::string ToString(std::string_view format, const CultureInfo& culture) const;

  private:
    using CustomFn = std::string (*)(const void*, std::string_view, const CultureInfo&);

    template <class T>
    static std::string CustomThunk(const void* object, std::string_view format, const CultureInfo& culture) {
        const T& value = *static_cast<const T*>(object);
        if constexpr (HasToStringWithCulture<T>) {
            return std::string(value.ToString(format, culture));
        } else if constexpr (HasToStringWithFormat<T>) {
            return std::string(value.ToString(format));
        } else {
            return std::string(value.ToString());
        }
    }

    Kind kind_ = Kind::Empty;
    uint8_t bits_ = 0;
    union {
        bool bool_;
        char char_;
        int64_t signed_;
        uint64_t unsigned_;
        float single_;
        double double_;
        const void* object_ = nullptr;
    };
    std::string_view text_;
    CustomFn custom_ = nullptr;
};

// The composite format over a list built at run time.
std::string FormatList(const CultureInfo& culture, std::string_view format, std::span<const FormatArg> args);

template <class... Args>
std::string Format(std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(CultureInfo::InvariantCulture(), format, list);
}

template <class... Args>
std::string Format(const CultureInfo& culture, std::string_view format, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return FormatList(culture, format, list);
}

}  // namespace platform
