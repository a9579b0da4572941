#pragma once
// Bitwise operators at the width and signedness of each type (logical ones for bool).
// IBitwise<> is all seven types the framework offers.
#include <cstdint>

namespace Zorvane::Common::Api {

template <typename T = void>
class IBitwise {
  public:
    virtual ~IBitwise() = default;
    virtual T Not(T value) const = 0;
    virtual T Or(T value1, T value2) const = 0;
    virtual T And(T value1, T value2) const = 0;
    virtual T Xor(T value1, T value2) const = 0;
};

template <>
class IBitwise<void> : public IBitwise<bool>,
                       public IBitwise<uint8_t>,
                       public IBitwise<int8_t>,
                       public IBitwise<int32_t>,
                       public IBitwise<uint32_t>,
                       public IBitwise<int64_t>,
                       public IBitwise<uint64_t> {
  public:
#define MEADOW_BITS_USING(Op)     \
    using IBitwise<bool>::Op;     \
    using IBitwise<uint8_t>::Op;  \
    using IBitwise<int8_t>::Op;   \
    using IBitwise<int32_t>::Op;  \
    using IBitwise<uint32_t>::Op; \
    using IBitwise<int64_t>::Op;  \
    using IBitwise<uint64_t>::Op;
    MEADOW_BITS_USING(Not)
    MEADOW_BITS_USING(Or)
    MEADOW_BITS_USING(And)
    MEADOW_BITS_USING(Xor)
#undef MEADOW_BITS_USING
};

}  // namespace Zorvane::Common::Api
