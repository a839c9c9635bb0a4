/*
 * Builds a command's argument object by walking the kind of each key, and notes beside it the
 * places a caller can vary. One Builder serves one body: it recurses through optionals, records
 * and lists, extending a JSON pointer as it goes, and chooses texts by key name. The pointers
 * start at the root of the finished object, so they also fit a copy of it.
 */
#include "plain_arguments.hpp"

#include <set>

namespace fennmoor::tools {

// No list may be empty, since the first entry is taken unchecked.
const std::map<std::string_view, std::vector<std::string_view>> kCheckedTexts = {
    {"source_type", {"pantry", "freezer"}},
    {"season", {"summer"}},
    {"entityType", {"journal_entry"}},
    {"dataset", {"journal_entries"}},
};

const std::string kFreeText = "\x02free";

namespace {

using Tag = ipc::Kind::Tag;
using Pointer = ipc::Json::json_pointer;

// Case-sensitive: target_date matches by its substring, created_at by its ending, and weekStart
// only because it is listed.
bool is_date(std::string_view key) {
    static const std::set<std::string_view> ranges = {
        "start", "end", "weekStart", "weekEnd", "expiration", "expected_harvest_start", "expected_harvest_end"};
    return key.find("date") != std::string_view::npos || key.ends_with("_at") || ranges.contains(key);
}

class Builder {
public:
    Builder(const PlainPlaces& places, PlainBody& body) : places_(places), body_(body) {}

    // Optionals and lists pass their key down, so a text inside a list is still chosen by the
    // list's key; a record's fields use their own names. An id in a list called items is noted as
    // /items/0/id.
    ipc::Json value(std::string_view key, const ipc::Kind& kind, const Pointer& at) {
        switch (kind.tag) {
            case Tag::Optional:
                // An upsert without an id inserts; every other optional field is sent.
                if (key == "id") {
                    // Noted although null, so that the tour can find it and put 1 there, turning
                    // the insert into an update.
                    body_.numbers.push_back(at);
                    return nullptr;
                }
                return value(key, *kind.parts[0], at);
            case Tag::Record: {
                ipc::Json object = ipc::Json::object();
                for (const auto& field : kind.fields) {
                    const std::string name(field.name);
                    object[name] = value(field.name, *field.kind, at / name);
                }
                return object;
            }
            case Tag::List: return ipc::Json::array({value(key, *kind.parts[0], at / 0)});
            case Tag::Integer:
            case Tag::Count: body_.numbers.push_back(at); return key == "year" ? kPlainYear : 1;
            case Tag::Number: body_.numbers.push_back(at); return 1.0;
            case Tag::Any: body_.numbers.push_back(at); return ipc::Json::object();
            case Tag::Boolean: body_.flags.push_back(at); return true;
            case Tag::Text: return text(key, at);
            case Tag::Nothing:
            case Tag::Pair: break;
        }
        // Only kinds that break out of the switch get here; the null is a filler, and
        // record_table_access stops on the noted key.
        body_.unbuilt.emplace_back(key);
        return nullptr;
    }

private:
    ipc::Json text(std::string_view key, const Pointer& at) {
        // Checked texts go before the date and path rules. For source_type, pantry is returned and
        // freezer is noted with its place.
        if (const auto checked = kCheckedTexts.find(key); checked != kCheckedTexts.end()) {
            for (std::size_t i = 1; i < checked->second.size(); ++i)
                body_.other_texts.emplace_back(at, checked->second[i]);
            return checked->second.front();
        }
        if (is_date(key)) return kPlainDate;
        if (key == "sourcePath") return places_.source_file.string();
        if (key == "folder" || key == "targetDir") return places_.folder.string();
        return kFreeText;
    }

    const PlainPlaces& places_;
    PlainBody& body_;
};

}  // namespace

PlainBody plain_body(const ipc::Command& command, const PlainPlaces& places) {
    PlainBody body;
    body.json = ipc::Json::object();
    Builder builder(places, body);
    for (const auto& key : command.signature.keys)
        body.json[key.name] = builder.value(key.name, *key.kind, Pointer() / key.name);
    return body;
}

}  // namespace fennmoor::tools
