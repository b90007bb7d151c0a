#include "engine/run_products.hpp"

#include <algorithm>
#include <memory>

namespace sorvellian {

namespace {

using Run = TermPieces::Run;

bool same_runs(const Run* a, const Run* b) {
    for (int k = 0; k < 3; ++k) {
        if (a[k].first != b[k].first || a[k].last != b[k].last) {
            return false;
        }
    }
    return true;
}

// Where the runs are kept.
unsigned slot_of(const Run* run) {
    unsigned h = 0;
    for (int k = 0; k < 3; ++k) {
        h = h * 0x9e3779b1u + static_cast<unsigned>(run[k].first);
        h = h * 0x9e3779b1u + static_cast<unsigned>(run[k].last);
    }
    return (h ^ h >> 15) % RunProducts::count;
}

} // namespace

RunProducts::RunProducts() {
    for (Entry& e : entries_) { // no run ends before 1: nothing is found until kept
        e.run[0] = {0, 0};
    }
}

RunProducts& RunProducts::for_this_thread() {
    static thread_local const std::unique_ptr<RunProducts> products(new RunProducts);
    return *products;
}

double RunProducts::numerator(const TermPieces& t) {
    Entry& e = entries_[slot_of(t.numerator)];
    if (!same_runs(e.run, t.numerator)) {
        std::copy(t.numerator, t.numerator + 3, e.run);
        e.product = times_numerator_runs(t, 1.0);
    }
    return e.product;
}

} // namespace sorvellian
