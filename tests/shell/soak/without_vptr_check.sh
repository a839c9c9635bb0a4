#!/bin/sh
# A compiler launcher for the soak's sanitizer build (CMAKE_CXX_COMPILER_LAUNCHER): the same
# compile without UndefinedBehaviorSanitizer's vptr check. WebKit's libraries are built without
# RTTI; when JavaScriptCore ends a VM it releases a std::shared_ptr through libstdc++'s inline code,
# which the dynamic linker binds to the instrumented copy in our binary, and the check then finds
# no type information behind JavaScriptCore's vtable and stops the process on a sound object.
exec "$@" -fno-sanitize=vptr
