/*
 * Turns the runtime type of a network into readable dotted text.
 */
#include "framework/ads/ad_network.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Zorvane::Ads::Api {

std::string textOf(const IAdNetwork& network) {
    const char* mangled = typeid(network).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter; if it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                 std::free);
    const std::string name = status == 0 && plain ? plain.get() : mangled;
    std::string dotted;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            // Skips the second colon, so each pair gives one dot.
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

}  // namespace Zorvane::Ads::Api
