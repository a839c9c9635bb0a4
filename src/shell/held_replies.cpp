#include "shell/held_replies.hpp"

#include <sys/random.h>

#include <algorithm>
#include <array>

namespace fennmoor::shell {
namespace {

// A page that never fetched what it asked for (one closed mid-call) holds no more than this many.
constexpr std::size_t kMostHeld = 16;

// 128 random bits as hex text, or none when the system gives no randomness.
std::optional<std::string> random_token() {
    std::array<unsigned char, 16> bits{};
    if (getrandom(bits.data(), bits.size(), 0) != static_cast<ssize_t>(bits.size())) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string token;
    for (const unsigned char b : bits) {
        token += kHex[b >> 4];
        token += kHex[b & 0xf];
    }
    return token;
}

}  // namespace

std::string HeldReplies::reply_for_page(std::string envelope) {
    if (envelope.size() <= kHeldReplyBytes) return envelope;
    auto token = random_token();
    if (!token) return envelope;  // the slower way still delivers it
    if (held_.size() >= kMostHeld) held_.erase(held_.begin());
    held_.emplace_back(*token, std::move(envelope));
    return R"({"ok":true,"held":")" + *token + R"("})";
}

std::optional<std::string> HeldReplies::take(std::string_view token) {
    const auto found = std::ranges::find(held_, token, &std::pair<std::string, std::string>::first);
    if (found == held_.end()) return std::nullopt;
    std::string envelope = std::move(found->second);
    held_.erase(found);
    return envelope;
}

}  // namespace fennmoor::shell
