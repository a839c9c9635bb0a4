#pragma once
// The calls the core tests send, kept as the fuzzers' seeds when FENNMOOR_RECORD_CALLS names a
// folder (scripts/fuzz.sh seeds): each call for the command fuzzer, its search text for the
// search-word fuzzer, its values as a row for the CSV fuzzer, and an upload's source file for the
// image fuzzer, one file each under <folder>/<fuzzer>/.
#include <string_view>

namespace fennmoor::testing {

void record_call(std::string_view name, std::string_view body);

}  // namespace fennmoor::testing
