// The reading of every payload record that a command of the core takes, with the reason texts of
// the command interface. The cases are made from each record's own field list and sent by name
// through the real command table, so a record is covered as soon as its command is registered;
// the tests of each command keep only what its own records and rules make of a payload.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/core_test.hpp"

namespace fennmoor::testing {
namespace {

using Tag = ipc::Kind::Tag;
using ipc::Json;

// A key of a command that takes a payload record, alone or as a list of them.
struct PayloadKey {
    std::string command;
    std::string key;
    const ipc::Kind* record;
    bool list;
};

void PrintTo(const PayloadKey& key, std::ostream* out) { *out << key.command << " `" << key.key << "`"; }

std::vector<PayloadKey> payload_keys() {
    std::vector<PayloadKey> out;
    const auto table = build_command_table();
    for (const auto& command : table.commands()) {
        for (const auto& key : command.signature.keys) {
            const bool list = key.kind->tag == Tag::List;
            const ipc::Kind* kind = list ? key.kind->parts[0] : key.kind;
            if (kind->tag == Tag::Record) out.push_back({command.name, key.name, kind, list});
        }
    }
    return out;
}

// A value that reads as `kind`.
Json valid(const ipc::Kind& kind) {
    switch (kind.tag) {
        case Tag::Text: return "x";
        case Tag::Boolean: return true;
        case Tag::Integer:
        case Tag::Count: return 1;
        case Tag::Number: return 1.5;
        case Tag::List: return Json::array();
        case Tag::Pair: return Json::array({valid(*kind.parts[0]), valid(*kind.parts[1])});
        case Tag::Record: {
            Json out = Json::object();
            for (const auto& field : kind.fields) out[std::string(field.name)] = valid(*field.kind);
            return out;
        }
        case Tag::Any: return Json::object();
        case Tag::Optional:
        case Tag::Nothing: break;
    }
    return nullptr;
}

// A value of another JSON type than `kind` reads, with the reason that reading it gives; none for
// a kind that takes any value. Integers of the interface are signed 64-bit.
std::optional<std::pair<Json, std::string>> wrong(const ipc::Kind& kind) {
    using Wrong = std::pair<Json, std::string>;
    switch (kind.tag) {
        case Tag::Text: return Wrong{7, "invalid type: integer `7`, expected a string"};
        case Tag::Boolean: return Wrong{1, "invalid type: integer `1`, expected a boolean"};
        case Tag::Integer: return Wrong{Json::parse("2.0"), "invalid type: floating point `2.0`, expected i64"};
        case Tag::Count: return Wrong{"1", "invalid type: string \"1\", expected u64"};
        case Tag::Number: return Wrong{"1", "invalid type: string \"1\", expected f64"};
        case Tag::Optional: return wrong(*kind.parts[0]);
        case Tag::List: return Wrong{Json::object(), "invalid type: map, expected a sequence"};
        case Tag::Pair: return Wrong{Json::object(), "invalid type: map, expected a tuple of size 2"};
        case Tag::Record:
            return Wrong{"x", "invalid type: string \"x\", expected struct " + std::string(kind.record_name)};
        case Tag::Any:
        case Tag::Nothing: break;
    }
    return std::nullopt;
}

struct Case {
    std::string what;
    std::string payload;  // JSON text: a repeated member cannot be built as a value
    std::string reason;
};

// Every generic way a payload of `record` fails to read.
std::vector<Case> failures(const ipc::Kind& record) {
    const auto& fields = record.fields;
    const std::string name(record.record_name);
    const auto count = fields.size();
    auto array_of = [&](std::size_t length) {
        Json elements = Json::array();
        for (std::size_t i = 0; i < length; ++i) elements.push_back(i < count ? valid(*fields[i].kind) : Json(1));
        return ipc::dump_json(elements);
    };
    // The object form with every field valid, but field `changed` left out or replaced.
    auto object_with = [&](std::size_t changed, std::optional<Json> replacement) {
        Json object = Json::object();
        for (std::size_t i = 0; i < count; ++i) {
            if (i != changed)
                object[std::string(fields[i].name)] = valid(*fields[i].kind);
            else if (replacement)
                object[std::string(fields[i].name)] = *replacement;
        }
        return ipc::dump_json(object);
    };
    std::vector<Case> out{
        {"an array one element short", array_of(count - 1),
         "invalid length " + std::to_string(count - 1) + ", expected struct " + name + " with " +
             std::to_string(count) + " elements"},
        {"an array one element long", array_of(count + 1),
         "invalid length " + std::to_string(count + 1) + ", expected fewer elements in array"},
        {"a text", R"("x")", "invalid type: string \"x\", expected struct " + name},
        {"a number", "7", "invalid type: integer `7`, expected struct " + name},
        {"a boolean", "true", "invalid type: boolean `true`, expected struct " + name},
        {"null", "null", "invalid type: null, expected struct " + name},
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::string field(fields[i].name);
        if (fields[i].kind->tag != Tag::Optional) {
            out.push_back({"without " + field, object_with(i, std::nullopt), "missing field `" + field + "`"});
        }
        if (auto bad = wrong(*fields[i].kind)) {
            out.push_back({"with a wrong kind of " + field, object_with(i, bad->first), bad->second});
        }
    }
    const std::string first(fields[0].name);
    const std::string repeated = "{\"" + first + "\":" + ipc::dump_json(valid(*fields[0].kind)) + "," +
                                 object_with(count, std::nullopt).substr(1);
    out.push_back({"with " + first + " twice", repeated, "duplicate field `" + first + "`"});
    return out;
}

class PayloadReading : public CoreTest, public ::testing::WithParamInterface<PayloadKey> {};

TEST_P(PayloadReading, RefusesEveryMalformedPayloadWithItsReasonAndWritesNothing) {
    const auto& [command, key, record, list] = GetParam();
    const auto changes_before = query_text("SELECT total_changes()");
    for (const auto& c : failures(*record)) {
        SCOPED_TRACE(c.what + ": " + c.payload);
        const std::string payload = list ? "[" + c.payload + "]" : c.payload;
        EXPECT_EQ(fail(command, "{\"" + key + "\":" + payload + "}"),
                  "invalid args `" + key + "` for command `" + command + "`: " + c.reason);
    }
    EXPECT_EQ(query_text("SELECT total_changes()"), changes_before);
}

INSTANTIATE_TEST_SUITE_P(EveryPayloadOfTheCommandTable, PayloadReading, ::testing::ValuesIn(payload_keys()),
                         [](const auto& info) { return info.param.command; });

}  // namespace
}  // namespace fennmoor::testing
