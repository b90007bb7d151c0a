// The callback through which a long evaluation lets its caller interrupt it.
//
// The engine calls it every few milliseconds of work; a caller that wants to stop the
// evaluation (the Python binding on Ctrl-C) throws from it, and every value of the engine
// cleans up as the exception passes.
#pragma once

#include <functional>

namespace exact {

using Check = std::function<void()>;

}  // namespace exact
