#pragma once
// Makes the framework's scene components known to scene files by name.

namespace Zorvane {

void registerFrameworkComponents();

}  // namespace Zorvane
