#include "model/integral_rows.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <tuple>

#include "arithmetic/product.hpp"
#include "model/bracket_sums.hpp"

namespace sorvellian {

namespace {

enum class Kind { A, A_prime, A_trippleprime };

std::uint64_t bits(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

using Key = std::tuple<Kind, std::uint64_t, std::uint64_t, Index, Index>;

class RowCache {
public:
    Row find(const Key& key) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = rows_.find(key);
        return it == rows_.end() ? nullptr : it->second;
    }
    void insert(const Key& key, const Row& row) {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (size_ + row->size() > capacity_) {
            rows_.clear();
            size_ = 0;
        }
        if (row->size() <= capacity_ && rows_.emplace(key, row).second) {
            size_ += row->size();
        }
    }
    std::size_t size() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return size_;
    }
    std::size_t capacity() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return capacity_;
    }
    void set_capacity(std::size_t values) {
        const std::lock_guard<std::mutex> lock(mutex_);
        rows_.clear();
        size_ = 0;
        capacity_ = values;
    }

private:
    std::mutex mutex_;
    std::map<Key, Row> rows_;
    std::size_t size_ = 0;
    std::size_t capacity_ = default_row_cache_capacity;
};

RowCache& cache() {
    static RowCache instance;
    return instance;
}

// Evaluates a row, l = first, first + step, ... <= min(p, q) + 1 and r = l ... p + q + 2 - l,
// a few orders at a time, so that arguments whose terms cannot be built fail on their first
// term rather than after the whole row has been laid out.
template <class Sum> Row row_by_orders(Index p, Index q, Index first, Index step, Sum sum) {
    constexpr std::size_t piece = 64;
    auto row = std::make_shared<std::vector<double>>();
    std::vector<Order> orders;
    auto evaluate = [&] {
        const std::vector<double> values = sum(p, q, orders);
        row->insert(row->end(), values.begin(), values.end());
        orders.clear();
    };
    for (Index l = first; l <= std::min(p, q) + 1; l += step) {
        for (Index r = l; r <= p + q + 2 - l; ++r) {
            orders.push_back({r, l});
            if (orders.size() == piece) {
                evaluate();
            }
        }
    }
    evaluate();
    return row;
}

template <class Compute> Row cached(const Key& key, Compute compute) {
    if (Row row = cache().find(key)) {
        return row;
    }
    Row row = compute();
    cache().insert(key, row);
    return row;
}

} // namespace

Row A_row(Index p, Index q) {
    return cached(Key{Kind::A, 0, 0, p, q}, [&] { return row_by_orders(p, q, 1, 1, sum_A); });
}

Row A_trippleprime_row(Index p, Index q) {
    return cached(Key{Kind::A_trippleprime, 0, 0, p, q},
                  [&] { return row_by_orders(p, q, 2, 2, sum_A_trippleprime); });
}

namespace {

// A' rows. The terms of index k serve the orders l = k and l = k + 1; for each r they are made
// for every k that the row's orders need, k = 0 ... min(min(p, q) + 1, r, p + q + 2 - r). The
// terms do not depend on the mass fractions, so rows for several pairs of them are accumulated
// together.
std::vector<std::shared_ptr<std::vector<double>>>
A_prime_rows(const std::vector<MassFractionPowers>& masses, Index p, Index q) {
    std::vector<std::shared_ptr<std::vector<double>>> rows;
    for (std::size_t m = 0; m < masses.size(); ++m) {
        rows.push_back(std::make_shared<std::vector<double>>());
    }
    const Index c = std::min(p, q) + 1;
    // terms[r - 1][k]: the terms of index k for this r (fewer lists where no term has that k)
    std::vector<std::vector<std::vector<PrimeTerm>>> terms;
    for (Index r = 1; r <= p + q + 1; ++r) {
        terms.push_back(prime_terms(p, q, r, 0, std::min(std::min(c, r), p + q + 2 - r)));
    }
    const std::vector<PrimeTerm> none;
    auto of = [&](Index r, Index k) -> const std::vector<PrimeTerm>& {
        const auto& lists = terms[static_cast<std::size_t>(r - 1)];
        return static_cast<std::size_t>(k) < lists.size() ? lists[static_cast<std::size_t>(k)]
                                                          : none;
    };
    for (Index l = 1; l <= c; ++l) {
        for (Index r = l; r <= p + q + 2 - l; ++r) {
            for (std::size_t m = 0; m < masses.size(); ++m) {
                rows[m]->push_back(sum_A_prime(p, q, r, l, of(r, l - 1), of(r, l), masses[m]));
            }
        }
    }
    return rows;
}

} // namespace

// On the diagonal p = q the model needs the row for both orders of the mass fractions (the
// orientations 12 and 21 of the same sum), so both are made at once.
Row A_prime_row(double M1, double M2, Index p, Index q) {
    const Key key{Kind::A_prime, bits(M1), bits(M2), p, q};
    if (Row row = cache().find(key)) {
        return row;
    }
    // Terms exist only while their factor lists fit, which bounds every exponent they need.
    const Index tabled = std::min<Index>(p + q + 1, Product::capacity);
    std::vector<MassFractionPowers> masses{MassFractionPowers(M1, M2, tabled)};
    const bool exchanged_too = p == q && bits(M1) != bits(M2);
    if (exchanged_too) {
        masses.emplace_back(M2, M1, tabled);
    }
    const auto rows = A_prime_rows(masses, p, q);
    if (exchanged_too) {
        cache().insert(Key{Kind::A_prime, bits(M2), bits(M1), p, q}, rows[1]);
    }
    cache().insert(key, rows[0]);
    return rows[0];
}

std::size_t row_cache_size() {
    return cache().size();
}

std::size_t row_cache_capacity() {
    return cache().capacity();
}

void set_row_cache_capacity(std::size_t values) {
    cache().set_capacity(values);
}

} // namespace sorvellian
