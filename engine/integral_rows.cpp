#include "engine/integral_rows.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "arithmetic/product.hpp"
#include "engine/integral_store.hpp"
#include "engine/mass_fraction_powers.hpp"
#include "engine/prime_sums.hpp"
#include "engine/prime_terms.hpp"
#include "engine/sums_over_w.hpp"
#include "model/interruption.hpp"

namespace sorvellian {

namespace {

// The key of what the store keeps of the pair (p, q) independently of the masses.
StoreKey pair_key(Stored kind, Index p, Index q) {
    return StoreKey{kind, 0, 0, p, q};
}

// The key of the A' terms of (p, q) and (q, p), kept as one entry.
StoreKey prime_terms_key(Index p, Index q) {
    return pair_key(Stored::A_prime_terms, std::max(p, q), std::min(p, q));
}

// The key of the A' row of (p, q) for the mass fractions (M1, M2).
StoreKey prime_row_key(double M1, double M2, Index p, Index q) {
    return StoreKey{Stored::A_prime_row, bits_of(M1), bits_of(M2), p, q};
}

// Keeps `row` under `key`, charged the bytes it occupies.
void keep(const StoreKey& key, const Row& row) {
    store(key, row, shared_bytes(*row, heap_bytes(*row)));
}

// Appends `piece`, the values of the next orders of a row: the first piece gives the row its
// block, which a row of one piece (most rows) keeps as it is.
void append_piece(std::vector<double>& row, std::vector<double>& piece) {
    if (row.empty()) {
        row.swap(piece);
    } else {
        row.insert(row.end(), piece.begin(), piece.end());
    }
}

// A row of values, grown while it was filled and then trimmed to its size, so that it holds no
// spare capacity.
std::shared_ptr<std::vector<double>> trimmed(std::shared_ptr<std::vector<double>> row) {
    if (row) {
        row->shrink_to_fit();
    }
    return row;
}

// The orders of a row (for_each_order) to f(orders) a few at a time, so that arguments whose
// terms cannot be built fail on their first term rather than after the whole row has been
// laid out, and so that an interruption is polled between the pieces.
template <class F> void for_orders_of_row(Index p, Index q, Index first, Index step, F f) {
    constexpr std::size_t piece = 64;
    std::vector<Order> orders;
    orders.reserve(piece);
    for_each_order(p, q, first, step, [&](Index l, Index r) {
        orders.push_back({r, l});
        if (orders.size() == piece) {
            poll_interruption();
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
    const StoreKey key = pair_key(kind, p, q), companion = pair_key(kind, q, p);
    return with_companion_row(key, companion, [&](bool both) {
        auto row = std::make_shared<std::vector<double>>();
        auto transposed_row = both ? std::make_shared<std::vector<double>>() : nullptr;
        std::vector<double> transposed;
        for_orders_of_row(p, q, first, step, [&](const std::vector<Order>& orders) {
            std::vector<double> values = sum(p, q, orders, both ? &transposed : nullptr);
            append_piece(*row, values);
            if (both) {
                append_piece(*transposed_row, transposed);
            }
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

// The heap bytes of a pair's terms: the block of terms and the starts of its lists.
std::size_t heap_bytes_of_terms(const PrimeTermsOfPair& terms) {
    return heap_bytes(terms.terms()) + heap_bytes(terms.list_starts()) +
           heap_bytes(terms.group_starts());
}

// The A' terms of a pair (a, b), a >= b, and of (b, a): made together, since most of them are
// the same, and kept as one entry; on the diagonal the terms of (a, a) serve both.
struct PrimeTermsOfBoth {
    PrimeTermsOfPair of_ab;
    PrimeTermsOfPair of_ba;
    const PrimeTermsOfPair& of(Index p, Index q) const { return p >= q ? of_ab : of_ba; }
};

std::size_t heap_bytes_of_terms(const PrimeTermsOfBoth& both) {
    return heap_bytes_of_terms(both.of_ab) + heap_bytes_of_terms(both.of_ba);
}

// The A' terms of (p, q) and (q, p), kept or else made. They are kept when they are asked for
// the second time, by a model of other mass fractions (the rows of the first are kept): a
// single model, the most common use, then writes no memory it would never read again (0.85 MB
// at N = 10, 24 MB at N = 20), and a sweep over masses makes them once more, at its second
// model.
std::shared_ptr<const PrimeTermsOfBoth> prime_terms_kept(Index p, Index q) {
    const Index a = std::max(p, q), b = std::min(p, q);
    const StoreKey key = prime_terms_key(p, q);
    if (auto kept = find_stored<PrimeTermsOfBoth>(key)) {
        return kept;
    }
    auto made = std::make_shared<PrimeTermsOfBoth>();
    made->of_ab = prime_terms_of_pair(a, b, a != b ? &made->of_ba : nullptr);
    const StoreKey asked = pair_key(Stored::A_prime_terms_asked, a, b);
    if (find_stored(asked)) {
        store(key, made, shared_bytes(*made, heap_bytes_of_terms(*made)));
    } else {
        // The mark points to a constant and owns nothing: it takes no heap memory of its own.
        static const bool was_asked = true;
        store(asked, std::shared_ptr<const void>(std::shared_ptr<const void>(), &was_asked), 0);
    }
    return made;
}

// The powers of (M1, M2) that the A' row of (p, q) needs. Terms exist only while their factor
// lists fit, which bounds every exponent they need.
std::shared_ptr<const MassFractionPowers> powers_of_row(double M1, double M2, Index p, Index q) {
    return powers_of(M1, M2, std::min<Index>(p + q + 1, Product::capacity));
}

} // namespace

// The model needs the A' row of (p, q) with the mass fractions (M1, M2) along with that of
// (q, p) with (M2, M1) (the orientations 12 and 21 of the collision sum), so both are made at
// once, in one walk over their terms: on the diagonal the same terms, off it the mostly shared
// terms of (q, p).
Row A_prime_row(double M1, double M2, Index p, Index q) {
    const StoreKey key = prime_row_key(M1, M2, p, q), companion = prime_row_key(M2, M1, q, p);
    return with_companion_row(key, companion, [&](bool both) {
        const auto terms = prime_terms_kept(p, q);
        auto rows = A_prime_row_values(terms->of(p, q), terms->of(q, p), p, q,
                                       *powers_of_row(M1, M2, p, q), *powers_of_row(M2, M1, q, p));
        const Row row = std::make_shared<const std::vector<double>>(std::move(rows.first));
        if (!both) {
            return std::pair<Row, Row>(row, nullptr);
        }
        return std::pair<Row, Row>(row, std::make_shared<const std::vector<double>>(
                                            std::move(rows.second)));
    });
}

std::vector<std::function<void()>> term_work_ahead(double M1, double M2, Index N) {
    struct Job {
        Index cost;
        std::function<void()> make;
    };
    const auto missing = [](const StoreKey& key) { return !find_stored(key); };
    std::vector<Job> jobs;
    for (Index p = 0; p <= N; ++p) {
        for (Index q = 0; q <= p; ++q) {
            // Jobs of a larger p + q take longer; of the same, the A_prime one longest.
            const Index cost = 2 * (p + q);
            if (missing(prime_row_key(M1, M2, p, q)) && missing(prime_terms_key(p, q))) {
                jobs.push_back({cost + 1, [=] {
                                    A_prime_row(M1, M2, p, q);
                                    A_prime_row(M1, M2, q, p);
                                }});
            }
            if (q == 0) {
                continue;
            }
            if (missing(pair_key(Stored::A_row, p, q))) {
                jobs.push_back({cost, [=] { A_row(p, q); }});
            }
            if (missing(pair_key(Stored::A_trippleprime_row, p, q))) {
                jobs.push_back({cost, [=] { A_trippleprime_row(p, q); }});
            }
        }
    }
    std::stable_sort(jobs.begin(), jobs.end(),
                     [](const Job& a, const Job& b) { return a.cost > b.cost; });
    std::vector<std::function<void()>> makes;
    makes.reserve(jobs.size());
    for (Job& job : jobs) {
        makes.push_back(std::move(job.make));
    }
    return makes;
}

} // namespace sorvellian
