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

// Terms evaluated one at a time: each from the odd parts of its runs where they can stand for
// its lists, else from its lists. A term of (q, p) is evaluated along with that of (p, q):
// their lists differ only in the first two factorials of the denominator, so where the products
// of the first four denominator runs are the same double and the runs after them the same, so
// is the denominator's product.
class TermEvaluation {
public:
    explicit TermEvaluation(Bracket kind)
        : kind_(kind), products_(RunProducts::for_this_thread()) {}

    // Term w of (p, q, r, l), and with `transposed` that of (q, p) into it.
    double term(Index p, Index q, Index r, Index l, Index w, double* transposed) {
        TermPieces t;
        Transposed u;
        double value, prefix = 0.0, denominator = 0.0;
        const bool pieces = term_pieces(kind_, p, q, r, l, w, t, transposed ? &u : nullptr);
        if (pieces) {
            prefix = products_.denominator_prefix(t);
            denominator = RunProducts::denominator_from_prefix(t, prefix);
        }
        const bool made = pieces && term_value(t, products_.numerator(t), denominator, value);
        if (!made) {
            value = from_lists(p, q, r, l, w);
        }
        if (!transposed) {
            return value;
        }
        if (made && u.same_value) {
            *transposed = value;
            return value;
        }
        if (pieces) {
            const double u_prefix = products_.denominator_prefix(u.pieces);
            denominator = u_prefix == prefix && same_after_prefix(t, u.pieces)
                              ? denominator
                              : RunProducts::denominator_from_prefix(u.pieces, u_prefix);
        }
        if (!pieces ||
            !term_value(u.pieces, products_.numerator(u.pieces), denominator, *transposed)) {
            *transposed = from_lists(q, p, r, l, w);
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

    // The term as the quotient of the products of its cancelled lists.
    double from_lists(Index p, Index q, Index r, Index l, Index w) const {
        TermBatch& batch = TermBatch::for_this_thread();
        build_term(kind_, p, q, r, l, w, batch.next());
        batch.commit();
        double numerator[TermBatch::width], denominator[TermBatch::width];
        batch.multiply(numerator, denominator);
        return numerator[0] / denominator[0];
    }

    Bracket kind_;
    RunProducts& products_;
};

// sum_w over l - 1 ... g of term w, for each order that does not vanish, in loop order; with
// `transposed`, also the sums of (q, p) into it.
std::vector<double> sum_over_w(Bracket kind, Index p, Index q, const std::vector<Order>& orders,
                               const std::vector<bool>& vanishes, std::vector<double>* transposed) {
    TermEvaluation terms(kind);
    std::vector<double> sums(orders.size(), 0.0);
    if (transposed) {
        transposed->assign(orders.size(), 0.0);
    }
    for (std::size_t o = 0; o < orders.size(); ++o) {
        const Index r = orders[o].r, l = orders[o].l;
        for (Index w = l - 1; !vanishes[o] && w <= last_index(p, q, r); ++w) {
            double of_qp;
            sums[o] += terms.term(p, q, r, l, w, transposed ? &of_qp : nullptr);
            if (transposed) {
                (*transposed)[o] += of_qp;
            }
        }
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
