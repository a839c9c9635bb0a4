#pragma once
// The user interface as the program carries it: each file of the UI build, Brotli-compressed at
// build time, and the one way both the window and the test server answer a request for it.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace fennmoor::shell {

struct EmbeddedAsset {
    std::string_view path;  // relative to the page's origin, without a leading "/"
    std::string_view media_type;
    std::span<const unsigned char> brotli;
};

// Generated at build time from the UI build (or the fixture page while the UI has none).
std::span<const EmbeddedAsset> embedded_assets();

// Sent with every HTML response. The page talks to the core through script message handlers (or,
// on the test server, the same origin), so 'self' covers every connection it makes; attachment
// images come through the asset scheme.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self'; connect-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' fennmoor-asset: data: blob:; font-src 'self' data:; object-src 'none'; frame-src 'none'; "
    "form-action 'none'; base-uri 'self'";

// The asset for a request path (with or without its leading "/"): the path itself, else the path
// followed by ".html", else by "/index.html", else "index.html", so that every route of the page's
// client routing shows the user interface.
const EmbeddedAsset& find_asset(std::string_view request_path);

struct ServedAsset {
    std::string media_type;
    std::string body;
    // The content-security policy, for HTML responses; none for the others.
    std::optional<std::string_view> policy;
};

// The asset's bytes as the page reads them.
std::string decompress(const EmbeddedAsset& asset);

// The content-security policy that the asset's response carries: for HTML; none for the others.
std::optional<std::string_view> policy_for(const EmbeddedAsset& asset);

// The decompressed asset for a request path, with the headers its response carries.
ServedAsset serve_asset(std::string_view request_path);

}  // namespace fennmoor::shell
