#include "shell/navigation.hpp"

#include <array>

namespace fennmoor::shell {
namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool is_app_document(std::string_view uri) { return uri.starts_with(kAppOrigin); }

bool has_external_scheme(std::string_view uri) {
    static constexpr std::array<std::string_view, 4> schemes = {"http:", "https:", "mailto:", "tel:"};
    for (std::string_view scheme : schemes) {
        if (starts_with_ignoring_case(uri, scheme)) return true;
    }
    return false;
}

NavigationVerdict decide_navigation(const NavigationRequest& request) {
    const bool primary_click = request.link_clicked && request.button <= 1 && !request.alt_or_meta;
    if (primary_click && has_external_scheme(request.uri)) return NavigationVerdict::OpenExternally;
    // The page never opens a second window of its own.
    if (request.new_window) return NavigationVerdict::Refuse;
    // A blob of the app's own origin is how the page hands a file it made to a download.
    if (is_app_document(request.uri) || request.uri.starts_with("blob:fennmoor://localhost/")) {
        return NavigationVerdict::Follow;
    }
    return NavigationVerdict::Refuse;
}

}  // namespace fennmoor::shell
