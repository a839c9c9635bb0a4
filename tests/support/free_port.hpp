#pragma once

namespace fennmoor::testing {

// A port that nothing listens on now: the system's pick for a loopback socket bound and closed again.
int free_port();

}  // namespace fennmoor::testing
