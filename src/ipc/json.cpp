#include "ipc/json.hpp"

#include <map>
#include <vector>

#include "ipc/json_text.hpp"

namespace fennmoor::ipc {
namespace {

// Builds the value like nlohmann's own DOM parser, except that a repeated member name is kept as
// a second member instead of overwriting the first.
class DomBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(number_integer_t v) { return put(Json(v)); }
    bool number_unsigned(number_unsigned_t v) { return put(Json(v)); }
    bool number_float(number_float_t v, const string_t&) { return put(Json(v)); }
    bool string(string_t& v) { return put(Json(std::move(v))); }
    bool binary(binary_t&) { return false; }
    bool start_object(std::size_t) { return open(Json::object()); }
    bool key(string_t& k) {
        pending_key_ = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

    Json take() { return std::move(root_); }

private:
    Json* put(Json value) {
        if (stack_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            auto& arr = parent.get_ref<Json::array_t&>();
            arr.push_back(std::move(value));
            return &arr.back();
        }
        auto& obj = parent.get_ref<Json::object_t&>();
        obj.emplace_back(std::move(pending_key_), std::move(value));
        return &obj.back().second;
    }
    bool open(Json container) {
        if (stack_.size() >= kMaxDepth) return false;
        stack_.push_back(put(std::move(container)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    Json root_;
    std::vector<Json*> stack_;  // children live in their parent's vector, which grows only at its end
    string_t pending_key_;
};

}  // namespace

std::optional<Json> parse_json(std::string_view text) {
    DomBuilder builder;
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::detail::input_format_t::json, true, false);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok) return std::nullopt;
    return builder.take();
}

std::string dump_json(const Json& value) {
    std::string out;
    append_json_value(out, value);
    return out;
}

Json with_sorted_members(const Json& value) {
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json& element : value.get_ref<const Json::array_t&>()) out.push_back(with_sorted_members(element));
        return out;
    }
    if (!value.is_object()) return value;
    // std::string orders by unsigned bytes, as SQLite's binary collation does.
    std::map<std::string, const Json*> members;
    for (const auto& [name, member] : value.get_ref<const Json::object_t&>()) members[name] = &member;
    Json out = Json::object();
    for (const auto& [name, member] : members) out.emplace(name, with_sorted_members(*member));
    return out;
}

const Json* find_member(const Json& object, std::string_view key) {
    if (!object.is_object()) return nullptr;
    for (const auto& [name, value] : object.get_ref<const Json::object_t&>()) {
        if (name == key) return &value;
    }
    return nullptr;
}

}  // namespace fennmoor::ipc
