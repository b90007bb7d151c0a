/*
 * Forms quotients from copies of their operands, so that the cancelling in eval rewrites only the
 * quotient's own lists.
 */
#include "arithmetic/frac.hpp"

#include "arithmetic/factor_lists.hpp"

namespace sorvellian {

double Frac::eval() {
    // For 3! / 4!, the lists 2, 3 over 2, 3, 4 become 1, 1 over 1, 1, 4, giving 1 / 4.
    cancel_by_position(numerator.int_factors, numerator.int_count, denominator.int_factors,
                       denominator.int_count);
    return numerator.eval() / denominator.eval();
}

Frac operator/(const Product& numerator, const Product& denominator) {
    return Frac{numerator, denominator};
}

Frac operator/(const Product& numerator, double d) {
    return Frac{numerator, Product(d)};
}

Frac operator/(double d, const Product& denominator) {
    return Frac{Product(d), denominator};
}

Frac operator*(const Frac& f, int i) {
    Frac result(f);
    result.numerator.append(i);
    return result;
}

Frac operator*(const Frac& f, double d) {
    Frac result(f);
    result.numerator.append(d);
    return result;
}

} // namespace sorvellian
