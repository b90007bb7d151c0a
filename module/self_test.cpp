#include "module/self_test.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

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

// A Product holds its factor lists inline (about 12 kB) and a Frac two of them, so the checks
// keep their values on the heap: cpp_tests then runs in a thread with a small stack. Each check
// is its own function, so that only one check's temporaries are alive at a time.
template <class T> std::unique_ptr<T> on_heap(const T& value) {
    return std::make_unique<T>(value);
}

std::unique_ptr<Frac> quotient(const Product& numerator, const Product& denominator) {
    auto f = std::make_unique<Frac>();
    f->numerator = numerator;
    f->denominator = denominator;
    return f;
}

// Each check returns whether it fails; the stage reports the code of the first that does.
struct Check {
    int code;
    bool (*fails)();
};

const Product& P() {
    static const Product p(2);
    return p;
}

const Product& Q() {
    static const Product q(3.5);
    return q;
}

const Check factorial_checks[] = {
    {1,
     [] {
         return differs((Fac(1) * Fac(3)).eval(),
                        static_cast<double>(Fac(1).eval() * Fac(3).eval()));
     }},
    {2, [] { return differs((Fac(1) * 2.0).eval(), static_cast<double>(2 * Fac(1).eval())); }},
    {3, [] { return differs((Fac(3) * 3.0).eval(), static_cast<double>(3 * Fac(3).eval())); }},
    {4, [] { return differs((P() * Q()).eval(), Q().eval() * P().eval()); }},
    {5,
     [] {
         auto W = on_heap(P() * Q());
         const double v = W->eval();
         *W *= P();
         return differs(W->eval(), v * P().eval());
     }},
    {6, [] { return differs((P() * 2).eval(), 2 * P().eval()); }},
    {7, [] { return differs((Q() * 3).eval(), Q().eval() * 3.0); }},
    {8,
     [] {
         auto W = on_heap(Q() * 3);
         const double v = W->eval();
         *W *= 4;
         return differs(W->eval(), v * 4.0);
     }},
    {9, [] { return differs((P() * 1.5).eval(), P().eval() * 1.5); }},
    {10, [] { return differs((P() * 1.5).eval(), P().eval() * 1.5); }},
    {11,
     [] {
         auto W = on_heap(P() * 1.5);
         const double v = W->eval();
         *W *= 4.1;
         return differs(W->eval(), v * 4.1);
     }},
    {12, [] { return differs(ipow(2, 3).eval(), 8.0); }},
    {16, [] { return differs(quotient(P(), Q())->eval(), P().eval() / Q().eval()); }},
    {17,
     [] {
         const double f17 = quotient(Fac(500) * Fac(30), Fac(499) * Fac(28))->eval();
         if (differs(f17, 435000.0)) {
             std::printf("Frac : %E\n", std::fabs(f17 - 435000.0));
             return true;
         }
         return false;
     }},
    {18, [] { return differs(quotient(Product(2.25), P())->eval(), 2.25 / P().eval()); }},
    {19, [] { return differs(quotient(Q(), Product(4.1))->eval(), Q().eval() / 4.1); }},
    {20, [] { return differs(quotient(ipow(10, 100), ipow(10, 98))->eval(), 100.0); }},
    {21, [] { return differs(quotient(P(), Product(3.0))->eval(), P().eval() / 3.0); }},
    {22, [] { return differs(quotient(Product(4.0), P())->eval(), 4.0 / P().eval()); }},
    {23,
     [] {
         auto F = quotient(Fac(3) * 5.0, Fac(3) * 3.5);
         F->numerator.append(3.5);
         return differs(F->eval(), 5.0);
     }},
    {24,
     [] {
         auto F = quotient(Fac(3) * 5.0, Fac(3) * 3.5);
         F->numerator.append(7);
         return differs(F->eval(), 10.0);
     }},
    {25, [] { return differs((quotient(Product(Fac(4)), ipow(2, 3))->eval() + 4) - 7, 0.0); }},
    {26,
     [] {
         auto F = std::make_unique<Frac>();
         F->numerator = Product(3) * 1;
         F->denominator = Product(1) * 5;
         return differs(F->eval(), 0.6);
     }},
};

int factorial_stage() {
    for (const Check& check : factorial_checks) {
        if (check.fails()) {
            return check.code;
        }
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
