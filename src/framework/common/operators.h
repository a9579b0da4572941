#pragma once
// The operator enumerations of the operator objects. Values outside the lists are representable
// (an int cast) and have a fixed meaning in each operation that takes them.

namespace Zorvane::Common::Api {

enum class MathematicalOperator : int { Add = 0, Subtract = 1, Multiply = 2, Divide = 3 };
enum class BitwiseOperator : int { Not = 0, Or = 1, And = 2, Xor = 3 };
enum class EqualityOperator : int {
    Equal = 0,
    NotEqual = 1,
    GreaterThan = 2,
    LessThan = 3,
    GreaterThanOrEqual = 4,
    LessThanOrEqual = 5
};

}  // namespace Zorvane::Common::Api
