#pragma once
// Something with an on/off state that reports its changes.
#include "framework/common/event.h"

namespace Zorvane::Common::Api {

class ITogglable {
  public:
    virtual ~ITogglable() = default;
    /// Reports every new state.
    virtual Event<bool>& OnStateChanged() = 0;
    virtual bool State() const = 0;
    virtual void SetState(bool state) = 0;
    /// Sets the opposite state.
    virtual void Toggle() = 0;
};

}  // namespace Zorvane::Common::Api
