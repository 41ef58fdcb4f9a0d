// A real number stored with 40 significant bits, as the series keeps its mark,
// think-time sum and clock stamps: every store rounds the 64-bit value to 40
// bits, halves away from zero, so that texts made from it show what was stored.
#pragma once

namespace quiz {

// x rounded to 40 significant bits, halves away from zero.
long double roundTo40Bits(long double x);

class Real48 {
public:
    Real48() = default;
    Real48(long double x) : value_(roundTo40Bits(x)) {}
    Real48& operator=(long double x) {
        value_ = roundTo40Bits(x);
        return *this;
    }
    operator long double() const { return value_; }

private:
    long double value_ = 0;
};

} // namespace quiz
