#pragma once
// Replies too long to hand the page as a string, held until the page fetches them from
// fennmoor://localhost/replies/<token>. JavaScriptCore makes a string of UTF-8 text at some 15 ns
// a byte on the window's main loop (180 ms for thirty years of maintenance tasks), and WebKit keeps
// two copies of it until it drops its message context 10 s later; the app's scheme hands our bytes
// to the page as they are. Each is handed out once, by a token that no page can guess.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fennmoor::shell {

// Up to this size a reply goes to the page as the string it is.
inline constexpr std::size_t kHeldReplyBytes = std::size_t{256} * 1024;
// Where the page fetches a held reply, with its token after the slash.
inline constexpr std::string_view kHeldRepliesPath = "/replies/";

class HeldReplies {
public:
    // What the page is handed for `envelope`: the envelope itself, or, when it is longer than
    // kHeldReplyBytes, a short one that names the token to fetch it by.
    std::string reply_for_page(std::string envelope);
    // The envelope held under `token`, handed out once.
    std::optional<std::string> take(std::string_view token);
    // Drops every held reply: a page that loads anew never fetches them.
    void clear() { held_.clear(); }

private:
    std::vector<std::pair<std::string, std::string>> held_;
};

}  // namespace fennmoor::shell
