#include "engine/run_products.hpp"

#include <memory>

#include "engine/odd_parts.hpp"

namespace sorvellian {

static_assert(odd_parts::limit + 1 < 1024, "a run's values, and one past them, in 10 bits");

static_assert(RunProducts::count == 1 << 13, "half the table indexed by 12 bits");

// Only the entries in use are written (no run ends at 0: nothing is found until kept); the
// other half stays untouched memory until the table grows into it.
RunProducts::RunProducts() : in_use_(count / 2), shift_(64 - 12) {
    for (int i = 0; i < in_use_; ++i) {
        entries_[i].key = 0;
    }
}

RunProducts& RunProducts::for_this_thread() {
    static thread_local const std::unique_ptr<RunProducts> products(new RunProducts);
    return *products;
}

double RunProducts::make(Entry& e, std::uint64_t key, const TermPieces& t) {
    e.key = key;
    e.product = times_numerator_runs(t, 1.0);
    const double product = e.product;
    if (++made_ == in_use_ && in_use_ < count) {
        grow();
    }
    return product;
}

// From the last entry down: the places 2i and 2i + 1 of entry i lie above it (or at it, for
// i = 0), and only it moves there.
void RunProducts::grow() {
    const int half = in_use_;
    for (int i = half; i < 2 * half; ++i) {
        entries_[i].key = 0;
    }
    in_use_ = 2 * half;
    --shift_;
    for (int i = half - 1; i >= 0; --i) {
        const Entry kept = entries_[i];
        entries_[i].key = 0;
        if (kept.key != 0) {
            entry(kept.key) = kept;
        }
    }
}

} // namespace sorvellian
