#include "engine/run_products.hpp"

#include <memory>

#include "engine/odd_parts.hpp"

namespace sorvellian {

static_assert(odd_parts::limit + 1 < 1024, "a run's values, and one past them, in 10 bits");

RunProducts::RunProducts() {
    for (Entry& e : entries_) { // no run ends at 0: nothing is found until kept
        e.key = 0;
    }
}

RunProducts& RunProducts::for_this_thread() {
    static thread_local const std::unique_ptr<RunProducts> products(new RunProducts);
    return *products;
}

double RunProducts::numerator(const TermPieces& t) {
    const TermPieces::Run* run = t.numerator;
    const std::uint64_t key = static_cast<std::uint64_t>(run[0].first) |
                              static_cast<std::uint64_t>(run[0].last) << 10 |
                              static_cast<std::uint64_t>(run[1].first) << 20 |
                              static_cast<std::uint64_t>(run[1].last) << 30 |
                              static_cast<std::uint64_t>(run[2].first) << 40 |
                              static_cast<std::uint64_t>(run[2].last) << 50;
    const std::uint64_t h = key * 0x9e3779b97f4a7c15u;
    static_assert(count == 1 << 13, "the top 13 bits of the hash");
    Entry& e = entries_[h >> 51];
    if (e.key != key) {
        e.key = key;
        e.product = times_numerator_runs(t, 1.0);
    }
    return e.product;
}

} // namespace sorvellian
