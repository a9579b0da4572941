#pragma once
// Makes the advertising components known to scene files by name.

namespace Zorvane::Ads {

void registerAdComponents();

}  // namespace Zorvane::Ads
