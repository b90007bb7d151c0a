// The mass-dependent part of A_prime: the floating factors of its terms and their sums. The
// integer parts of the terms (prime_terms.hpp) are the same for every pair of mass fractions.
//
// A'(p,q,r,l) = sum_{i=l-1}^{g} sum_{k=l-1}^{min(l,i)} sum_{w=0}^{min(p,q,p+q+1-r)-i} term(i,k,w)
//   times Phi^(i-k) Gamma^w 2^(2w-1) M1^i M2^(p+q-i-w) mu, with
//   mu = (X M1) [k = l] - (Y M2) [k = l - 1], X = p+q+1-r-i-w, Y = r-i.
// The numerator of a term is multiplied out as the literal evaluation multiplies it: its
// integer factors (the kept product), then Phi^(i-k), Gamma^w, 0.5 at w = 0, M1^i,
// M2^(p+q-i-w), mu, in that order; then it is divided by the kept denominator. Everything but
// mu is the same for the two orders l = k and l = k + 1 that use a term.
#include "engine/prime_sums.hpp"

#include <stdexcept>

namespace sorvellian {

namespace {

// Where the terms of list k at r are written.
struct Out {
    double* as_lower;
    double* as_upper;
};

// Two doubles in one register, for the two values of a term: each lane of an operation is
// rounded as the same scalar operation would be, so the pair is divided by the denominator in
// one instruction.
typedef double Pair __attribute__((vector_size(16)));

// Whether `count` terms make up whole runs i = k, k + 1, ... of w_bound - i + 1 terms each.
bool whole_runs(Index k, Index w_bound, std::size_t count) {
    for (Index i = k; count > 0; ++i) {
        const Index run = w_bound - i + 1;
        if (run <= 0 || static_cast<std::size_t>(run) > count) {
            return false;
        }
        count -= static_cast<std::size_t>(run);
    }
    return true;
}

// The terms of one k: runs i = k, k + 1, ... of w = 0 ... w_bound - i.
template <class Powers>
void values_of_list(Index p, Index q, Index r, Index k, const PrimeTermList& terms,
                    const Powers& M, double M1, double M2, Out out) {
    const Index w_bound = prime_w_bound(p, q, r);
    if (!whole_runs(k, w_bound, terms.size())) {
        throw std::logic_error("an A_prime term list does not match its indices");
    }
    const Pair as_lower = {1.0, 0.0}, as_upper = {0.0, 1.0};
    const PrimeTerm* term = terms.data();
    for (Index i = k; term != terms.data() + terms.size(); ++i) {
        const double Phi = M.Phi_to(i - k), M1_to_i = M.M1_to(i);
        const double Y_M2 = static_cast<double>(r - i) * M2;
        const Pair YM2 = Pair{Y_M2, Y_M2} * as_lower;
        // term w of the run, with the factor 0.5 at w = 0
        auto value = [&](Index w, bool first) {
            double a = term->numerator * Phi;
            a *= M.Gamma_to(w);
            if (first) {
                a *= 0.5;
            }
            a *= M1_to_i;
            a *= M.M2_to(p + q - i - w);
            const double XM1 = static_cast<double>(p + q + 1 - r - i - w) * M1;
            // mu = (X M1) [k = l] - (Y M2) [k = l - 1], as a lower and as an upper term
            const Pair mu = Pair{XM1, XM1} * as_upper - YM2;
            const Pair v = (Pair{a, a} * mu) / Pair{term->denominator, term->denominator};
            const std::size_t t = static_cast<std::size_t>(term - terms.data());
            out.as_lower[t] = v[0];
            out.as_upper[t] = v[1];
            ++term;
        };
        value(0, true);
        for (Index w = 1; w <= w_bound - i; ++w) {
            value(w, false);
        }
    }
}

// One thread's room for the values of a pair's terms, kept for the next pair.
struct Scratch {
    std::vector<double> as_lower, as_upper;
    std::vector<std::size_t> first; // of list (r, k), at first[start_of_r[r - 1] + k]
    std::vector<std::size_t> start_of_r;
};

Scratch& scratch() {
    static thread_local Scratch room;
    return room;
}

} // namespace

PrimeTermValues prime_term_values(Index p, Index q, Index r, Index k, const PrimeTermList& terms,
                                  const MassFractionPowers& masses) {
    PrimeTermValues values{std::vector<double>(terms.size()), std::vector<double>(terms.size())};
    values_of_list(p, q, r, k, terms, masses, masses.M1, masses.M2,
                   {values.as_lower.data(), values.as_upper.data()});
    return values;
}

double sum_A_prime(Index p, Index q, Index r, Index l, const double* lower,
                   std::size_t lower_count, const double* upper, std::size_t upper_count) {
    const Index w_bound = prime_w_bound(p, q, r);
    double sum = 0.0;
    // The run of values of index i, from position t on.
    auto add_run = [&](const double* values, std::size_t count, std::size_t& t, Index i) {
        if (w_bound - i >= static_cast<Index>(count - t)) {
            throw std::logic_error("an A_prime term list is shorter than its indices");
        }
        for (Index w = 0; w <= w_bound - i; ++w, ++t) {
            sum = values[t] + sum;
        }
    };
    // For each i the terms of k = l - 1 come before those of k = l (which start at i = l).
    std::size_t a = 0, b = 0;
    for (Index i = l - 1; i <= last_index(p, q, r); ++i) {
        add_run(lower, lower_count, a, i);
        if (i >= l) {
            add_run(upper, upper_count, b, i);
        }
    }
    return sum;
}

std::vector<double> A_prime_row_values(const PrimeTermsOfPair& terms, Index p, Index q,
                                       const MassFractionPowers& masses) {
    Scratch& s = scratch();
    s.first.clear();
    s.start_of_r.clear();
    std::size_t count = 0;
    for (const auto& lists : terms) {
        s.start_of_r.push_back(s.first.size());
        for (const PrimeTermList& list : lists) {
            s.first.push_back(count);
            count += list.size();
        }
    }
    s.first.push_back(count);
    s.start_of_r.push_back(s.first.size() - 1);
    s.as_lower.resize(count);
    s.as_upper.resize(count);
    // In a row every exponent lies in 0 ... p + q (i - k, w, i >= 0 and i + w <= min(p, q)),
    // so that tables of that size serve every term.
    const bool tabled = p + q <= masses.tabled();
    for (std::size_t r = 0; r < terms.size(); ++r) {
        for (std::size_t k = 0; k < terms[r].size(); ++k) {
            const std::size_t at = s.first[s.start_of_r[r] + k];
            const Out out{s.as_lower.data() + at, s.as_upper.data() + at};
            const Index r_ = static_cast<Index>(r + 1), k_ = static_cast<Index>(k);
            if (tabled) {
                values_of_list(p, q, r_, k_, terms[r][k], masses.tables(), masses.M1, masses.M2,
                               out);
            } else {
                values_of_list(p, q, r_, k_, terms[r][k], masses, masses.M1, masses.M2, out);
            }
        }
    }
    // The values of list (r, k): from s.first[j] to s.first[j + 1], j = s.start_of_r[r-1] + k,
    // and none where the list is left out.
    auto list = [&](Index r, Index k, const std::vector<double>& values) {
        const std::size_t j = s.start_of_r[static_cast<std::size_t>(r - 1)] +
                              static_cast<std::size_t>(k);
        const bool there = j < s.start_of_r[static_cast<std::size_t>(r)];
        const std::size_t from = there ? s.first[j] : 0, to = there ? s.first[j + 1] : 0;
        return std::make_pair(values.data() + from, to - from);
    };
    std::vector<double> row;
    row.reserve(order_count(p, q, 1, 1));
    for_each_order(p, q, 1, 1, [&](Index l, Index r) {
        const auto lower = list(r, l - 1, s.as_lower), upper = list(r, l, s.as_upper);
        row.push_back(sum_A_prime(p, q, r, l, lower.first, lower.second, upper.first,
                                  upper.second));
    });
    return row;
}

} // namespace sorvellian
