# Writes a C++ source holding every migration script byte for byte: the checksums of applied
# migrations are computed over these exact bytes, so no newline or encoding may change.
# Inputs: MIGRATIONS_DIR, OUTPUT.
file(GLOB scripts "${MIGRATIONS_DIR}/V*__*.sql")
list(SORT scripts)
set(body "")
foreach(script IN LISTS scripts)
  get_filename_component(file_name "${script}" NAME_WE)
  string(REGEX MATCH "^V([0-9]+)__([a-z0-9_]+)$" matched "${file_name}")
  if(NOT matched)
    message(FATAL_ERROR "migration file name ${file_name} is not V<n>__<name>")
  endif()
  set(version "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  file(READ "${script}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "    {${version}, \"${name}\", std::string({${bytes}})},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from src/db/migrations; do not edit.
#include \"db/migrations.hpp\"

namespace fennmoor::db {

const std::vector<Migration>& builtin_migrations() {
  static const std::vector<Migration> migrations = {
${body}  };
  return migrations;
}

}  // namespace fennmoor::db
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
