#pragma once
// The class name of a type as the game logs it and uses it as a key
// ("Configs/" + type name, popups by class name): the last name, without
// namespaces. Template arguments are kept as written.
#include <string>
#include <string_view>
#include <typeinfo>

namespace platform {
namespace detail {

std::string ShortTypeName(std::string_view qualified);

template <class T>
constexpr std::string_view RawTypeName() {
    std::string_view name = __PRETTY_FUNCTION__;
    const std::string_view key = "T = ";
    auto start = name.find(key) + key.size();
    auto end = name.find_first_of(";]", start);
    return name.substr(start, end - start);
}

}  // namespace detail

// The class name of a run-time type (the dynamic type of an object: typeid(*p)).
std::string TypeNameOf(const std::type_info& type);

template <class T>
const std::string& TypeName() {
    static const std::string name = detail::ShortTypeName(detail::RawTypeName<T>());
    return name;
}

}  // namespace platform
