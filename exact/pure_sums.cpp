/*
 * Keeps finished tables in a short list ordered by last use, behind one mutex. pure_sums() looks a
 * pair up with found(), evaluates the tables on a miss and offers them to keep(). The tables are
 * shared through pointers to const, so one dropped from the list lives on while a caller holds it.
 */
#include "exact/pure_sums.hpp"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "exact/collision_sums.hpp"

namespace exact {
namespace {

struct Stored {
    int N;
    mpfr_prec_t precision;
    std::shared_ptr<const PureSums> sums;
};

std::mutex store_mutex;
std::vector<Stored> store;  // the most recently used last

std::shared_ptr<const PureSums> found(int N, mpfr_prec_t precision) {
    const std::lock_guard<std::mutex> lock(store_mutex);
    const auto hit = std::find_if(store.begin(), store.end(), [&](const Stored& s) {
        return s.N == N && s.precision == precision;
    });
    if (hit == store.end()) return nullptr;
    // Moves the hit to the end and keeps the order of the others: A B C D with a hit on B becomes
    // A C D B.
    std::rotate(hit, hit + 1, store.end());
    return store.back().sums;
}

void keep(int N, mpfr_prec_t precision, std::shared_ptr<const PureSums> sums) {
    const std::lock_guard<std::mutex> lock(store_mutex);
    const bool present = std::any_of(store.begin(), store.end(), [&](const Stored& s) {
        return s.N == N && s.precision == precision;
    });
    // Two threads can miss the same pair and both evaluate it; the second finds it present here,
    // and its caller simply uses its own tables.
    if (present) return;
    // The front entry is the one unused for longest.
    if (store.size() == kept_pure_sums) store.erase(store.begin());
    store.push_back({N, precision, std::move(sums)});
}

}  // namespace

std::shared_ptr<const PureSums> pure_sums(int N, mpfr_prec_t precision, const Check& check) {
    if (std::shared_ptr<const PureSums> sums = found(N, precision)) return sums;
    // Evaluated outside the lock: other threads go on meanwhile, and an interruption through
    // `check` leaves the store as it was.
    SymmetricTable weight = factorial_weights(N, precision);
    SymmetricTable cross = cross_sums(N, weight, check);
    SymmetricTable like = like_sums(N, weight, check);
    // `weight` may be moved only now, after both sums have read it.
    auto sums = std::make_shared<const PureSums>(
        PureSums{std::move(weight), std::move(cross), std::move(like)});
    keep(N, precision, sums);
    return sums;
}

std::size_t stored_pure_sums() {
    const std::lock_guard<std::mutex> lock(store_mutex);
    return store.size();
}

}  // namespace exact
