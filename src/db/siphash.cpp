/*
 * The key seeds four words of state, the input is mixed in eight bytes at a time, and the words
 * are xored into one result. Both round counts come from the caller, so a stored hash can be
 * matched only with the same counts and key.
 */
#include "db/siphash.hpp"

#include <bit>

namespace fennmoor::db {
namespace {

struct State {
    std::uint64_t v0, v1, v2, v3;
    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
};

// Builds the word byte by byte, so the hash is the same whatever the machine's byte order. `n` is
// at most 8; 0 gives 0.
std::uint64_t load_le(const unsigned char* p, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v |= std::uint64_t{p[i]} << (8 * i);
    return v;
}

}  // namespace

std::uint64_t siphash(int c_rounds, int d_rounds, std::uint64_t k0, std::uint64_t k1, std::string_view data) {
    State s{k0 ^ 0x736f6d6570736575ULL, k1 ^ 0x646f72616e646f6dULL, k0 ^ 0x6c7967656e657261ULL,
            k1 ^ 0x7465646279746573ULL};
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const std::size_t n = data.size();
    const std::size_t whole = n - n % 8;
    auto compress = [&](std::uint64_t m) {
        s.v3 ^= m;
        for (int i = 0; i < c_rounds; ++i) s.round();
        s.v0 ^= m;
    };
    for (std::size_t i = 0; i < whole; i += 8) compress(load_le(bytes + i, 8));
    // Runs even when no bytes are left over. For 11 bytes, the last three fill bits 0 to 23 and
    // the length 11 fills bits 56 to 63.
    compress((std::uint64_t{n & 0xff} << 56) | load_le(bytes + whole, n - whole));
    s.v2 ^= 0xff;
    for (int i = 0; i < d_rounds; ++i) s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace fennmoor::db
