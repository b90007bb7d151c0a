// Times the construction of mixture models with the model's evaluation ("fast") or with the
// literal term-by-term evaluation ("reference"), in this process:
//   model_timing fast|reference first N                 one construction of the reference
//                                                       mixture
//   model_timing fast|reference composition N count [stride]
//                                                       a sweep over x1 and T, masses and
//                                                       diameters fixed
//   model_timing fast|reference masses N count [stride] a sweep over m2/m1, log-spaced from
//                                                       0.01 to 100, with x1 and T varying
// A sweep of `count` models builds those of index 0, stride, 2 stride, ... (so that the slow
// literal evaluation can be timed on a subset of the same sweep). Prints the seconds per model
// built, the peak resident memory in kB and the page faults taken while the models were built
// (each fresh page of memory costs one when first used); run it as a fresh process for
// first-construction figures (bench/performance.py does).
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "model/mixture_model.hpp"
#include "tests/reference/reference_model.hpp"

namespace {

enum class Sweep { first, composition, masses };

struct Inputs {
    std::vector<double> masses;
    std::vector<double> mole_fractions;
    double T;
};

// Model k of `count`: x1 from 0.001 to 0.999 and T from 200 K to 2000 K across a sweep, and in
// a mass sweep m2 = 5.5 * 10^(-2 + 4 s), s = k / (count - 1).
Inputs inputs(Sweep sweep, int k, int count) {
    if (sweep == Sweep::first) {
        return {{5.5, 10.1}, {0.3, 0.7}, 300.0};
    }
    const double s = count > 1 ? static_cast<double>(k) / (count - 1) : 0.0;
    const double x1 = 0.001 + 0.998 * s;
    const double m2 = sweep == Sweep::masses ? 5.5 * std::pow(10.0, -2.0 + 4.0 * s) : 10.1;
    return {{5.5, m2}, {x1, 1.0 - x1}, 200.0 + 1800.0 * s};
}

// The page faults of this process so far.
long page_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

struct Timing {
    double seconds_per_model;
    long page_faults;
};

template <class Model> Timing time_models(Sweep sweep, int N, int count, int stride) {
    const std::vector<std::vector<double>> diameters{{1.5, 2.0}, {2.0, 2.5}};
    double checksum = 0.0;
    int built = 0;
    const long faults_before = page_faults();
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < count; k += stride, ++built) {
        const Inputs in = inputs(sweep, k, count);
        const Model model(in.masses, diameters, in.mole_fractions, in.T, 1e5, N);
        checksum += model.A_matrix[0][0];
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const long faults = page_faults() - faults_before;
    std::fprintf(stderr, "checksum %.17g\n", checksum);
    return {elapsed.count() / built, faults};
}

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s fast|reference first N | composition N count [stride] | "
                 "masses N count [stride]\n",
                 program);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        return usage(argv[0]);
    }
    const std::string evaluation = argv[1], mode = argv[2];
    const Sweep sweep = mode == "first"         ? Sweep::first
                        : mode == "composition" ? Sweep::composition
                                                : Sweep::masses;
    if ((evaluation != "fast" && evaluation != "reference") ||
        (sweep == Sweep::masses && mode != "masses") || (sweep != Sweep::first && argc < 5)) {
        return usage(argv[0]);
    }
    const int N = std::atoi(argv[3]);
    const int count = sweep == Sweep::first ? 1 : std::atoi(argv[4]);
    const int stride = argc > 5 ? std::atoi(argv[5]) : 1;
    const Timing timing =
        evaluation == "fast"
            ? time_models<sorvellian::Sorvellian>(sweep, N, count, stride)
            : time_models<sorvellian::reference::ReferenceModel>(sweep, N, count, stride);
    rusage resources{};
    getrusage(RUSAGE_SELF, &resources);
    std::printf("%.9f %ld %ld\n", timing.seconds_per_model, resources.ru_maxrss,
                timing.page_faults);
    return 0;
}
