#pragma once
// Class names at compile time, for identifiers and messages.
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace Zorvane::Common::Api {

/// Lower-cases ASCII letters.
inline std::string ToLower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

/// The simple name (without namespaces) of type C, as the compiler spells it.
template <typename C>
std::string SimpleName() {
    std::string_view f = __PRETTY_FUNCTION__;  // "... [with C = Ns::Name]" (GCC and Clang)
    const size_t eq = f.find("C = ");
    f = f.substr(eq + 4);
    f = f.substr(0, f.find_first_of(";]"));
    const size_t tmpl = f.find('<');
    const size_t colons = f.substr(0, tmpl).rfind("::");
    if (colons != std::string_view::npos) f = f.substr(colons + 2);
    return std::string(f);
}

}  // namespace Zorvane::Common::Api
