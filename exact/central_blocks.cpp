#include "exact/central_blocks.hpp"

#include <stdexcept>
#include <string>

namespace exact {
namespace {

// The offset at position k of the order 0, +1, -1, +2, -2, ...
int offset_at(int k) { return k % 2 == 1 ? (k + 1) / 2 : -(k / 2); }

}  // namespace

std::vector<BlockInverse> central_block_inverses(const SonineSystem& system, mpfr_prec_t precision,
                                                const Check& check) {
    const int N = system.order();
    const int size = 2 * N + 1;
    std::vector<Real> L(static_cast<std::size_t>(size) * size, Real(precision));
    auto l = [&](int i, int j) -> Real& { return L[static_cast<std::size_t>(i) * size + j]; };
    std::vector<Real> D(size, Real(precision)), LD(size, Real(precision));
    Real sum(precision);

    for (int j = 0; j < size; ++j) {
        check();
        for (int k = 0; k < j; ++k) mpfr_mul(LD[k].get(), l(j, k).get(), D[k].get(), MPFR_RNDN);
        mpfr_set_zero(sum.get(), 1);
        for (int k = 0; k < j; ++k) mpfr_fma(sum.get(), l(j, k).get(), LD[k].get(), sum.get(), MPFR_RNDN);
        mpfr_sub(D[j].get(), system.at(offset_at(j), offset_at(j)).get(), sum.get(), MPFR_RNDN);
        if (mpfr_zero_p(D[j].get()))
            throw std::invalid_argument("the Sonine system of order " +
                                        std::to_string((j + 1) / 2) + " is singular");
        for (int i = j + 1; i < size; ++i) {
            mpfr_set_zero(sum.get(), 1);
            for (int k = 0; k < j; ++k)
                mpfr_fma(sum.get(), l(i, k).get(), LD[k].get(), sum.get(), MPFR_RNDN);
            mpfr_sub(l(i, j).get(), system.at(offset_at(i), offset_at(j)).get(), sum.get(), MPFR_RNDN);
            mpfr_div(l(i, j).get(), l(i, j).get(), D[j].get(), MPFR_RNDN);
        }
    }

    // y_a = L^-1 e_a for the offsets 0, +1, -1 (positions 0, 1, 2).
    const int units = size < 3 ? size : 3;
    std::vector<std::vector<Real>> y(units, std::vector<Real>(size, Real(precision)));
    for (int a = 0; a < units; ++a) {
        mpfr_set_d(y[a][a].get(), 1.0, MPFR_RNDN);
        for (int k = a + 1; k < size; ++k) {
            mpfr_set_zero(sum.get(), 1);
            for (int j = a; j < k; ++j) mpfr_fma(sum.get(), l(k, j).get(), y[a][j].get(), sum.get(), MPFR_RNDN);
            mpfr_neg(y[a][k].get(), sum.get(), MPFR_RNDN);
        }
    }

    std::vector<BlockInverse> blocks;
    BlockInverse running(precision);
    Real term(precision);
    for (int k = 0; k < size; ++k) {
        for (int a = 0; a < units; ++a)
            for (int b = 0; b < units; ++b) {
                mpfr_mul(term.get(), y[a][k].get(), y[b][k].get(), MPFR_RNDN);
                mpfr_div(term.get(), term.get(), D[k].get(), MPFR_RNDN);
                mpfr_add(running.at(a, b).get(), running.at(a, b).get(), term.get(), MPFR_RNDN);
            }
        if (k % 2 == 0) blocks.push_back(running);
    }
    return blocks;
}

}  // namespace exact
