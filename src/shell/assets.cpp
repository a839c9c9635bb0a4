/*
 * Turns a request path into a response body with its media type and policy. serve_asset runs the
 * steps in order: find_asset picks an embedded entry, decompress expands its bytes, and policy_for
 * decides from the media type. Nothing is cached, so each call decompresses the asset again.
 */
#include "shell/assets.hpp"

#include <brotli/decode.h>

#include <cstdio>
#include <cstdlib>

namespace fennmoor::shell {
namespace {

const EmbeddedAsset* lookup(std::string_view path) {
    for (const EmbeddedAsset& asset : embedded_assets()) {
        if (asset.path == path) return &asset;
    }
    return nullptr;
}

}  // namespace

std::string decompress(const EmbeddedAsset& asset) {
    std::string out;
    BrotliDecoderState* state = BrotliDecoderCreateInstance(nullptr, nullptr, nullptr);
    const std::uint8_t* next_in = asset.brotli.data();
    std::size_t available_in = asset.brotli.size();
    BrotliDecoderResult result = BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT;
    // Each pass offers an empty 64 KiB buffer and appends only the part that was filled, so 100
    // KiB of output needs at least two passes. All the input is given up front, so a decoder
    // asking for more has truncated data; that ends the loop and counts as failure below.
    while (result == BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT) {
        std::uint8_t buffer[64 * 1024];
        std::uint8_t* next_out = buffer;
        std::size_t available_out = sizeof buffer;
        result = BrotliDecoderDecompressStream(state, &available_in, &next_in, &available_out, &next_out, nullptr);
        out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - available_out);
    }
    BrotliDecoderDestroyInstance(state);
    if (result != BROTLI_DECODER_RESULT_SUCCESS) {
        // The bytes were written by our own build; a failure here is a broken binary.
        std::fprintf(stderr, "embedded asset %.*s is not valid Brotli\n", int(asset.path.size()), asset.path.data());
        std::abort();
    }
    return out;
}

const EmbeddedAsset& find_asset(std::string_view request_path) {
    while (request_path.starts_with('/')) request_path.remove_prefix(1);
    const std::string path(request_path);
    for (const std::string& candidate : {path, path + ".html", path + "/index.html"}) {
        if (const EmbeddedAsset* asset = lookup(candidate)) return *asset;
    }
    // The build refuses a UI without index.html, so this lookup always succeeds.
    return *lookup("index.html");
}

std::optional<std::string_view> policy_for(const EmbeddedAsset& asset) {
    // A prefix test, so a type with parameters such as "text/html; charset=utf-8" also gets the
    // policy.
    if (asset.media_type.starts_with("text/html")) return kContentSecurityPolicy;
    return std::nullopt;
}

ServedAsset serve_asset(std::string_view request_path) {
    const EmbeddedAsset& asset = find_asset(request_path);
    return ServedAsset{std::string(asset.media_type), decompress(asset), policy_for(asset)};
}

}  // namespace fennmoor::shell
