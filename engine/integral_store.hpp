#pragma once

// The store of evaluated integrals kept between calls and between models: rows of integral
// values, and what of the A_prime terms does not depend on the masses. Sweeps over composition
// and temperature need the same rows again, sweeps over masses the same terms (kept from the
// second mass ratio on).
//
// Bound. The store holds at most store_capacity_bytes() bytes of heap memory, counting for
// each entry what it really occupies: its contents, the object that owns them, and the store's
// node and share of its index for it (every block as the allocator lays it out, with its
// header and rounding), and at most store_entry_limit() = store_capacity_bytes() / 256
// entries. The bound is read once, at the first
// use, from the environment variable SORVELLIAN_STORE_MB (megabytes, 10^6 bytes; a decimal
// number from 0 to 10^6; 0 turns the store off); without it the bound is 64 MB.
// The A_prime terms take at most half of it.
//
// Dropping. Each construction of a model starts a new generation (begin_construction). An
// entry belongs to the generation that last stored or found it. When a new entry would exceed
// the bound, the entries of earlier generations are dropped, and the memory they held is given
// back to the system; the entries of the current construction are never dropped, so that it
// finds again what it made for later (the rows of transposed pairs). If they alone fill the
// store, further entries are not kept; they are made again when needed. Entries handed out stay
// valid however long they are held, since they are shared.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/index_arithmetic.hpp"

namespace sorvellian {

// What an entry holds. A pair's A_prime terms are kept from the second pair of mass fractions
// that asks for them on: the first leaves only a mark (A_prime_terms_asked), so that a model
// built once does not keep what only a model of other masses would take again.
enum class Stored { A_row, A_trippleprime_row, A_prime_row, A_prime_terms, A_prime_terms_asked };

// The integral's kind, the bits of the mass fractions its values were made with (0 where they
// do not depend on them) and its pair (p, q).
struct StoreKey {
    Stored kind;
    std::uint64_t M1_bits;
    std::uint64_t M2_bits;
    Index p;
    Index q;
};

bool operator<(const StoreKey& a, const StoreKey& b);
bool operator==(const StoreKey& a, const StoreKey& b);

// The bits of a double, to key values made with it.
std::uint64_t bits_of(double x);

// The bytes that the allocator occupies for a request of `bytes` bytes: the request with an
// 8-byte header, rounded up to 16, and at least 32 (the chunks of the C library's malloc on
// 64-bit Linux).
constexpr std::size_t heap_block_bytes(std::size_t bytes) {
    const std::size_t block = (bytes + 8 + 15) / 16 * 16;
    return block < 32 ? 32 : block;
}

// The heap bytes of a vector's elements.
template <class T> std::size_t heap_bytes(const std::vector<T>& v) {
    return v.capacity() == 0 ? 0 : heap_block_bytes(v.capacity() * sizeof(T));
}

// The bytes of a value owned by a shared pointer made with std::make_shared: one block holding
// the value and the owner's two counts and virtual-table pointer, plus what the value holds.
template <class T> std::size_t shared_bytes(const T& value, std::size_t contents) {
    return heap_block_bytes(sizeof(value) + 2 * sizeof(void*)) + contents;
}

constexpr std::size_t default_store_megabytes = 64;
constexpr std::size_t bytes_per_entry_of_limit = 256;

// The bound in bytes that `setting` (the text of SORVELLIAN_STORE_MB, or null when it is not
// set) asks for; throws std::invalid_argument naming the variable when it is not a decimal
// number from 0 to 10^6 (MB).
std::size_t store_capacity_from_setting(const char* setting);

// Starts the generation of a new construction.
void begin_construction();

// The entry of `key`, or null.
std::shared_ptr<const void> find_stored(const StoreKey& key);
template <class T> std::shared_ptr<const T> find_stored(const StoreKey& key) {
    return std::static_pointer_cast<const T>(find_stored(key));
}

// Keeps `value` under `key`, charged `bytes` for itself and its contents, if the bound allows;
// an entry already kept under `key` stays as it is.
void store(const StoreKey& key, std::shared_ptr<const void> value, std::size_t bytes);

// The state of the store, and a new bound (which empties it), for tests and benchmarks.
std::size_t stored_bytes();
std::size_t stored_entries();
std::size_t store_capacity_bytes();
std::size_t store_entry_limit();
void set_store_capacity(std::size_t bytes);

} // namespace sorvellian
