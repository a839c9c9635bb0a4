/*
 * Parses JSON text in one recursive pass into a flat vector of nodes, and reads values back from
 * those nodes. A container's node comes before those of its contents, and its next index leads
 * past them all. Strings are checked during the parse but kept as offsets into the text;
 * JsonValue::text decodes their escapes on demand and relies on those checks. The first failure
 * stops the parse, and its byte offset and reason are returned in place of a document.
 */
#include "ipc/json_document.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "text/utf8.hpp"

namespace fennmoor::ipc {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The four hex digits of a \u escape at `p`; -1 when they are not.
long read_hex4(const char* p, const char* end) {
    // The length test comes first so that no digit is read past end. For "00e9" the loop yields 0,
    // 0, 14 and then 14 * 16 + 9 = 233.
    if (end - p < 4) return -1;
    long value = 0;
    for (int i = 0; i < 4; ++i) {
        const int digit = hex_value(p[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Bytes a string holds as they are, with no check beyond this table: printable ASCII but the
// quote and the backslash.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    // Control characters and bytes from 0x80 up stay false, which sends them to the slower checks
    // in JsonParser::string.
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
}();

}  // namespace

// Recursive descent over the text, with p_ as the shared read position. A parsing method that
// succeeds leaves p_ just past what it read; one that fails has noted the reason through fail, and
// its callers return false at once.
class JsonParser {
    using Node = JsonDocument::Node;
    using Type = JsonDocument::Type;

public:
    JsonParser(std::string_view text, std::vector<Node>& nodes)
        : start_(text.data()), p_(text.data()), end_(text.data() + text.size()), nodes_(nodes) {}

    bool document() {
        // A leading UTF-8 byte order mark is skipped, but error offsets still count from start_,
        // so the value behind it begins at byte 3.
        if (end_ - p_ >= 3 && std::string_view(p_, 3) == "\xEF\xBB\xBF") p_ += 3;
        if (!value(0)) return false;
        skip_space();
        // Only whitespace may follow the value: "1 2" fails at byte 2.
        return p_ == end_ || fail(p_, "text after the value");
    }

    const JsonSyntaxError& error() const { return error_; }

private:
    // Notes why the text is not JSON, at `at`; the first failure found is the one kept.
    bool fail(const char* at, std::string_view reason) {
        // An empty reason marks that nothing has failed yet, so the reasons passed in must not be
        // empty.
        if (error_.reason.empty()) error_ = {static_cast<std::size_t>(at - start_), reason};
        return false;
    }
    bool fail_at_end() { return fail(end_, "unexpected end of text"); }

    void skip_space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    // Returns an index, not a reference, because adding further nodes may reallocate the vector.
    std::uint32_t add(Type type) {
        nodes_.emplace_back();
        nodes_.back().type = type;
        return static_cast<std::uint32_t>(nodes_.size() - 1);
    }
    // Must run after the node's contents were added, since it records the current end of the
    // vector. For [1,2] the array is node 0 with next 3, and the element 1 is node 1 with next 2.
    void close(std::uint32_t index) { nodes_[index].next = static_cast<std::uint32_t>(nodes_.size()); }

    bool literal(std::string_view word) {
        if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) {
            return fail(p_, "expected a value");
        }
        p_ += word.size();
        return true;
    }

    // The first byte after whitespace decides the kind of value. depth counts the containers
    // around it.
    bool value(std::size_t depth) {
        skip_space();
        if (p_ == end_) return fail_at_end();
        switch (*p_) {
            case '{': return container(depth, Type::Object, '}');
            case '[': return container(depth, Type::Array, ']');
            case '"': return string();
            case 't':
            case 'f': {
                // Read before literal moves p_ past the word.
                const bool truth = *p_ == 't';
                if (!literal(truth ? "true" : "false")) return false;
                const auto index = add(Type::Boolean);
                nodes_[index].boolean = truth;
                close(index);
                return true;
            }
            case 'n':
                if (!literal("null")) return false;
                close(add(Type::Null));
                return true;
            // Bytes that start no value also land here, and number reports them as "expected a
            // value".
            default: return number();
        }
    }

    bool container(std::size_t depth, Type type, char closing) {
        // The outermost container has depth 0, so kMaxDepth nested containers pass and one more
        // fails. The limit also bounds the recursion of functions that later walk the document.
        if (depth >= kMaxDepth) return fail(p_, "nested deeper than 128");
        const auto index = add(type);
        ++p_;
        skip_space();
        std::uint32_t count = 0;
        // Only an empty container may close here. After a comma the loop demands another entry, so
        // [1,] fails at byte 3 with "expected a value".
        if (p_ != end_ && *p_ == closing) {
            ++p_;
        } else {
            while (true) {
                if (type == Type::Object) {
                    skip_space();
                    if (p_ == end_) return fail_at_end();
                    if (*p_ != '"') return fail(p_, "expected a member name");
                    // The name becomes a String node directly before its value's nodes.
                    if (!string()) return false;
                    skip_space();
                    if (p_ == end_) return fail_at_end();
                    if (*p_ != ':') return fail(p_, "expected ':'");
                    ++p_;
                }
                if (!value(depth + 1)) return false;
                ++count;
                skip_space();
                if (p_ == end_) return fail_at_end();
                if (*p_ == ',') {
                    ++p_;
                    continue;
                }
                if (*p_ != closing)
                    return fail(p_, type == Type::Object ? "expected ',' or '}'" : "expected ',' or ']'");
                ++p_;
                break;
            }
        }
        // Counts entries, not nodes: {"a":1,"b":2} has length 2 although four nodes follow it. The
        // node is looked up again by index because the entries may have moved the vector.
        nodes_[index].length = count;
        close(index);
        return true;
    }

    bool string() {
        ++p_;  // the opening quote
        const auto index = add(Type::String);
        const char* begin = p_;
        bool escaped = false;
        while (true) {
            while (p_ != end_ && kPlain[static_cast<unsigned char>(*p_)]) ++p_;
            if (p_ == end_) return fail_at_end();
            const auto c = static_cast<unsigned char>(*p_);
            if (c == '"') break;
            if (c == '\\') {
                escaped = true;
                if (!escape()) return false;
            } else if (c < 0x20) {
                return fail(p_, "control character in a string");
            } else {
                // Checks one whole multi-byte sequence, so an error points at its first byte.
                const auto step = text::utf8_step(std::string_view(p_, end_ - p_), 0);
                if (!step.valid) return fail(p_, "invalid UTF-8");
                p_ += step.length;
            }
        }
        // This reference stays valid because close adds no node.
        Node& node = nodes_[index];
        node.begin = static_cast<std::uint32_t>(begin - start_);
        // This is the raw length between the quotes: a\n written as an escape counts three bytes
        // but decodes to two.
        node.length = static_cast<std::uint32_t>(p_ - begin);
        node.escaped = escaped;
        ++p_;  // the closing quote
        close(index);
        return true;
    }

    // Checks one escape at p_ (the backslash) and steps over it; a \u escape of a high surrogate
    // must be followed by one of a low surrogate, and a low surrogate never stands alone.
    bool escape() {
        // Kept so that errors point at the start of the escape, not at the digit that broke it.
        const char* backslash = p_;
        ++p_;
        if (p_ == end_) return fail_at_end();
        switch (*p_) {
            case '"':
            case '\\':
            case '/':
            case 'b':
            case 'f':
            case 'n':
            case 'r':
            case 't': ++p_; return true;
            case 'u': break;
            default: return fail(backslash, "invalid escape");
        }
        const long unit = read_hex4(p_ + 1, end_);
        if (unit < 0) return fail(backslash, "invalid escape");
        if (unit >= 0xDC00 && unit <= 0xDFFF) return fail(backslash, "unpaired surrogate");
        // Steps over the u and its four digits.
        p_ += 5;
        if (unit < 0xD800 || unit > 0xDBFF) return true;
        const long low = end_ - p_ >= 2 && p_[0] == '\\' && p_[1] == 'u' ? read_hex4(p_ + 2, end_) : -1;
        if (low < 0xDC00 || low > 0xDFFF) return fail(backslash, "unpaired surrogate");
        p_ += 6;
        return true;
    }

    bool number() {
        const char* begin = p_;
        // A digit must follow where one is wanted; anything else is where the number goes wrong.
        auto digits = [&] {
            if (p_ == end_) return fail_at_end();
            if (!is_digit(*p_)) return fail(p_, "invalid number");
            while (p_ != end_ && is_digit(*p_)) ++p_;
            return true;
        };
        if (*p_ == '-') ++p_;
        // A leading zero ends the whole part, so "01" stops after the 0 and document then refuses
        // the 1 as text after the value.
        if (p_ != end_ && *p_ == '0') {
            // Without a minus sign, a non-digit means no number was begun. After a minus sign,
            // digits reports the problem instead, so "-" alone gives "unexpected end of text".
            ++p_;
        } else if (p_ == begin && (p_ == end_ || !is_digit(*p_))) {
            return fail(p_, "expected a value");
        } else if (!digits()) {
            return false;
        }
        // Judged by spelling, not by value: 1.0 and 1e2 stay Float.
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            ++p_;
            if (!digits()) return false;
            integral = false;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digits()) return false;
            integral = false;
        }
        // Starts as Float and changes type only when an integer conversion succeeds, so a failed
        // one falls through to the float reading.
        const auto index = add(Type::Float);
        Node& node = nodes_[index];
        node.begin = static_cast<std::uint32_t>(begin - start_);
        node.length = static_cast<std::uint32_t>(p_ - begin);
        node.whole = integral;
        close(index);
        if (integral) {
            // The sign picks the type: 5 becomes Unsigned and -5 becomes Integer.
            // 18446744073709551616 fits neither and is read as a float.
            if (*begin == '-') {
                if (std::from_chars(begin, p_, node.integer).ec == std::errc{}) {
                    node.type = Type::Integer;
                    return true;
                }
            } else if (std::from_chars(begin, p_, node.unsigned_integer).ec == std::errc{}) {
                node.type = Type::Unsigned;
                return true;
            }
        }
        // Whole numbers beyond 64 bits become floats, as the JSON library reads them.
        auto [end, error] = std::from_chars(begin, p_, node.number);
        if (error == std::errc::result_out_of_range) {
            // Tells an underflow (which reads as zero or a subnormal) from an overflow.
            node.number = std::strtod(std::string(begin, p_).c_str(), nullptr);
        } else if (error != std::errc{} || end != p_) {
            return fail(begin, "invalid number");
        }
        // 1e-400 underflows to zero and is accepted, while 1e400 becomes infinite and is refused
        // at its first byte.
        return std::isfinite(node.number) || fail(begin, "number out of range");
    }

