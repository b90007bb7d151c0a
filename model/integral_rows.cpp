#include "model/integral_rows.hpp"

#include <algorithm>
#include <utility>

#include "arithmetic/product.hpp"
#include "model/bracket_sums.hpp"
#include "model/integral_store.hpp"

namespace sorvellian {

namespace {

// Keeps `row` under `key`, charged the bytes it occupies.
void keep(const StoreKey& key, const Row& row) {
    store(key, row, shared_bytes(*row, heap_bytes(*row)));
}

// A row of values, filled and then trimmed to its size, so that it holds no spare capacity.
std::shared_ptr<std::vector<double>> trimmed(std::shared_ptr<std::vector<double>> row) {
    row->shrink_to_fit();
    return row;
}

// The orders of a row (for_each_order) to f(orders) a few at a time, so that arguments whose
// terms cannot be built fail on their first term rather than after the whole row has been
// laid out.
template <class F> void for_orders_of_row(Index p, Index q, Index first, Index step, F f) {
    constexpr std::size_t piece = 64;
    std::vector<Order> orders;
    orders.reserve(piece);
    for_each_order(p, q, first, step, [&](Index l, Index r) {
        orders.push_back({r, l});
        if (orders.size() == piece) {
            f(orders);
            orders.clear();
        }
    });
    f(orders);
}

// The row kept under `key`, or else made: make(with_companion) gives it and, if asked, the row
// kept under `companion` (the integral of the transposed pair), which is made along with it
// when it is not kept already and is not the same row; both are kept.
template <class Make>
Row with_companion_row(const StoreKey& key, const StoreKey& companion, Make make) {
    if (Row row = find_stored<std::vector<double>>(key)) {
        return row;
    }
    const bool with_companion = !(companion == key) && !find_stored(companion);
    const std::pair<Row, Row> rows = make(with_companion);
    if (with_companion) {
        keep(companion, rows.second);
    }
    keep(key, rows.first);
    return rows.first;
}

// The row of A or A''' for (p, q). The integral at (q, p) has the same orders and mostly the
// same terms, so its row is made along with it.
template <class Sum>
Row row_of_pair(Stored kind, Index p, Index q, Index first, Index step, Sum sum) {
    const StoreKey key{kind, 0, 0, p, q}, companion{kind, 0, 0, q, p};
    return with_companion_row(key, companion, [&](bool both) {
        auto row = std::make_shared<std::vector<double>>();
        auto transposed_row = std::make_shared<std::vector<double>>();
        std::vector<double> transposed;
        for_orders_of_row(p, q, first, step, [&](const std::vector<Order>& orders) {
            const std::vector<double> values = sum(p, q, orders, both ? &transposed : nullptr);
            row->insert(row->end(), values.begin(), values.end());
            transposed_row->insert(transposed_row->end(), transposed.begin(), transposed.end());
        });
        return std::pair<Row, Row>(trimmed(row), trimmed(transposed_row));
    });
}

} // namespace

Row A_row(Index p, Index q) {
    return row_of_pair(Stored::A_row, p, q, 1, 1, sum_A);
}

Row A_trippleprime_row(Index p, Index q) {
    return row_of_pair(Stored::A_trippleprime_row, p, q, 2, 2, sum_A_trippleprime);
}

namespace {

// terms[r - 1][k]: the A' terms of index k for r = 1 ... p + q + 1, for every k that a row's
// orders need, k = 0 ... min(min(p, q) + 1, r, p + q + 2 - r) (fewer lists where no term has
// that k). The terms of index k serve the orders l = k and l = k + 1; they do not depend on the
// mass fractions.
using PrimeTermsByR = std::vector<std::vector<std::vector<PrimeTerm>>>;

// Those of (p, q), and with `transposed` those of (q, p) too.
PrimeTermsByR prime_terms_by_r(Index p, Index q, PrimeTermsByR* transposed) {
    const Index c = std::min(p, q) + 1;
    PrimeTermsByR terms;
    std::vector<std::vector<PrimeTerm>> of_qp;
    for (Index r = 1; r <= p + q + 1; ++r) {
        const Index k_last = std::min(std::min(c, r), p + q + 2 - r);
        terms.push_back(prime_terms(p, q, r, 0, k_last, transposed ? &of_qp : nullptr));
        if (transposed) {
            transposed->push_back(std::move(of_qp));
        }
    }
    return terms;
}

Row A_prime_row_of(const PrimeTermsByR& terms, Index p, Index q, const MassFractionPowers& masses) {
    // weighted[r - 1][k], and no terms where a list is left out
    std::vector<std::vector<WeightedPrimeTerms>> weighted(terms.size());
    const std::vector<PrimeTerm> none;
    for (std::size_t r = 0; r < terms.size(); ++r) {
        const auto& lists = terms[r];
        weighted[r].reserve(lists.size());
        for (std::size_t k = 0; k < lists.size(); ++k) {
            weighted[r].push_back(weigh_prime_terms(p, q, static_cast<Index>(k), lists[k], masses));
        }
    }
    const WeightedPrimeTerms no_terms{0, &none, {}};
    auto of = [&](Index r, Index k) -> const WeightedPrimeTerms& {
        const auto& lists = weighted[static_cast<std::size_t>(r - 1)];
        return static_cast<std::size_t>(k) < lists.size() ? lists[static_cast<std::size_t>(k)]
                                                          : no_terms;
    };
    auto row = std::make_shared<std::vector<double>>();
    for_each_order(p, q, 1, 1, [&](Index l, Index r) {
        row->push_back(sum_A_prime(p, q, r, l, of(r, l - 1), of(r, l), masses));
    });
    return trimmed(row);
}

} // namespace

// The model needs the A' row of (p, q) with the mass fractions (M1, M2) along with that of
// (q, p) with (M2, M1) (the orientations 12 and 21 of the collision sum), so both are made at
// once: on the diagonal from the same terms, off it from the mostly shared terms of (q, p).
Row A_prime_row(double M1, double M2, Index p, Index q) {
    const StoreKey key{Stored::A_prime_row, bits_of(M1), bits_of(M2), p, q};
    const StoreKey companion{Stored::A_prime_row, bits_of(M2), bits_of(M1), q, p};
    return with_companion_row(key, companion, [&](bool both) {
        // Terms exist only while their factor lists fit, which bounds every exponent they need.
        const Index tabled = std::min<Index>(p + q + 1, Product::capacity);
        PrimeTermsByR transposed;
        const PrimeTermsByR terms = prime_terms_by_r(p, q, both && p != q ? &transposed : nullptr);
        const Row row = A_prime_row_of(terms, p, q, MassFractionPowers(M1, M2, tabled));
        if (!both) {
            return std::pair<Row, Row>(row, nullptr);
        }
        return std::pair<Row, Row>(row, A_prime_row_of(p == q ? terms : transposed, q, p,
                                                       MassFractionPowers(M2, M1, tabled)));
    });
}

} // namespace sorvellian
