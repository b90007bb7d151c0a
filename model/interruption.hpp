#pragma once

namespace sorvellian {

// Stopping a long computation from outside. The model's long loops (the assembly over matrix
// entries, the rows of integrals and the terms of A_prime) call poll_interruption() between
// pieces of work of at most a few milliseconds. A caller that wants to be able to stop them
// installs, for its own thread, a check that throws when the computation is to end; the
// exception then unwinds the computation. The store of integral rows keeps only rows that
// were finished, so an abandoned computation leaves nothing half made behind. Without an
// installed check, poll_interruption() does nothing. The check is installed for the thread
// rather than passed down, so that it reaches the loops inside the shared rows of integrals
// without a parameter in every function on the way.
using InterruptionCheck = void (*)();

// Installs `check` for the calling thread while in scope; the check installed before comes
// back on every way out.
class InterruptionScope {
public:
    explicit InterruptionScope(InterruptionCheck check);
    ~InterruptionScope();
    InterruptionScope(const InterruptionScope&) = delete;
    InterruptionScope& operator=(const InterruptionScope&) = delete;

private:
    InterruptionCheck previous_;
};

// Runs the check installed for this thread, if any (which may throw).
void poll_interruption();

} // namespace sorvellian