    const char* start_;
    const char* p_;
    const char* end_;
    std::vector<Node>& nodes_;
    JsonSyntaxError error_;
};

std::string invalid_json_message(const JsonSyntaxError& error) {
    return "invalid JSON at byte " + std::to_string(error.offset) + ": " + std::string(error.reason);
}

std::expected<JsonDocument, JsonSyntaxError> JsonDocument::parse(std::string_view text) {
    // Offsets into the text are 32-bit.
    if (text.size() >= std::numeric_limits<std::uint32_t>::max()) {
        return std::unexpected(JsonSyntaxError{std::numeric_limits<std::uint32_t>::max(), "text too long"});
    }
    JsonDocument document;
    document.text_ = text;
    // Small bodies take one allocation; a long list seldom more than two.
    document.nodes_.reserve(text.size() / 8 + 4);
    JsonParser parser(text, document.nodes_);
    // Nodes added before the failure are dropped together with the local document.
    if (!parser.document()) return std::unexpected(parser.error());
    return document;
}

// Whole numbers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992. The default
// branch does not check the type, so the caller must know that the value is a number.
double JsonValue::number() const {
    switch (type()) {
        case Type::Integer: return static_cast<double>(integer());
        case Type::Unsigned: return static_cast<double>(unsigned_integer());
        default: return node().number;
    }
}

