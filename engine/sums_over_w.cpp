// A and A_trippleprime as sums over w of terms. Each term is the quotient of two factor lists
// (build_term), evaluated from the pieces of its lists (term_pieces.hpp) where they can stand
// for them, else from the lists themselves in a TermBatch; the values are added to their double
// sums in loop order.
#include "engine/sums_over_w.hpp"

#include <algorithm>
#include <cmath>

#include "arithmetic/factor_lists.hpp"
#include "arithmetic/product.hpp"
#include "engine/run_products.hpp"
#include "engine/term_batch.hpp"
#include "engine/term_pieces.hpp"

namespace sorvellian {

namespace {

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

// The terms of one call, in the order they are added to their sums: each value made from the
// term's odd parts where they can stand for its lists, else from its lists in a TermBatch.
// A term of (q, p) is made along with that of (p, q): their lists differ only in the first two
// factorials of the denominator, so where the products of the first four denominator runs are
// the same double and the runs after them the same, so is the denominator's product.
class TermValues {
public:
    explicit TermValues(Bracket kind)
        : kind_(kind), batch_(TermBatch::for_this_thread()),
          products_(RunProducts::for_this_thread()) {}

    // Adds term w of (p, q, r, l), and with `transposed` that of (q, p).
    void add(Index p, Index q, Index r, Index l, Index w, bool transposed) {
        TermPieces t, u;
        double prefix = 0.0, denominator = 0.0, value = 0.0;
        bool odd_parts = term_pieces(kind_, p, q, r, l, w, t, transposed ? &u : nullptr);
        const bool both = odd_parts;
        if (odd_parts) {
            prefix = products_.denominator_prefix(t);
            denominator = RunProducts::denominator_from_prefix(t, prefix);
            odd_parts = term_value(t, products_.numerator(t), denominator, value);
        }
        add_value(odd_parts, value, p, q, r, l, w, of_pq_);
        if (!transposed) {
            return;
        }
        odd_parts = both;
        if (odd_parts) {
            const double u_prefix = products_.denominator_prefix(u);
            const double u_denominator = u_prefix == prefix && same_after_prefix(t, u)
                                             ? denominator
                                             : RunProducts::denominator_from_prefix(u, u_prefix);
            odd_parts = term_value(u, products_.numerator(u), u_denominator, value);
        }
        add_value(odd_parts, value, q, p, r, l, w, of_qp_);
    }
    // The values of the terms of (p, q) and of (q, p) in the order added.
    const std::vector<double>& of_pq() {
        multiply_batch();
        return of_pq_;
    }
    const std::vector<double>& of_qp() {
        multiply_batch();
        return of_qp_;
    }

private:
    static bool same_after_prefix(const TermPieces& t, const TermPieces& u) {
        for (int j = 4; j < 8; ++j) {
            if (t.denominator[j].first != u.denominator[j].first ||
                t.denominator[j].last != u.denominator[j].last) {
                return false;
            }
        }
        return (t.hole_run < 4 && u.hole_run < 4) ||
               (t.hole_run == u.hole_run && t.hole == u.hole);
    }

    // The value, or else the term's lists to the batch.
    void add_value(bool made, double value, Index p, Index q, Index r, Index l, Index w,
                   std::vector<double>& values) {
        values.push_back(value);
        if (made) {
            return;
        }
        build_term(kind_, p, q, r, l, w, batch_.next());
        waiting_[batch_.size()] = {&values, values.size() - 1};
        if (batch_.commit()) {
            multiply_batch();
        }
    }
    void multiply_batch() {
        double num[TermBatch::width], den[TermBatch::width];
        const int n = batch_.size();
        batch_.multiply(num, den);
        for (int t = 0; t < n; ++t) {
            (*waiting_[t].values)[waiting_[t].at] = num[t] / den[t];
        }
    }

    Bracket kind_;
    TermBatch& batch_;
    RunProducts& products_;
    struct Place {
        std::vector<double>* values;
        std::size_t at;
    };
    Place waiting_[TermBatch::width]; // where the values of the batch's terms go
    std::vector<double> of_pq_, of_qp_;
};

// sum_w over l - 1 ... g of term w, for each order that does not vanish, in loop order; with
// `transposed`, also the sums of (q, p) into it.
std::vector<double> sum_over_w(Bracket kind, Index p, Index q, const std::vector<Order>& orders,
                               const std::vector<bool>& vanishes, std::vector<double>* transposed) {
    TermValues terms(kind);
    const auto for_each_term = [&](auto f) {
        for (std::size_t o = 0; o < orders.size(); ++o) {
            const Index r = orders[o].r, l = orders[o].l;
            for (Index w = l - 1; !vanishes[o] && w <= last_index(p, q, r); ++w) {
                f(o, r, l, w);
            }
        }
    };
    for_each_term([&](std::size_t, Index r, Index l, Index w) {
        terms.add(p, q, r, l, w, transposed != nullptr);
    });
    const auto sum = [&](const std::vector<double>& values, std::vector<double>& sums) {
        sums.assign(orders.size(), 0.0);
        std::size_t next = 0;
        for_each_term([&](std::size_t o, Index, Index, Index) { sums[o] += values[next++]; });
    };
    std::vector<double> sums;
    sum(terms.of_pq(), sums);
    if (transposed) {
        sum(terms.of_qp(), *transposed);
    }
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
