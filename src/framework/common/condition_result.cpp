/*
 * Evaluates a condition and runs the matching branch, given either as callbacks or as commands.
 */
#include "framework/common/condition_result.h"

#include <stdexcept>

namespace Zorvane::Common::Impl {

void ConditionResult::Result(const Api::ICondition& condition, const std::function<void()>& isTrue,
                             const std::function<void()>& isFalse) const {
    const bool holds = condition.Check();
    // Binds a reference, so the chosen callback is not copied.
    const std::function<void()>& chosen = holds ? isTrue : isFalse;
    // Tested after the choice, so a missing isFalse goes unnoticed while the condition holds.
    if (!chosen) throw std::invalid_argument(holds ? "isTrue" : "isFalse");
    chosen();
}

void ConditionResult::Result(const Api::ICondition& condition, Api::ICommand* isTrue,
                             Api::ICommand* isFalse) const {
    const bool holds = condition.Check();
    // The command is only borrowed and must outlive this call.
    Api::ICommand* chosen = holds ? isTrue : isFalse;
    if (!chosen) throw std::invalid_argument(holds ? "isTrue" : "isFalse");
    chosen->Execute();
}

}  // namespace Zorvane::Common::Impl
