#include "engine/run_products.hpp"

#include <memory>

#include "engine/odd_parts.hpp"

namespace sorvellian {

namespace {

using Run = TermPieces::Run;

bool same_runs(const Run* a, const Run* b, int count) {
    for (int k = 0; k < count; ++k) {
        if (a[k].first != b[k].first || a[k].last != b[k].last) {
            return false;
        }
    }
    return true;
}

// Where runs are kept in a table of `size` entries.
unsigned slot_of(const Run* run, int count, int hole, unsigned size) {
    unsigned h = static_cast<unsigned>(hole);
    for (int k = 0; k < count; ++k) {
        h = h * 0x9e3779b1u + static_cast<unsigned>(run[k].first);
        h = h * 0x9e3779b1u + static_cast<unsigned>(run[k].last);
    }
    return (h ^ h >> 15) % size;
}

// x times the runs first ... end - 1 of `t`'s denominator, the hole left out.
double times_denominator_runs(const TermPieces& t, int first, int end, double x) {
    for (int j = first; j < end; ++j) {
        const Run& run = t.denominator[j];
        if (j == t.hole_run) {
            x = odd_parts::times_run(x, run.first, t.hole - 1);
            x = odd_parts::times_run(x, t.hole + 1, run.last);
        } else {
            x = odd_parts::times_run(x, run.first, run.last);
        }
    }
    return x;
}

} // namespace

RunProducts::RunProducts() : numerators_{}, prefixes_{} {
    // No run ends before 1: nothing is found until kept.
    for (NumeratorEntry& e : numerators_) {
        e.run[0].last = 0;
    }
    for (PrefixEntry& e : prefixes_) {
        e.run[0].last = 0;
    }
}

RunProducts& RunProducts::for_this_thread() {
    static thread_local const std::unique_ptr<RunProducts> products(new RunProducts);
    return *products;
}

double RunProducts::numerator(const TermPieces& t) {
    NumeratorEntry& e = numerators_[slot_of(t.numerator, 3, 0, numerator_count)];
    if (!same_runs(e.run, t.numerator, 3)) {
        double x = 1.0;
        for (const Run& run : t.numerator) {
            x = odd_parts::times_run(x, run.first, run.last);
        }
        std::copy(t.numerator, t.numerator + 3, e.run);
        e.product = x;
    }
    return e.product;
}

double RunProducts::denominator_prefix(const TermPieces& t) {
    static_assert(odd_parts::limit < 4096, "a hole's value below 4096");
    const int hole = t.hole_run >= 0 && t.hole_run < 4 ? (t.hole_run + 1) * 4096 + t.hole : 0;
    PrefixEntry& e = prefixes_[slot_of(t.denominator, 4, hole, prefix_count)];
    if (e.hole != hole || !same_runs(e.run, t.denominator, 4)) {
        std::copy(t.denominator, t.denominator + 4, e.run);
        e.hole = hole;
        e.product = times_denominator_runs(t, 0, 4, 1.0);
    }
    return e.product;
}

double RunProducts::denominator_from_prefix(const TermPieces& t, double prefix) {
    return times_denominator_runs(t, 4, 8, prefix);
}

} // namespace sorvellian
