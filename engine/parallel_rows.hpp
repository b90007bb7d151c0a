#pragma once

// Rows made ahead of a construction in several threads.
//
// A model asks for the rows of its integrals one after another as it assembles its system.
// With SORVELLIAN_NUM_THREADS = n > 1, a construction first makes the rows it will ask for
// whose terms the store does not keep yet (term_work_ahead) in n threads, the calling thread
// one of them; the assembly then finds them in the store. A row is the same function of its
// pair and mass fractions in whichever thread it is made, so the model's values do not depend
// on n; where the store cannot keep them all, the assembly makes the rest again itself. The
// calling thread's interruption check (model/interruption.hpp) stops them all: the other
// threads end at their next poll, leaving the row they were making unkept, and the check's
// exception then leaves the construction.
#include <functional>
#include <vector>

#include "model/index_arithmetic.hpp"

namespace sorvellian {

constexpr unsigned largest_thread_count = 1024;

// The thread count that `setting` (the text of SORVELLIAN_NUM_THREADS, or null when it is not
// set) asks for: 1 when it is not set; throws std::invalid_argument naming the variable when
// it is not a whole number from 1 to largest_thread_count.
unsigned thread_count_from_setting(const char* setting);

// The thread count of SORVELLIAN_NUM_THREADS, read at the first call.
unsigned row_threads();

// Runs every job once, in `threads` threads, the calling thread one of them, each taking the
// next job not yet taken. The first exception of a job (or of the calling thread's
// interruption check) stops the others at their next poll and is rethrown once all have
// ended.
void run_in_threads(const std::vector<std::function<void()>>& jobs, unsigned threads);

// Makes ahead, in `threads` threads, the rows of term_work_ahead(M1, M2, N); nothing when
// `threads` is 1 or there is at most one job.
void make_rows_ahead(double M1, double M2, Index N, unsigned threads);

} // namespace sorvellian
