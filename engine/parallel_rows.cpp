/*
 * Shares a list of jobs among threads through an atomic counter, so that a thread done with a
 * short job goes straight on to the next. The state of a run lives in one Run on the caller's
 * stack, so every started thread is joined before the call ends, by return or by exception. The
 * first exception is kept there, raises the stop flag and is rethrown after the joins.
 */
#include "engine/parallel_rows.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/integral_rows.hpp"
#include "model/interruption.hpp"

namespace sorvellian {

namespace {

struct Run {
    explicit Run(const std::vector<std::function<void()>>& jobs_) : jobs(jobs_) {}

    const std::vector<std::function<void()>>& jobs;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{false};
    std::mutex failure_mutex;
    std::exception_ptr failure;

    void fail(std::exception_ptr error) {
        const std::lock_guard<std::mutex> lock(failure_mutex);
        if (!failure) {
            failure = std::move(error);
        }
        stop = true;
    }

    // Takes jobs until none is left or the run is stopped.
    void take_jobs() {
        while (!stop) {
            // The counter may pass jobs.size(), by at most one for each thread, so k is checked
            // before it is used.
            const std::size_t k = next++;
            if (k >= jobs.size()) {
                return;
            }
            jobs[k]();
        }
    }
};

// The interruption check of the other threads of a run: they end when the run is stopped.
struct Stopped {};
thread_local const std::atomic<bool>* stop_of_this_thread = nullptr;

void stop_when_asked() {
    if (*stop_of_this_thread) {
        throw Stopped{};
    }
}

void work(Run& run) {
    // Set before the check is installed, because stop_when_asked reads through this pointer
    // without testing it for null.
    stop_of_this_thread = &run.stop;
    const InterruptionScope interruptible(stop_when_asked);
    try {
        run.take_jobs();
    } catch (const Stopped&) {
    } catch (...) {
        // An exception that left the thread's function would end the program, so it is handed to
        // the calling thread instead.
        run.fail(std::current_exception());
    }
}

} // namespace

unsigned thread_count_from_setting(const char* setting) {
    if (setting == nullptr) {
        return 1;
    }
    char* end = nullptr;
    errno = 0;
    const long count = std::strtol(setting, &end, 10);
    // For "4x" strtol leaves end at the x; text without digits leaves it at the start; a number
    // beyond long sets errno.
    if (end == setting || *end != '\0' || errno != 0 || count < 1 ||
        count > static_cast<long>(largest_thread_count)) {
        throw std::invalid_argument(std::string("SORVELLIAN_NUM_THREADS = '") + setting +
                                    "': expected the number of threads that make the rows of "
                                    "a model, a whole number from 1 to " +
                                    std::to_string(largest_thread_count));
    }
    return static_cast<unsigned>(count);
}

unsigned row_threads() {
    // If the setting is refused, the static stays uninitialised and the next call parses it again.
    static const unsigned threads =
        thread_count_from_setting(std::getenv("SORVELLIAN_NUM_THREADS"));
    return threads;
}

void run_in_threads(const std::vector<std::function<void()>>& jobs, unsigned threads) {
    Run run(jobs);
    std::vector<std::thread> others;
    try {
        for (unsigned t = 1; t < threads; ++t) {
            others.emplace_back(work, std::ref(run));
        }
        run.take_jobs();
    } catch (...) {
        // Also reached when a thread cannot be started: those already running must still be
        // joined, since destroying a joinable std::thread ends the program.
        run.fail(std::current_exception());
    }
    for (std::thread& thread : others) {
        thread.join();
    }
    if (run.failure) {
        std::rethrow_exception(run.failure);
    }
}

void make_rows_ahead(double M1, double M2, Index N, unsigned threads) {
    if (threads < 2) {
        return;
    }
    const std::vector<std::function<void()>> jobs = term_work_ahead(M1, M2, N);
    if (jobs.size() < 2) {
        return;
    }
    // 8 threads for 3 jobs become 3, since a further thread would find nothing to take.
    run_in_threads(jobs, static_cast<unsigned>(std::min<std::size_t>(threads, jobs.size())));
}

} // namespace sorvellian
