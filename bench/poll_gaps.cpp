// How often a computation of the model polls for an interruption: the longest stretch of work
// between two polls bounds how long a Ctrl-C waits before the computation ends.
//   poll_gaps construction N   the construction of the reference mixture at order N
//   poll_gaps entry N          the collision sums of the corner entry (-N, -N), the costliest
//                              entry of an order-N system (the first, which makes the A_prime
//                              rows of (N, N) for both orientations), on their own, in a model
//                              of order 0
// Prints the seconds taken, the number of polls and the longest stretch between two polls (or
// between the start or the end and the nearest poll), in milliseconds.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/interruption.hpp"
#include "model/mixture_model.hpp"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point last_poll;
double longest_gap = 0.0; // s
long polls = 0;

void record_gap() {
    const Clock::time_point now = Clock::now();
    longest_gap = std::max(longest_gap, std::chrono::duration<double>(now - last_poll).count());
    last_poll = now;
}

void record_poll() {
    record_gap();
    ++polls;
}

sorvellian::Sorvellian reference_mixture(int N) {
    return sorvellian::Sorvellian({5.5, 10.1}, {{1.5, 2.0}, {2.0, 2.5}}, {0.3, 0.7}, 300.0, 1e5,
                                  N);
}

} // namespace

int main(int argc, char** argv) {
    const bool construction = argc == 3 && std::strcmp(argv[1], "construction") == 0;
    if (argc != 3 || (!construction && std::strcmp(argv[1], "entry") != 0)) {
        std::fprintf(stderr, "usage: %s construction|entry N\n", argv[0]);
        return 2;
    }
    const int N = std::atoi(argv[2]);
    sorvellian::Sorvellian small = reference_mixture(0);
    double checksum = 0.0;
    const Clock::time_point start = Clock::now();
    last_poll = start;
    {
        const sorvellian::InterruptionScope scope(record_poll);
        if (construction) {
            checksum = reference_mixture(N).A_matrix[0][0];
        } else {
            checksum = small.H_simple(N, N, 2) + small.H_i(N, N, 21);
        }
    }
    record_gap();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::fprintf(stderr, "checksum %.17g\n", checksum);
    std::printf("%.3f s, %ld polls, longest stretch between polls %.2f ms\n", seconds, polls,
                1e3 * longest_gap);
    return 0;
}
