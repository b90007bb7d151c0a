// A real number in MPFR at a fixed working precision, rounded to nearest in every operation.
//
// The exact engine does all its floating-point work in this type. Every value of one
// evaluation carries the same precision, chosen from the cancellation the sums are known to
// suffer (see precision.hpp); the arithmetic is written as calls into MPFR on the destination,
// so that the hot loops allocate nothing.
#pragma once

#include <mpfr.h>

namespace exact {

class Real {
public:
    explicit Real(mpfr_prec_t precision) {
        mpfr_init2(value_, precision);
        mpfr_set_zero(value_, 1);
    }
    Real(mpfr_prec_t precision, double d) {
        mpfr_init2(value_, precision);
        mpfr_set_d(value_, d, MPFR_RNDN);
    }
    Real(const Real& other) {
        mpfr_init2(value_, mpfr_get_prec(other.value_));
        mpfr_set(value_, other.value_, MPFR_RNDN);
    }
    // An MPFR number has no empty state to leave behind, so a move copies.
    Real(Real&& other) noexcept : Real(other) {}
    Real& operator=(const Real& other) {
        mpfr_set(value_, other.value_, MPFR_RNDN);
        return *this;
    }
    Real& operator=(Real&& other) noexcept {
        mpfr_swap(value_, other.value_);
        return *this;
    }
    ~Real() { mpfr_clear(value_); }

    mpfr_ptr get() { return value_; }
    mpfr_srcptr get() const { return value_; }
    mpfr_prec_t precision() const { return mpfr_get_prec(value_); }
    // The double nearest to the value.
    double to_double() const { return mpfr_get_d(value_, MPFR_RNDN); }

private:
    mpfr_t value_;
};

}  // namespace exact
