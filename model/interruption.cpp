#include "model/interruption.hpp"

namespace sorvellian {

namespace {

// The check of each thread: threads are stopped independently.
thread_local InterruptionCheck installed = nullptr;

} // namespace

InterruptionScope::InterruptionScope(InterruptionCheck check) : previous_(installed) {
    installed = check;
}

InterruptionScope::~InterruptionScope() {
    installed = previous_;
}

void poll_interruption() {
    if (installed != nullptr) {
        installed();
    }
}

} // namespace sorvellian
