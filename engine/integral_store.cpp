#include "engine/integral_store.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace sorvellian {

namespace {

auto as_tuple(const StoreKey& k) {
    return std::tie(k.kind, k.M1_bits, k.M2_bits, k.p, k.q);
}

struct Entry {
    std::shared_ptr<const void> value;
    std::size_t bytes;        // the value's and its node's
    std::uint64_t generation; // that last stored or found it
};

struct KeyHash {
    std::size_t operator()(const StoreKey& k) const noexcept {
        std::uint64_t h = static_cast<std::uint64_t>(k.kind);
        for (std::uint64_t part : {k.M1_bits, k.M2_bits, static_cast<std::uint64_t>(k.p),
                                   static_cast<std::uint64_t>(k.q)}) {
            h = (h ^ part) * 0x9e3779b97f4a7c15u;
            h ^= h >> 29;
        }
        return static_cast<std::size_t>(h);
    }
};

using Entries = std::unordered_map<StoreKey, Entry, KeyHash>;

// What an entry costs the index: its node (a link, the key and the entry, and room for a
// cached hash) and its share of the bucket array, which holds up to two pointers per entry
// after it has grown.
constexpr std::size_t node_bytes =
    heap_block_bytes(sizeof(void*) + sizeof(Entries::value_type) + sizeof(std::size_t)) +
    2 * sizeof(void*);

// Gives the free memory at the top and in the middle of the heap back to the system: freed
// small blocks otherwise stay with the process.
void return_free_memory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

class IntegralStore {
public:
    explicit IntegralStore(std::size_t capacity) { set_capacity(capacity); }

    std::shared_ptr<const void> find(const StoreKey& key) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const auto it = entries_.find(key);
        if (it == entries_.end()) {
            return nullptr;
        }
        it->second.generation = generation_;
        return it->second.value;
    }

    void insert(const StoreKey& key, std::shared_ptr<const void> value, std::size_t value_bytes) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const std::size_t bytes = value_bytes + node_bytes;
        const bool terms = key.kind == Stored::A_prime_terms;
        if (!fits(bytes, terms)) {
            drop_earlier_generations();
        }
        if (fits(bytes, terms) &&
            entries_.emplace(key, Entry{std::move(value), bytes, generation_}).second) {
            bytes_ += bytes;
            term_bytes_ += terms ? bytes : 0;
        }
    }

    void begin_construction() {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++generation_;
    }

    std::size_t bytes() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return bytes_;
    }
    std::size_t entries() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return entries_.size();
    }
    std::size_t capacity() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return capacity_;
    }
    std::size_t entry_limit() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return entry_limit_;
    }
    void set_capacity(std::size_t bytes) {
        const std::lock_guard<std::mutex> lock(mutex_);
        entries_.clear();
        bytes_ = 0;
        term_bytes_ = 0;
        capacity_ = bytes;
        entry_limit_ = bytes / bytes_per_entry_of_limit;
        return_free_memory();
    }

private:
    // Terms take at most half the bound, so that the rows of a construction, which it may need
    // again before it ends, always have the other half.
    bool fits(std::size_t bytes, bool terms) const {
        return bytes <= capacity_ - bytes_ && entries_.size() < entry_limit_ &&
               (!terms || bytes <= capacity_ / 2 - term_bytes_);
    }

    // Once per generation: after it, every entry left belongs to the current one.
    void drop_earlier_generations() {
        if (dropped_in_ == generation_) {
            return;
        }
        dropped_in_ = generation_;
        bool dropped = false;
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.generation == generation_) {
                ++it;
                continue;
            }
            bytes_ -= it->second.bytes;
            term_bytes_ -= it->first.kind == Stored::A_prime_terms ? it->second.bytes : 0;
            it = entries_.erase(it);
            dropped = true;
        }
        if (dropped) {
            return_free_memory();
        }
    }

    std::mutex mutex_;
    Entries entries_;
    std::size_t bytes_ = 0;
    std::size_t term_bytes_ = 0; // of the entries of A_prime terms
    std::size_t capacity_ = 0;
    std::size_t entry_limit_ = 0;
    std::uint64_t generation_ = 1;
    std::uint64_t dropped_in_ = 0;
};

// Made at the first use and never destroyed: the process gives its memory back at exit, and a
// destructor of another static object that still looks up or keeps a row finds it in place.
IntegralStore& the_store() {
    static IntegralStore* const instance =
        new IntegralStore(store_capacity_from_setting(std::getenv("SORVELLIAN_STORE_MB")));
    return *instance;
}

} // namespace

bool operator<(const StoreKey& a, const StoreKey& b) {
    return as_tuple(a) < as_tuple(b);
}

bool operator==(const StoreKey& a, const StoreKey& b) {
    return as_tuple(a) == as_tuple(b);
}

std::uint64_t bits_of(double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
}

std::size_t store_capacity_from_setting(const char* setting) {
    constexpr double megabyte = 1e6;
    constexpr double largest = 1e6; // MB, 1 TB
    if (setting == nullptr) {
        return default_store_megabytes * static_cast<std::size_t>(megabyte);
    }
    char* end = nullptr;
    errno = 0;
    const double megabytes = std::strtod(setting, &end);
    const bool number = end != setting && *end == '\0' && errno == 0;
    if (!number || !(megabytes >= 0.0 && megabytes <= largest)) {
        throw std::invalid_argument(std::string("SORVELLIAN_STORE_MB = '") + setting +
                                    "': expected the store's bound in MB, a number from 0 "
                                    "(no store) to 1000000");
    }
    return static_cast<std::size_t>(megabytes * megabyte);
}

void begin_construction() {
    the_store().begin_construction();
}

std::shared_ptr<const void> find_stored(const StoreKey& key) {
    return the_store().find(key);
}

void store(const StoreKey& key, std::shared_ptr<const void> value, std::size_t bytes) {
    the_store().insert(key, std::move(value), bytes);
}

std::size_t stored_bytes() {
    return the_store().bytes();
}

std::size_t stored_entries() {
    return the_store().entries();
}

std::size_t store_capacity_bytes() {
    return the_store().capacity();
}

std::size_t store_entry_limit() {
    return the_store().entry_limit();
}

void set_store_capacity(std::size_t bytes) {
    the_store().set_capacity(bytes);
}

} // namespace sorvellian
