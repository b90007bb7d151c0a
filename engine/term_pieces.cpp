#include "engine/term_pieces.hpp"

#include <algorithm>
#include <cstdint>

#include "arithmetic/product.hpp"
#include "engine/odd_parts.hpp"

namespace sorvellian {

namespace {

// The denominator's run that holds position j < den_count (8: the factors 4 after them): the
// last to start at or before j, the starts ascending (the runs after it start past j, so it
// ends past j).
int den_run(const TermLayout& at, int j) {
    int k = 8;
    while (k > 0 && at.den_start[k] > j) {
        --k;
    }
    return k;
}

// The numerator's factor at position j < F_at where it may equal a denominator factor (at
// least 2); the sign, -1 or 1, as 1.
int num_value(const TermLayout& at, int j) {
    if (j < at.eights) {
        return at.eight;
    }
    for (int k = 0; k < 3; ++k) {
        if (j >= at.num_start[k] &&
            j < at.num_start[k + 1] - (k == 0 ? 1 + (at.two_at >= 0) : 0)) {
            return j - at.num_start[k] + 2;
        }
    }
    return j == at.two_at ? 2 : j >= at.num_start[3] ? at.tail_factor : 1;
}

// The denominator position that F faces, -1 for none: in the first block F's own position; in
// the second, that less the denominator's length and one (the position passed over).
int position_facing_F(const TermLayout& at) {
    return at.F_at < at.den_count ? at.F_at : at.F_at - at.den_count - 1;
}

// The runs of the two sides that start at the same position lose their common first values
// (for the numerator's runs from `from_run` on).
void cancel_aligned_runs(const TermLayout& at, TermPieces& t, int from_run) {
    for (int i = from_run; i < 3; ++i) {
        const int start = at.num_start[i];
        const int j = den_run(at, start);
        const int length = t.numerator[i].last - 1;
        if (j < 8 && at.den_start[j] == start && length > 0) {
            const int first = 2 + std::min(length, t.denominator[j].last - 1);
            t.numerator[i].first = first;
            t.denominator[j].first = first;
        }
    }
}

// F against the denominator factor it faces, as that stands when they are compared (in the
// second block, 1 where the first block cancelled it): F_odd, the hole and the sign of F. An F
// below 2 cancels nothing that changes a product: the denominator's factors are at least 2
// before the cancellation, and F = 1 against a factor 1 leaves odd parts 1 on both sides.
// (Inline: every term passes through it, once or twice.)
inline void cancel_F(int F, const TermLayout& at, TermPieces& t) {
    t.hole_run = -1;
    t.hole = 0;
    const int j = F >= 2 ? position_facing_F(at) : -1;
    bool cancelled = false;
    if (j >= 0) {
        const int k = den_run(at, j);
        const int facing = k < 8 ? j - at.den_start[k] + 2 : 4;
        const bool cancelled_before = at.F_at > at.den_count && num_value(at, j) == facing;
        cancelled = F == facing && !cancelled_before;
        if (cancelled && k < 8) {
            t.hole_run = k;
            t.hole = F;
            t.prefix_as_head = t.prefix_as_head && k >= 4;
        }
    }
    if (F == 0) {
        t.F_odd = 0.0;
        return;
    }
    const std::int64_t magnitude = F < 0 ? -static_cast<std::int64_t>(F) : F;
    const int twos = __builtin_ctzll(static_cast<unsigned long long>(magnitude));
    t.numerator_twos += twos;
    t.F_odd = cancelled ? 1.0 : static_cast<double>(magnitude >> twos);
    t.negative = t.negative != (F < 0);
}

// The cancellation of the term whose lists `at` and `t` lay out, F being its last factor (from
// the numerator's run `from_run` on, the earlier ones cancelled already).
void cancel(int F, const TermLayout& at, TermPieces& t, int from_run = 0) {
    cancel_aligned_runs(at, t, from_run);
    cancel_F(F, at, t);
}

// Whether F cancels nothing of the first two denominator runs in either order, x! y! or y! x!:
// it faces neither, or differs from the factors it faces in both.
bool F_misses_first_runs(int F, const TermLayout& at, const TermPieces& t) {
    const int j = position_facing_F(at);
    if (j < 0 || j >= at.den_start[2]) {
        return true;
    }
    const int x = t.denominator[0].last - 1, y = t.denominator[1].last - 1; // run lengths
    const int in_xy = j < x ? j + 2 : j - x + 2;
    const int in_yx = j < y ? j + 2 : j - y + 2;
    return F != in_xy && F != in_yx;
}

} // namespace

// The facts of Transposed that hold for every r: the numerator's first run starts with neither
// order of the first two denominator runs (its later runs start after both), and the odd
// parts of (p-w)! (q-w)! multiply to less than 2^53.
bool term_head(Bracket kind, Index p, Index q, Index l, Index w, TermHead& head) {
    // Past these the lists hold floating factors (negative powers) or runs past the tables;
    // within them every factorial's argument but those of r is at most 2 (p + q - w + 2).
    if (p < 0 || q < 0 || l < 0 || w < 0 || l > w + 1 || w > p || w > q ||
        2 * (p + q - w + 2) > odd_parts::limit) {
        return false;
    }
    head.kind = kind;
    head.p = static_cast<int>(p);
    head.q = static_cast<int>(q);
    head.l = static_cast<int>(l);
    head.w = static_cast<int>(w);
    const int W = head.w, S = head.p + head.q;
    TermPieces& t = head.pieces;
    TermLayout& at = head.layout;
    at = TermLayout{};
    const int den_n[4] = {head.p - W, head.q - W, head.l, W - head.l + 1};
    int start = 0;
    t.denominator_twos = 2 * (S + 1);
    for (int k = 0; k < 4; ++k) {
        const int n = std::max(den_n[k], 1);
        t.denominator[k] = {2, n};
        t.denominator_twos += odd_parts::twos_of_factorial(n);
        at.den_start[k] = start;
        start += n - 1;
    }
    at.den_start[4] = start;
    // The last run, (p+q-w+2)!, after three that depend on r.
    t.denominator[7] = {2, S - W + 2};
    t.denominator_twos += odd_parts::twos_of_factorial(S - W + 2);
    // 8^w (a factor 1 for w = 0), (p+q-2w)!, for A''' the factor 2, the sign; then (r+1)! and
    // (2(p+q-w+2))!.
    const int n = std::max(S - 2 * W, 1);
    t.numerator[0] = {2, n};
    t.numerator[2] = {2, 2 * (S - W + 2)};
    t.numerator_twos = 3 * W + odd_parts::twos_of_factorial(n) +
                       odd_parts::twos_of_factorial(2 * (S - W + 2)) +
                       (kind == Bracket::A ? 0 : 1);
    at.eights = at.num_start[0] = std::max(W, 1);
    at.eight = W > 0 ? 8 : 1;
    at.two_at = kind == Bracket::A ? -1 : at.num_start[0] + n - 1;
    at.num_start[1] = at.num_start[0] + n - 1 + (kind == Bracket::A ? 1 : 2);
    // (p+q-2w)! against the first four runs, where it starts before the fifth (the later runs
    // start after it then).
    head.first_run_settled = at.num_start[0] < at.den_start[4];
    head.first_run_aligned = -1;
    for (int j = 0; j < 4 && head.first_run_settled && n >= 2; ++j) {
        if (at.den_start[j] == at.num_start[0] && t.denominator[j].last >= 2) {
            head.first_run_aligned = j;
            head.first_run_first = 2 + std::min(n - 1, t.denominator[j].last - 1);
        }
    }
    head.lengths = {S - W + 1, S + 1, 2 * (S - W + 2) - 1, kind == Bracket::A ? 4 : 2,
                    kind == Bracket::A ? 1 : 2};
    // F(w) = (w - l + 1)(p + q - r - w + 1) - l (r - w) = F(r = 0) - (w + 1) r, all indices
    // below 1,000 here; the sign (-1)^(r+l+w) of A, (-1)^(r+w) of A'''.
    head.F_of_r0 = (W - head.l + 1) * (S - W + 1) + head.l * W;
    head.sign_of_r0 = kind == Bracket::A ? head.l + W : W;
    const int x = t.denominator[0].last, y = t.denominator[1].last; // p - w, q - w (or 1)
    const int N2 = at.num_start[0];
    head.transposed_exact = !(N2 == x - 1 && y >= 2) && !(N2 == y - 1 && x >= 2) &&
                            odd_parts::exact_in_any_order(x, y);
    return true;
}

namespace {

// The pieces of term r of `head`, uncancelled, and where they stand; false where the lists
// would not fit, a run of the numerator would stand in the second block of the cancellation
// or F past it. (A run may end at the position passed over between the blocks, which faces
// nothing; the powers 4 or 2 after the runs may stand in the second block, where they cancel
// only powers of two.)
bool lay_out(TermHead& head, int R, TermPieces& t) {
    const int W = head.w, S = head.p + head.q;
    TermLayout& at = head.layout;
    t = head.pieces;
    const int den_n[3] = {R - W, S - R - W + 1, 2 * R + 2};
    int start = at.den_start[4];
    for (int k = 4; k < 7; ++k) {
        const int n = std::max(den_n[k - 4], 1);
        t.denominator[k] = {2, n};
        t.denominator_twos += odd_parts::twos_of_factorial(n);
        at.den_start[k] = start;
        start += n - 1;
    }
    at.den_start[7] = start;
    at.den_start[8] = start + head.lengths.last_run;
    at.den_count = at.den_start[8] + head.lengths.fours;
    // After (p+q-2w)! and the factors that follow it: (r+1)!, (2(p+q-w+2))!, then 4^r or
    // 2^(2r) (a factor 1 for r = 0) and F.
    t.numerator[1] = {2, R + 1};
    t.numerator_twos += 2 * R + odd_parts::twos_of_factorial(R + 1);
    at.num_start[2] = at.num_start[1] + R;
    at.num_start[3] = start = at.num_start[2] + head.lengths.third_run;
    at.tail_factor = R == 0 ? 1 : head.lengths.tail_factor;
    at.F_at = start + std::max(head.lengths.tail_per_r * R, 1);
    return at.F_at + 1 <= Product::capacity && at.den_count <= Product::capacity &&
           at.num_start[3] <= at.den_count + 1 && at.F_at <= 2 * at.den_count;
}

} // namespace

bool term_pieces(TermHead& head, Index r, TermPieces& t, Transposed* transposed) {
    if (r < 0 || 2 * r + 2 > odd_parts::limit) {
        return false;
    }
    const int R = static_cast<int>(r), W = head.w;
    if (!lay_out(head, R, t)) {
        return false;
    }
    const TermLayout& at = head.layout;
    const int F = head.F_of_r0 - (W + 1) * R;
    t.negative = ((R + head.sign_of_r0) & 1) != 0;
    // Where (p+q-2w)! starts before the fifth run, what it takes from the first four is the
    // same for every r, in either order of the first two. The numerator's later runs take
    // nothing from them: (r+1)! starts at position p+q-w or past it (after 8^w, all of
    // (p+q-2w)! and the sign), and the fifth run at p+q-w+1 less the number of the arguments
    // p-w, q-w, l, w-l+1 that are at least 1 (l or w-l+1 is), so at p+q-w at the latest.
    t.prefix_as_head = head.first_run_settled;
    if (transposed) {
        transposed->same_value = head.transposed_exact && F_misses_first_runs(F, at, t);
        if (!transposed->same_value) {
            TermPieces& u = transposed->pieces;
            u = t;
            std::swap(u.denominator[0], u.denominator[1]);
            TermLayout u_at = at;
            u_at.den_start[1] = u.denominator[0].last - 1;
            cancel(F, u_at, u);
        }
    }
    if (!head.first_run_settled) {
        cancel(F, at, t);
        return true;
    }
    if (head.first_run_aligned >= 0) {
        t.numerator[0].first = t.denominator[head.first_run_aligned].first =
            head.first_run_first;
    }
    cancel(F, at, t, 1);
    return true;
}

double times_numerator_runs(const TermPieces& t, double x) {
    for (const TermPieces::Run& run : t.numerator) {
        x = odd_parts::times_run_exact_while_small(x, run.first, run.last);
    }
    return x;
}

double times_denominator_runs(const TermPieces& t, int first, int end, double x) {
    for (int j = first; j < end; ++j) {
        const TermPieces::Run& run = t.denominator[j];
        if (j == t.hole_run) {
            x = odd_parts::times_run_exact_while_small(x, run.first, t.hole - 1);
            x = odd_parts::times_run_exact_while_small(x, t.hole + 1, run.last);
        } else {
            x = odd_parts::times_run_exact_while_small(x, run.first, run.last);
        }
    }
    return x;
}

// The literal products are (-1)^sign 2^a times the odd-part products, a at most the twos of
// the lists; each partial product is no larger in size than the whole (the factors are
// nonzero integers but for a last F = 0), so a whole below 2^1023 means that none overflowed.
// A last factor F = 0 makes the numerator 0 with the sign of the factors before it.
bool term_value(const TermPieces& t, double numerator_runs, double denominator_runs,
                double& value) {
    const bool zero = t.F_odd == 0.0;
    const double numerator = zero ? numerator_runs : numerator_runs * t.F_odd;
    if (odd_parts::exponent_of(numerator) + t.numerator_twos > 1022 ||
        odd_parts::exponent_of(denominator_runs) + t.denominator_twos > 1022) {
        return false;
    }
    if (zero) {
        value = t.negative ? -0.0 : 0.0;
        return true;
    }
    const double quotient = numerator / denominator_runs;
    const int twos = t.numerator_twos - t.denominator_twos;
    if (odd_parts::exponent_of(quotient) + twos < -1022) {
        return false;
    }
    value = odd_parts::times_two_to(quotient, twos, t.negative);
    return true;
}

} // namespace sorvellian
