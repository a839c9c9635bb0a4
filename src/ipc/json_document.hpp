#pragma once
// A JSON text checked once and read in place. Parsing validates the whole text (strict RFC 8259,
// UTF-8 checked, nesting limited) and records each value as one flat node; strings are decoded
// and numbers converted only when a reader asks for them. A bank statement of twenty thousand
// rows used to cost more to parse into a tree of values than to insert.
//
// A document refers to the text it was parsed from, which must outlive it.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fennmoor::ipc {

// Deeper nesting than this is no payload of ours; refusing it keeps hostile bodies cheap.
inline constexpr std::size_t kMaxDepth = 128;

class JsonValue;

// Where a text stops being JSON: the offset of the first byte that cannot belong to it (the
// text's size when it ends too soon), and why.
struct JsonSyntaxError {
    std::size_t offset = 0;
    std::string_view reason;  // a static text

    bool operator==(const JsonSyntaxError&) const = default;
};

// "invalid JSON at byte <offset>: <reason>", bytes counted from 0.
std::string invalid_json_message(const JsonSyntaxError& error);

class JsonDocument {
public:
    // Integers are read as the JSON library reads them: a non-negative one as Unsigned, a negative
    // one as Integer, and one outside 64 bits as Float (which still knows it was written whole).
    enum class Type : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

    // Fails when the text is not one JSON value, nests deeper than kMaxDepth or holds a number
    // too large for a double. A leading byte-order mark is skipped.
    static std::expected<JsonDocument, JsonSyntaxError> parse(std::string_view text);

    JsonValue root() const;

private:
    friend class JsonValue;
    friend class JsonParser;
    template <class Item>
    friend class JsonChildren;

    struct Node {
        std::uint32_t begin = 0;   // strings: the first byte inside the quotes; numbers: the first byte
        std::uint32_t length = 0;  // strings: the bytes inside the quotes; containers: their children;
                                   // numbers: their bytes
        std::uint32_t next = 0;    // the node after this value and all it holds
        Type type = Type::Null;
        bool escaped = false;  // a string with escapes, decoded when read
        bool whole = false;    // a number written without fraction or exponent
        union {
            bool boolean;
            std::int64_t integer = 0;
            std::uint64_t unsigned_integer;
            double number;
        };
    };

    std::string_view text_;
    std::vector<Node> nodes_;
};

// The elements of an array (Item = JsonValue) or the members of an object (Item = JsonMember),
// walked in document order.
template <class Item>
class JsonChildren {
public:
    class iterator {
    public:
        iterator(const JsonDocument* document, std::uint32_t index) : document_(document), index_(index) {}
        Item operator*() const;
        iterator& operator++();
        bool operator!=(const iterator& other) const { return index_ != other.index_; }

    private:
        const JsonDocument* document_;
        std::uint32_t index_;
    };

    JsonChildren(const JsonDocument* document, std::uint32_t first, std::uint32_t last)
        : document_(document), first_(first), last_(last) {}
    iterator begin() const { return {document_, first_}; }
    iterator end() const { return {document_, last_}; }

private:
    const JsonDocument* document_;
    std::uint32_t first_, last_;
};

struct JsonMember;

// One value of a document; cheap to copy. An object's members keep document order, repeated
// names included, so a record reader can tell a duplicate field from an overwrite.
class JsonValue {
public:
    using Type = JsonDocument::Type;

    JsonValue(const JsonDocument* document, std::uint32_t index) : document_(document), index_(index) {}

    Type type() const { return node().type; }
    bool is_null() const { return type() == Type::Null; }
    bool is_boolean() const { return type() == Type::Boolean; }
    bool is_number() const { return type() == Type::Integer || type() == Type::Unsigned || type() == Type::Float; }
    bool is_string() const { return type() == Type::String; }
    bool is_array() const { return type() == Type::Array; }
    bool is_object() const { return type() == Type::Object; }

    bool boolean() const { return node().boolean; }
    std::int64_t integer() const { return node().integer; }
    std::uint64_t unsigned_integer() const { return node().unsigned_integer; }
    // Any number as a double, integers converted.
    double number() const;
    // A number written without fraction or exponent, whatever its size.
    bool written_whole() const { return node().whole; }
    // A number as it is written in the text.
    std::string_view written() const { return document_->text_.substr(node().begin, node().length); }
    // A string's decoded text.
    std::string string() const;
    // A string's decoded text: the bytes of the document when it has no escapes, else decoded into
    // `scratch`.
    std::string_view text(std::string& scratch) const;

    // An array's elements, or an object's members.
    std::size_t size() const { return node().length; }
    JsonChildren<JsonValue> elements() const { return {document_, index_ + 1, node().next}; }
    JsonChildren<JsonMember> members() const;

    // The first member named `name`, and whether a later member names it again; none when there
    // is none or this is no object.
    struct Named;
    Named named(std::string_view name) const;
    // The first member named `name`; none when there is none or this is no object.
    std::optional<JsonValue> member(std::string_view name) const;

private:
    const JsonDocument::Node& node() const { return document_->nodes_[index_]; }

    const JsonDocument* document_;
    std::uint32_t index_;
};

struct JsonMember {
    JsonValue name;  // a string
    JsonValue value;
};

struct JsonValue::Named {
    std::optional<JsonValue> value;
    bool repeated = false;
};

inline JsonValue JsonDocument::root() const { return JsonValue(this, 0); }

inline JsonChildren<JsonMember> JsonValue::members() const { return {document_, index_ + 1, node().next}; }

template <>
inline JsonValue JsonChildren<JsonValue>::iterator::operator*() const {
    return JsonValue(document_, index_);
}
template <>
inline JsonChildren<JsonValue>::iterator& JsonChildren<JsonValue>::iterator::operator++() {
    index_ = document_->nodes_[index_].next;
    return *this;
}
template <>
inline JsonMember JsonChildren<JsonMember>::iterator::operator*() const {
    return {JsonValue(document_, index_), JsonValue(document_, index_ + 1)};
}
template <>
inline JsonChildren<JsonMember>::iterator& JsonChildren<JsonMember>::iterator::operator++() {
    index_ = document_->nodes_[index_ + 1].next;
    return *this;
}

}  // namespace fennmoor::ipc
