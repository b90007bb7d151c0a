#pragma once

namespace sorvellian {

// Fixed checks of the factorial arithmetic and of a reference model. Returns 0 when all pass,
// otherwise the code of the first check that failed (1 to 12 and 16 to 26 for the arithmetic,
// 27 to 30 for the model).
int cpp_tests();

} // namespace sorvellian
