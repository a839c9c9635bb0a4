#pragma once
// SipHash with c compression and d finalization rounds over a 128-bit key (k0, k1).
// The migration history stores SipHash-1-3 with the all-zero key.
#include <cstdint>
#include <string_view>

namespace fennmoor::db {

std::uint64_t siphash(int c_rounds, int d_rounds, std::uint64_t k0, std::uint64_t k1, std::string_view data);

inline std::uint64_t siphash13(std::string_view data) { return siphash(1, 3, 0, 0, data); }

}  // namespace fennmoor::db
