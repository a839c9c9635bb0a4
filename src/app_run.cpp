#include <cstdio>

#include "app.hpp"

namespace fennmoor {

int run(int /*argc*/, char** /*argv*/) {
    App app;
    if (auto r = setup(app); !r) {
        std::fprintf(stderr, "%s\n", r.error().c_str());
        return kStartFailureStatus;
    }
    return 0;
}

}  // namespace fennmoor
