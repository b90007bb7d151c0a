// A and A_trippleprime as sums over w of terms. Each term is the quotient of two factor lists
// (build_term), evaluated from the pieces of its lists (term_pieces.hpp) where they can stand
// for them, else from the lists themselves in a TermBatch; the values are added to their double
// sums in loop order.
#include "engine/sums_over_w.hpp"

#include <algorithm>
#include <cmath>

#include "arithmetic/factor_lists.hpp"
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

// The product of the odd parts that the cancellation leaves of a term's first four denominator
// runs, kept for the terms of the other r of one head: their first four runs are the same, and
// so is what the cancellation leaves of them where it leaves what it does for the head
// (TermPieces::prefix_as_head).
class PrefixProduct {
public:
    void forget() { made_ = false; }
    // The product for `t`, the one kept or one made now (and kept where it is the head's).
    double of(const TermPieces& t) {
        if (!t.prefix_as_head) {
            return times_denominator_runs(t, 0, 4, 1.0);
        }
        if (!made_) {
            product_ = times_denominator_runs(t, 0, 4, 1.0);
            made_ = true;
        }
        return product_;
    }

private:
    bool made_ = false;
    double product_ = 0.0;
};

// Terms evaluated one at a time: each from the odd parts of its runs where they can stand for
// its lists, else from its lists. A term of (q, p) is evaluated along with that of (p, q):
// their lists differ only in the order of the first two factorials of the denominator, so the
// two have the same value where the facts of Transposed hold, and otherwise the same
// denominator product where the products of the first four denominator runs are the same
// double and the runs after them the same.
class TermEvaluation {
public:
    TermEvaluation(Bracket kind, Index p, Index q)
        : kind_(kind), p_(p), q_(q), products_(RunProducts::for_this_thread()) {}

    // Starts on the terms w of the orders of l.
    void start(Index l, Index w) {
        l_ = l;
        w_ = w;
        head_made_ = term_head(kind_, p_, q_, l, w, head_);
        pq_prefix_.forget();
        qp_prefix_.forget();
    }

    // Term w of (p, q, r, l), and with `transposed` that of (q, p) into it.
    double term(Index r, double* transposed) {
        TermPieces t;
        Transposed u;
        double value, prefix = 0.0, denominator = 0.0;
        const bool pieces =
            head_made_ && term_pieces(head_, r, t, transposed ? &u : nullptr);
        if (pieces) {
            prefix = pq_prefix_.of(t);
            denominator = times_denominator_runs(t, 4, 8, prefix);
        }
        const bool made = pieces && term_value(t, products_.numerator(t), denominator, value);
        if (!made) {
            value = from_lists(p_, q_, r);
        }
        if (!transposed) {
            return value;
        }
        if (made && u.same_value) {
            *transposed = value;
            return value;
        }
        // u.pieces are written only where the values may differ
        const bool own_pieces = pieces && !u.same_value;
        if (own_pieces) {
            const double u_prefix = qp_prefix_.of(u.pieces);
            denominator = u_prefix == prefix && same_after_prefix(t, u.pieces)
                              ? denominator
                              : times_denominator_runs(u.pieces, 4, 8, u_prefix);
        }
        if (!own_pieces ||
            !term_value(u.pieces, products_.numerator(u.pieces), denominator, *transposed)) {
            *transposed = from_lists(q_, p_, r);
        }
        return value;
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

    // The term of (p, q, r) as the quotient of the products of its cancelled lists.
    double from_lists(Index p, Index q, Index r) const {
        TermBatch& batch = TermBatch::for_this_thread();
        build_term(kind_, p, q, r, l_, w_, batch.next());
        batch.commit();
        double numerator[TermBatch::width], denominator[TermBatch::width];
        batch.multiply(numerator, denominator);
        return numerator[0] / denominator[0];
    }

    Bracket kind_;
    Index p_, q_, l_ = 0, w_ = 0;
    RunProducts& products_;
    TermHead head_;
    bool head_made_ = false;
    PrefixProduct pq_prefix_, qp_prefix_;
};

// The sums of the orders that do not vanish.
struct Sums {
    const std::vector<Order>& orders;
    const std::vector<bool>& vanishes;
    std::vector<double>& of_pq;
    std::vector<double>* of_qp;

    // Adds term w to the sums of orders[first ... end - 1], all of one l and all with that term
    // (none of them vanishes, and w <= last_index of each).
    void add(TermEvaluation& terms, std::size_t first, std::size_t end) const {
        for (std::size_t o = first; o < end; ++o) {
            double transposed;
            of_pq[o] += terms.term(orders[o].r, of_qp ? &transposed : nullptr);
            if (of_qp) {
                (*of_qp)[o] += transposed;
            }
        }
    }
};

// The sums in loop order, term by term; so a term that cannot be evaluated throws as the first
// one in loop order does.
void sum_in_loop_order(Bracket kind, Index p, Index q, const Sums& sums) {
    TermEvaluation terms(kind, p, q);
    for (std::size_t o = 0; o < sums.orders.size(); ++o) {
        const Index l = sums.orders[o].l, r = sums.orders[o].r;
        for (Index w = l - 1; !sums.vanishes[o] && w <= last_index(p, q, r); ++w) {
            terms.start(l, w);
            sums.add(terms, o, o + 1);
        }
    }
}

// sum_w over l - 1 ... g of term w, for each order that does not vanish, in loop order; with
// `transposed`, also the sums of (q, p) into it. The terms w of the orders of one l (one after
// the other in `orders`) are made together, w ascending, so that each sum still adds its terms
// in loop order.
std::vector<double> sum_over_w(Bracket kind, Index p, Index q, const std::vector<Order>& orders,
                               const std::vector<bool>& vanishes, std::vector<double>* transposed) {
    std::vector<double> of_pq;
    const auto zero = [&] {
        of_pq.assign(orders.size(), 0.0);
        if (transposed) {
            transposed->assign(orders.size(), 0.0);
        }
    };
    zero();
    const Sums sums{orders, vanishes, of_pq, transposed};
    try {
        TermEvaluation terms(kind, p, q);
        for (std::size_t first = 0, end = 0; first < orders.size(); first = end) {
            const Index l = orders[first].l;
            Index last = l - 2; // the last w of these orders
            for (end = first; end < orders.size() && orders[end].l == l; ++end) {
                last = std::max(last, vanishes[end] ? l - 2 : last_index(p, q, orders[end].r));
            }
            // The orders with a term w: those at either end that have none are passed over;
            // as r ascends, g = min(p, q, r, p + q + 1 - r) first grows and then falls, so
            // every order between them has it.
            std::size_t from = first, to = end;
            for (Index w = l - 1; w <= last; ++w) {
                while (from < to && w > last_index(p, q, orders[from].r)) {
                    ++from;
                }
                while (to > from && w > last_index(p, q, orders[to - 1].r)) {
                    --to;
                }
                if (from == to) {
                    break;
                }
                terms.start(l, w);
                sums.add(terms, from, to);
            }
        }
    } catch (const std::exception&) {
        zero();
        sum_in_loop_order(kind, p, q, sums);
    }
    return of_pq;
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
