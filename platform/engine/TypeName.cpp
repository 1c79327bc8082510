/*
 * Cuts C++ type names down to their last part and finds the name of a run-time type by demangling
 * what typeid reports.
 */
#include "platform/engine/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/engine/Object.h"

namespace platform::detail {

std::string ShortTypeName(std::string_view qualified) {
    // Drop every namespace or enclosing-class prefix that stands outside
    // template brackets: "a::b::Foo<c::Bar>" -> "Foo<c::Bar>".
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < qualified.size(); ++i) {
        char c = qualified[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (depth == 0 && c == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
            // In "a::b::Foo" start moves to 3 and then to 6, the "F".
            start = i + 2;
            ++i;
        }
    }
    return std::string(qualified.substr(start));
}

}  // namespace platform::detail

namespace platform {

std::string TypeNameOf(const std::type_info& type) {
    const char* mangled = type.name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the mangled name is used.
    return detail::ShortTypeName(status == 0 && demangled ? demangled.get() : mangled);
}

std::string Object::TypeNameOf() const {
    // Qualified because the member of the same name hides the free function.
    return platform::TypeNameOf(typeid(*this));
}

}  // namespace platform
