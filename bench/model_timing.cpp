// Times the construction of mixture models with the model's evaluation ("fast") or with the
// literal term-by-term evaluation ("reference"), in this process:
//   model_timing fast|reference first N          one construction of the reference mixture
//   model_timing fast|reference sweep N count    `count` models of a composition/temperature
//                                                sweep, masses and diameters fixed
// Prints the seconds per model and the peak resident memory in kB; run it as a fresh process
// for first-construction figures (bench/performance.py does).
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "model/mixture_model.hpp"
#include "tests/reference/reference_model.hpp"

namespace {

template <class Model> double seconds_per_model(bool sweep, int N, int count) {
    const std::vector<double> masses{5.5, 10.1};
    const std::vector<std::vector<double>> diameters{{1.5, 2.0}, {2.0, 2.5}};
    double checksum = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < count; ++k) {
        // x1 from 0.001 to 0.999 and T from 200 K to 2000 K across the sweep.
        const double s = count > 1 ? static_cast<double>(k) / (count - 1) : 0.0;
        const double x1 = sweep ? 0.001 + 0.998 * s : 0.3;
        const double T = sweep ? 200.0 + 1800.0 * s : 300.0;
        const Model model(masses, diameters, {x1, 1.0 - x1}, T, 1e5, N);
        checksum += model.A_matrix[0][0];
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    std::fprintf(stderr, "checksum %.17g\n", checksum);
    return elapsed.count() / count;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4 || (std::strcmp(argv[2], "sweep") == 0 && argc < 5)) {
        std::fprintf(stderr, "usage: %s fast|reference first N | sweep N count\n", argv[0]);
        return 2;
    }
    const bool fast = std::strcmp(argv[1], "fast") == 0;
    const bool sweep = std::strcmp(argv[2], "sweep") == 0;
    const int N = std::atoi(argv[3]);
    const int count = sweep ? std::atoi(argv[4]) : 1;
    const double seconds =
        fast ? seconds_per_model<sorvellian::Sorvellian>(sweep, N, count)
             : seconds_per_model<sorvellian::reference::ReferenceModel>(sweep, N, count);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%.9f %ld\n", seconds, usage.ru_maxrss);
    return 0;
}