std::string JsonValue::string() const {
    std::string out;
    if (node().escaped)
        text(out);
    else
        out = document_->text_.substr(node().begin, node().length);
    return out;
}

// The result points into the document's text when there are no escapes, and otherwise into
// scratch. In the second case it lasts only until scratch is changed or destroyed, for example by
// the next call.
std::string_view JsonValue::text(std::string& scratch) const {
    const auto& n = node();
    const std::string_view raw = document_->text_.substr(n.begin, n.length);
    if (!n.escaped) return raw;
    scratch.clear();
    scratch.reserve(raw.size());
    const char* p = raw.data();
    const char* end = p + raw.size();
    while (p != end) {
        if (*p != '\\') {
            const char* run = p;
            while (p != end && *p != '\\') ++p;
            scratch.append(run, p);
            continue;
        }
        ++p;
        // Moves past the escape letter, which is why the default branch finds it at p[-1].
        switch (*p++) {
            case 'b': scratch += '\b'; break;
            case 'f': scratch += '\f'; break;
            case 'n': scratch += '\n'; break;
            case 'r': scratch += '\r'; break;
            case 't': scratch += '\t'; break;
            case 'u': {
                // The parse checked the digits and the pairing of surrogates.
                unsigned long cp = static_cast<unsigned long>(read_hex4(p, end));
                p += 4;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    // Skips the backslash and u of the second escape to reach its digits.
                    const auto low = static_cast<unsigned long>(read_hex4(p + 2, end));
                    // For D83D and DE00 this is 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    p += 6;
                }
                text::append_utf8(scratch, static_cast<char32_t>(cp));
                break;
            }
            default: scratch += p[-1]; break;  // '"', '\\' and '/' stand for themselves
        }
    }
    return scratch;
}

JsonValue::Named JsonValue::named(std::string_view name) const {
    Named found;
    if (!is_object()) return found;
    // Shared by the whole scan so that its storage can be reused; each name's view is needed only
    // for its own comparison.
    std::string scratch;
    for (const auto& m : members()) {
        if (m.name.text(scratch) != name) continue;
        if (found.value) {
            found.repeated = true;
            break;
        }
        found.value = m.value;
    }
    return found;
}

// Gives the first of a repeated name and drops the repeat flag; callers that must refuse
// duplicates need named.
std::optional<JsonValue> JsonValue::member(std::string_view name) const { return named(name).value; }

}  // namespace fennmoor::ipc
