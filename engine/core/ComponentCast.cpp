#include "engine/core/ComponentCast.h"

#if defined(__GLIBCXX__)
#include <cxxabi.h>
#endif

namespace engine::detail {

bool HasVirtualBase(const std::type_info& type) {
#if defined(__GLIBCXX__)
    // The Itanium C++ ABI's class descriptions: one base, or several with their flags.
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&type))
        return HasVirtualBase(*single->__base_type);
    if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&type)) {
        for (unsigned i = 0; i < multiple->__base_count; ++i) {
            const abi::__base_class_type_info& base = multiple->__base_info[i];
            if (base.__is_virtual_p() || HasVirtualBase(*base.__base_type)) return true;
        }
    }
#endif
    return false;
}

}  // namespace engine::detail
