#pragma once
// The comparison operators of IEquality.
#include "framework/common/i_equality.h"

namespace Zorvane::Common::Impl {

class EqualityComparer : public Api::IEquality {};

}  // namespace Zorvane::Common::Impl
