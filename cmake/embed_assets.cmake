# Writes a C++ source holding every file of the user interface's build, each compressed with
# Brotli, with its path and media type. Inputs: ASSET_DIR, OUTPUT, BROTLI (the brotli program).
cmake_policy(VERSION 3.25)
file(GLOB_RECURSE files RELATIVE "${ASSET_DIR}" "${ASSET_DIR}/*")
list(SORT files)
if(NOT "index.html" IN_LIST files)
  message(FATAL_ERROR "${ASSET_DIR} holds no index.html")
endif()
set(arrays "")
set(entries "")
set(index 0)
foreach(asset IN LISTS files)
  get_filename_component(extension "${asset}" LAST_EXT)
  string(TOLOWER "${extension}" extension)
  if(extension STREQUAL ".html")
    set(media_type "text/html; charset=utf-8")
  elseif(extension STREQUAL ".js" OR extension STREQUAL ".mjs")
    set(media_type "text/javascript; charset=utf-8")
  elseif(extension STREQUAL ".css")
    set(media_type "text/css; charset=utf-8")
  elseif(extension STREQUAL ".svg")
    set(media_type "image/svg+xml")
  elseif(extension STREQUAL ".png")
    set(media_type "image/png")
  elseif(extension STREQUAL ".ico")
    set(media_type "image/x-icon")
  elseif(extension STREQUAL ".woff2")
    set(media_type "font/woff2")
  else()
    set(media_type "application/octet-stream")
  endif()
  set(compressed "${OUTPUT}.${index}.br")
  execute_process(COMMAND "${BROTLI}" --best --force --output=${compressed} "${ASSET_DIR}/${asset}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "brotli failed on ${asset}")
  endif()
  file(READ "${compressed}" hex HEX)
  file(REMOVE "${compressed}")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char asset_${index}[] = {${bytes}};\n")
  string(APPEND entries "        {\"${asset}\", \"${media_type}\", {asset_${index}, sizeof asset_${index}}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from ${ASSET_DIR}; do not edit.
#include \"shell/assets.hpp\"

namespace fennmoor::shell {
namespace {

${arrays}
}  // namespace

std::span<const EmbeddedAsset> embedded_assets() {
    static const EmbeddedAsset assets[] = {
${entries}    };
    return assets;
}

}  // namespace fennmoor::shell
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
