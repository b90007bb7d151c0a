#include "engine/run_products.hpp"

#include <memory>

#include "engine/odd_parts.hpp"

namespace sorvellian {

static_assert(odd_parts::limit + 1 < 1024, "a run's values, and one past them, in 10 bits");

static_assert(RunProducts::count == 1 << 13, "half the table's sets indexed by 11 bits");

// Only the sets in use are written (no run ends at 0: nothing is found until kept); the other
// half stays untouched memory until the table grows into it.
RunProducts::RunProducts() : in_use_(count / 4), shift_(64 - 11) {
    for (int i = 0; i < in_use_; ++i) {
        sets_[i].recent.key = 0;
        sets_[i].earlier.key = 0;
    }
}

RunProducts& RunProducts::for_this_thread() {
    static thread_local const std::unique_ptr<RunProducts> products(new RunProducts);
    return *products;
}

double RunProducts::make(Set& s, std::uint64_t key, const TermPieces& t) {
    const double product = times_numerator_runs(t, 1.0);
    s.keep(Entry{key, product});
    if (++made_ == 2 * in_use_ && in_use_ < count / 2) {
        grow();
    }
    return product;
}

// From the last set down: the sets 2i and 2i + 1 of set i lie above it (or at it, for i = 0),
// and only its entries move there, the earlier one first, so that where both move to one set
// the recent one stays the recent.
void RunProducts::grow() {
    const int half = in_use_;
    for (int i = half; i < 2 * half; ++i) {
        sets_[i].recent.key = 0;
        sets_[i].earlier.key = 0;
    }
    in_use_ = 2 * half;
    --shift_;
    for (int i = half - 1; i >= 0; --i) {
        const Set kept = sets_[i];
        sets_[i].recent.key = 0;
        sets_[i].earlier.key = 0;
        for (const Entry& e : {kept.earlier, kept.recent}) {
            if (e.key != 0) {
                set(e.key).keep(e);
            }
        }
    }
}

} // namespace sorvellian
