// A and A_trippleprime as sums over w of terms. Every term is a quotient of two factor lists,
// built piece by piece in a fixed order (the positional cancellation sees that order),
// evaluated once and added to its double sum in loop order. Terms are evaluated in batches
// (TermBatch); their values reach the sums in the order they were built.
#include "engine/sums_over_w.hpp"

#include <algorithm>
#include <cmath>

#include "arithmetic/factor_lists.hpp"
#include "arithmetic/product.hpp"
#include "engine/term_batch.hpp"
#include "engine/transposition.hpp"

namespace sorvellian {

namespace {

enum class Bracket { A, A_trippleprime };

// Term w of A or A''' (denominator first, as its lists are built):
//   (p-w)! (q-w)! l! (w-l+1)! (r-w)! (p+q-r-w+1)! (2r+2)! (p+q-w+2)! 4^(p+q+1)   shared
//   A:    8^w (p+q-2w)!   (-1)^(r+l+w) (r+1)! (2(p+q-w+2))! 4^r    F(w)
//   A''': 8^w (p+q-2w)! 2 (-1)^(r+w)   (r+1)! (2(p+q-w+2))! 2^(2r) F(w)
void build_term(Bracket kind, Index p, Index q, Index r, Index l, Index w, TermBatch::Term& t) {
    FactorChain& d = t.denominator;
    append_factorial(d, p - w);
    append_factorial(d, q - w);
    append_factorial(d, l);
    append_factorial(d, w - l + 1);
    append_factorial(d, r - w);
    append_factorial(d, p + q - r - w + 1);
    append_factorial(d, 2 * r + 2);
    append_factorial(d, p + q - w + 2);
    append_power(d, 4, p + q + 1);

    FactorChain& n = t.numerator;
    append_power(n, 8, w);
    append_factorial(n, p + q - 2 * w);
    if (kind == Bracket::A) {
        append_power(n, -1, r + l + w);
    } else {
        n.append(2);
        append_power(n, -1, r + w);
    }
    append_factorial(n, r + 1);
    append_factorial(n, 2 * (p + q - w + 2));
    if (kind == Bracket::A) {
        append_power(n, 4, r);
    } else {
        append_power(n, 2, 2 * r);
    }
    n.append(integer_factor(polynomial_F(p, q, r, l, w)));
}

// sum_w over l - 1 ... g of term w, for each order; with `transposed`, also the sums of
// (q, p) into it. Most terms of (q, p) are those of (p, q) and are not made again.
std::vector<double> sum_over_w(Bracket kind, Index p, Index q, const std::vector<Order>& orders,
                               const std::vector<bool>& vanishes, std::vector<double>* transposed) {
    std::vector<double> sums(orders.size(), 0.0);
    if (transposed) {
        transposed->assign(orders.size(), 0.0);
    }
    struct Target {
        std::size_t order;
        Pairs to;
    };
    TermBatch* const batch = &TermBatch::for_this_thread();
    Target target[TermBatch::width];
    auto add_batch = [&] {
        double num[TermBatch::width], den[TermBatch::width];
        const int n = batch->size();
        batch->multiply(num, den);
        for (int t = 0; t < n; ++t) {
            const double term = num[t] / den[t];
            if (goes_to_pq(target[t].to)) {
                sums[target[t].order] += term;
            }
            if (goes_to_qp(target[t].to)) {
                (*transposed)[target[t].order] += term;
            }
        }
    };
    // Commits the term just built, whose value goes to the sums `to` of order o.
    auto commit = [&](std::size_t o, Pairs to) {
        target[batch->size()] = {o, to};
        if (batch->commit()) {
            add_batch();
        }
    };
    for (std::size_t o = 0; o < orders.size(); ++o) {
        if (vanishes[o]) {
            continue;
        }
        const Index r = orders[o].r, l = orders[o].l;
        for (Index w = l - 1; w <= last_index(p, q, r); ++w) {
            TermBatch::Term& term = batch->next();
            build_term(kind, p, q, r, l, w, term);
            const bool shared =
                transposed &&
                same_when_transposed(term.numerator, term.denominator.count, p - w, q - w);
            commit(o, shared ? Pairs::both : Pairs::of_pq);
            if (transposed && !shared) {
                build_term(kind, q, p, r, l, w, batch->next());
                commit(o, Pairs::of_qp);
            }
        }
    }
    add_batch();
    return sums;
}

} // namespace

std::vector<double> sum_A(Index p, Index q, const std::vector<Order>& orders,
                          std::vector<double>* transposed) {
    return sum_over_w(Bracket::A, p, q, orders, std::vector<bool>(orders.size(), false),
                      transposed);
}

// A''' = 0.5^(p+q+1) sum_w, and 0 when p = 0, q = 0 or l is odd (negative l included).
std::vector<double> sum_A_trippleprime(Index p, Index q, const std::vector<Order>& orders,
                                       std::vector<double>* transposed) {
    std::vector<bool> vanishes(orders.size());
    for (std::size_t o = 0; o < orders.size(); ++o) {
        vanishes[o] = p == 0 || q == 0 || orders[o].l % 2 != 0;
    }
    std::vector<double> sums =
        sum_over_w(Bracket::A_trippleprime, p, q, orders, vanishes, transposed);
    const double prefactor = std::pow(0.5, static_cast<double>(p + q + 1));
    for (std::vector<double>* s : {&sums, transposed}) {
        for (std::size_t o = 0; s && o < orders.size(); ++o) {
            (*s)[o] = vanishes[o] ? 0.0 : prefactor * (*s)[o];
        }
    }
    return sums;
}

} // namespace sorvellian
