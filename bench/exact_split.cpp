// Where the time of one exact transport evaluation goes, for N = 30, 70, 100: the pure
// (mass-independent) sums, the unlike sums of both orientations, the whole system with the
// pure sums taken from the store (what a new mass ratio costs), and the solve, each at the
// working precisions of an evaluation and of its check (exact/precision.hpp). Each figure is
// the median of five repetitions, in this process on one thread:
//   exact_split
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "exact/central_blocks.hpp"
#include "exact/collision_sums.hpp"
#include "exact/precision.hpp"
#include "exact/sonine_system.hpp"

namespace {

const exact::Mixture mixture{6.646e-27, 6.634e-26, 2.18e-10, 3.64e-10, 2.91e-10,
                             0.3,       0.7,       300.0,    101325.0};
const exact::Check no_check = [] {};

template <class Work>
double median_seconds(const Work& work) {
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        times.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::nth_element(times.begin(), times.begin() + 2, times.end());
    return times[2];
}

void split(int N, exact::Precisions precisions) {
    const exact::PhysicalFactors f(mixture, exact::Constants::exact_pi, precisions.sums);
    const double pure = median_seconds([&] {
        const exact::SymmetricTable weight = exact::factorial_weights(N, precisions.sums);
        exact::cross_sums(N, weight, no_check);
        exact::like_sums(N, weight, no_check);
    });
    const exact::SymmetricTable weight = exact::factorial_weights(N, precisions.sums);
    // m1 < m2: U12 has the lighter component first, U21 the heavier.
    exact::Real heavy(precisions.heavy_first), light(precisions.heavy_first);
    mpfr_set(heavy.get(), f.M2.get(), MPFR_RNDN);
    mpfr_set(light.get(), f.M1.get(), MPFR_RNDN);
    const double unlike = median_seconds([&] {
        exact::unlike_sums(N, f.M1, f.M2, weight, no_check);
        exact::unlike_sums(N, heavy, light, weight, no_check);
    });
    // The store holds the pure sums after the first construction.
    const exact::SonineSystem system(mixture, N, exact::Constants::exact_pi, precisions,
                                     no_check);
    const double assembly = median_seconds([&] {
        exact::SonineSystem(mixture, N, exact::Constants::exact_pi, precisions, no_check);
    });
    const double solve = median_seconds(
        [&] { exact::central_block_inverses(system, precisions.solve, no_check); });
    std::printf("| %d | %ld / %ld / %ld | %.4f s | %.4f s | %.4f s | %.4f s |\n", N,
                static_cast<long>(precisions.sums), static_cast<long>(precisions.heavy_first),
                static_cast<long>(precisions.solve), pure, unlike, assembly, solve);
}

}  // namespace

int main() {
    std::printf("| N | precision, sums / heavy first / solve [bits] | pure sums | unlike sums | "
                "system, pure sums kept | solve |\n|---|---|---|---|---|---|\n");
    for (int N : {30, 70, 100}) {
        const exact::Precisions working = exact::starting_precisions(N);
        split(N, working);
        split(N, exact::checking_precisions(working));
    }
}
