#include "framework/register_framework.h"

#include "engine/reflect.h"

namespace Zorvane {

void registerFrameworkComponents() {
    using engine::ClassRegistry;
}

}  // namespace Zorvane
