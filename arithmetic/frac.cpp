#include "arithmetic/frac.hpp"

namespace sorvellian {

namespace {

void cancel_by_position(Product& num, Product& den) {
    const int n = num.int_count;
    const int d = den.int_count;
    if (n == 0 || d == 0) {
        return;
    }
    int i = 0;
    while (i < n) {
        for (int j = 0; j < d && i < n; ++i, ++j) {
            if (num.int_factors[i] == den.int_factors[j]) {
                num.int_factors[i] = 1;
                den.int_factors[j] = 1;
            }
        }
        ++i;
    }
}

} // namespace

double Frac::eval() {
    cancel_by_position(numerator, denominator);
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
