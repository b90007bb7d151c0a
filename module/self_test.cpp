#include "module/self_test.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "arithmetic/frac.hpp"
#include "arithmetic/ipow.hpp"
#include "model/mixture_model.hpp"

namespace sorvellian {

namespace {

// A check fails only on a difference strictly above the tolerance; a NaN difference passes.
bool differs(double computed, double expected) {
    return std::fabs(computed - expected) > 1e-10;
}

// A bracket integral of the reference model fails outside [1e-10, 1e12] in magnitude.
bool outside_window(double v) {
    return std::fabs(v) < 1e-10 || std::fabs(v) > 1e12;
}

int factorial_stage() {
    const Fac a(1), b(3);
    const Product P(2);
    const Product Q(3.5);

    if (differs((a * b).eval(), static_cast<double>(a.eval() * b.eval()))) {
        return 1;
    }
    if (differs((a * 2.0).eval(), static_cast<double>(2 * a.eval()))) {
        return 2;
    }
    if (differs((b * 3.0).eval(), static_cast<double>(3 * b.eval()))) {
        return 3;
    }
    Product W = P * Q;
    if (differs(W.eval(), Q.eval() * P.eval())) {
        return 4;
    }
    double v = W.eval();
    W *= P;
    if (differs(W.eval(), v * P.eval())) {
        return 5;
    }
    W = P * 2;
    if (differs(W.eval(), 2 * P.eval())) {
        return 6;
    }
    W = Q * 3;
    if (differs(W.eval(), Q.eval() * 3.0)) {
        return 7;
    }
    v = W.eval();
    W *= 4;
    if (differs(W.eval(), v * 4.0)) {
        return 8;
    }
    W = P * 1.5;
    if (differs(W.eval(), P.eval() * 1.5)) {
        return 9;
    }
    W = P * 1.5;
    if (differs(W.eval(), P.eval() * 1.5)) {
        return 10;
    }
    v = W.eval();
    W *= 4.1;
    if (differs(W.eval(), v * 4.1)) {
        return 11;
    }
    W = ipow(2, 3);
    if (differs(W.eval(), 8.0)) {
        return 12;
    }
    if (differs((P / Q).eval(), P.eval() / Q.eval())) {
        return 16;
    }
    const double f17 = ((Fac(500) * Fac(30)) / (Fac(499) * Fac(28))).eval();
    if (differs(f17, 435000.0)) {
        std::printf("Frac : %E\n", std::fabs(f17 - 435000.0));
        return 17;
    }
    if (differs((2.25 / P).eval(), 2.25 / P.eval())) {
        return 18;
    }
    if (differs((Q / 4.1).eval(), Q.eval() / 4.1)) {
        return 19;
    }
    if (differs((ipow(10, 100) / ipow(10, 98)).eval(), 100.0)) {
        return 20;
    }
    if (differs((P / 3.0).eval(), P.eval() / 3.0)) {
        return 21;
    }
    if (differs((4.0 / P).eval(), 4.0 / P.eval())) {
        return 22;
    }
    const Frac F = (Fac(3) * 5.0) / (Fac(3) * 3.5);
    if (differs((F * 3.5).eval(), 5.0)) {
        return 23;
    }
    if (differs((F * 7).eval(), 10.0)) {
        return 24;
    }
    Frac G = Product(Fac(4)) / ipow(2, 3);
    if (differs((G.eval() + 4) - 7, 0.0)) {
        return 25;
    }
    if (differs(((Product(3) * 1) / (Product(1) * 5)).eval(), 0.6)) {
        return 26;
    }
    return 0;
}

int model_stage() {
    const Sorvellian model({5.5, 10.1}, {{1.5, 2.0}, {2.0, 2.5}}, {0.3, 0.7}, 300.0, 100000.0, 5);
    if (differs(model.x1, 0.3) || differs(model.x2, 0.7) || differs(model.total_mass, 15.6) ||
        differs(model.sigma1, 1.5) || differs(model.sigma2, 2.5) || differs(model.sigma12, 2.0)) {
        return 27;
    }
    if (outside_window(model.A(1, 1, 1, 1))) {
        return 28;
    }
    if (outside_window(model.A_prime(1, 1, 1, 1))) {
        return 29;
    }
    if (outside_window(model.A_trippleprime(2, 3, 2, 2))) {
        return 30;
    }
    return 0;
}

} // namespace

int cpp_tests() {
    const int code = factorial_stage();
    return code != 0 ? code : model_stage();
}

} // namespace sorvellian
