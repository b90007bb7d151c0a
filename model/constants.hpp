#pragma once

namespace sorvellian {

// Physical constants, used exactly as stored. The two constants with pi were formed with
// pi = 3.14159265359, not with the double nearest to pi.
constexpr double k_B = 1.38064852e-23;               // Boltzmann constant, J/K
constexpr double two_k_B = 2.76129704e-23;           // 2 k_B
constexpr double two_pi_k_B = 8.674870495243812e-23; // 2 pi k_B
constexpr double pi_k_B = 4.337435247621906e-23;     // pi k_B

} // namespace sorvellian
