#pragma once
// The SELECT, INSERT and UPDATE texts of a table, written once from its declaration
// (db/columns.hpp) and kept for the life of the process.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "db/columns.hpp"

namespace fennmoor::db {

// "SELECT <fields that are not derived, in declaration order> FROM <table> [<alias>] [<joins>]";
// callers append their WHERE and ORDER BY.
template <class Record>
const std::string& select_sql() {
    static_assert(names_its_fields<Record>(), "the columns declaration names a field the record does not have");
    static const std::string text = [] {
        constexpr Columns c = columns<Record>();
        std::string out = "SELECT ";
        bool first = true;
        for (auto name : field_names<Record>()) {
            if (is_derived<Record>(name)) continue;
            if (!first) out += ", ";
            first = false;
            if (const auto joined = joined_of<Record>(name); !joined.empty()) {
                out += joined;
                continue;
            }
            if (!c.alias.empty()) (out += c.alias) += '.';
            out += name;
        }
        (out += " FROM ") += c.table;
        if (!c.alias.empty()) (out += ' ') += c.alias;
        if (!c.joins.empty()) (out += ' ') += c.joins;
        return out;
    }();
    return text;
}

// What a field is to its table (FENNMOOR_TABLE).
template <class Record>
constexpr ipc::FieldRole role_of(std::string_view field) {
    constexpr auto names = field_names<Record>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == field) return Record::roles[i];
    }
    throw "the record has no such field";
}

// The position among a payload's fields of its key, the field its record declares `key`: a
// payload that holds it updates the row it names, one without it inserts. The field count for a
// payload that only inserts.
template <class Payload>
inline constexpr std::size_t kKeyOf = [] {
    constexpr auto names = field_names<Payload>();
    std::size_t found = names.size();
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (role_of<typename Payload::stored_as>(names[i]) == ipc::FieldRole::Key) found = i;
    }
    return found;
}();

// The record's SELECT of one row by its row id, bound to ?1. Every table's id is its INTEGER
// PRIMARY KEY, so the row id is the id an insert reports and a command's arguments name.
template <class Record>
const std::string& select_by_id_sql() {
    static const std::string text = [] {
        constexpr Columns c = columns<Record>();
        std::string out = select_sql<Record>() + " WHERE ";
        if (!c.alias.empty()) (out += c.alias) += '.';
        return out + "rowid = ?1";
    }();
    return text;
}

// "DELETE FROM <table> WHERE rowid = ?1".
template <class Record>
const std::string& delete_by_id_sql() {
    static const std::string text = "DELETE FROM " + std::string(columns<Record>().table) + " WHERE rowid = ?1";
    return text;
}

// The columns a payload writes: its fields but its key.
template <class Payload>
constexpr auto written_names() {
    constexpr auto names = field_names<Payload>();
    std::array<std::string_view, names.size() - (kKeyOf<Payload> < names.size())> out{};
    std::size_t at = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != kKeyOf<Payload>) out[at++] = names[i];
    }
    return out;
}

// "INSERT INTO t (c1, ..., cn[, created_at, updated_at]) VALUES (?1, ..., ?n[, ?n+1, ?n+1])", and
// with conflict columns "ON CONFLICT(k, ...) DO UPDATE SET c = excluded.c, ..." for every other
// column (updated_at included, created_at kept).
template <class Payload>
const std::string& insert_sql() {
    static const std::string text = [] {
        constexpr Columns w = writes<Payload>();
        constexpr auto names = written_names<Payload>();
        std::string listed;
        std::string values;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (i) listed += ", ", values += ", ";
            listed += names[i];
            (values += '?') += std::to_string(i + 1);
        }
        if (w.stamps == Stamps::Both) {
            listed += ", created_at, updated_at";
            const std::string now = "?" + std::to_string(names.size() + 1);
            values += ", " + now + ", " + now;
        }
        std::string out = "INSERT INTO " + std::string(w.table) + " (" + listed + ") VALUES (" + values + ")";
        if (!w.conflict.empty()) {
            (out += " ON CONFLICT(") += w.conflict;
            out += ") DO UPDATE SET ";
            bool first = true;
            auto set = [&](std::string_view name) {
                if (!first) out += ", ";
                first = false;
                ((((out += name) += " = excluded.") += name));
            };
            for (auto name : names) {
                if (!lists_column(w.conflict, name)) set(name);
            }
            if (w.stamps == Stamps::Both) set("updated_at");
        }
        return out;
    }();
    return text;
}

// "UPDATE t SET c1=?1, ..., cn=?n[, updated_at=?n+1] WHERE <key>=?k".
template <class Payload>
const std::string& update_sql() {
    static const std::string text = [] {
        constexpr Columns w = writes<Payload>();
        constexpr auto names = written_names<Payload>();
        std::string out = "UPDATE " + std::string(w.table) + " SET ";
        std::size_t index = 0;
        for (auto name : names) {
            if (index) out += ", ";
            ((out += name) += "=?") += std::to_string(++index);
        }
        if (w.stamps == Stamps::Both) (out += ", updated_at=?") += std::to_string(++index);
        static_assert(kKeyOf<Payload> < field_names<Payload>().size(), "an update needs the payload's key");
        ((out += " WHERE ") += field_names<Payload>()[kKeyOf<Payload>]) += "=?";
        out += std::to_string(++index);
        return out;
    }();
    return text;
}

// A result record's field that its own insert writes: a column of its table that is neither its
// key nor a column read only, such as a timestamp (those take their columns' defaults).
template <class Record>
constexpr bool is_inserted_stored(std::string_view name) {
    return role_of<Record>(name) == ipc::FieldRole::Stored && joined_of<Record>(name).empty();
}

// "INSERT INTO t (c1, ..., cn) VALUES (?1, ..., ?n)" over the fields is_inserted_stored names.
template <class Record>
const std::string& insert_stored_sql() {
    static const std::string text = [] {
        std::string names;
        std::string values;
        int index = 0;
        for (auto name : field_names<Record>()) {
            if (!is_inserted_stored<Record>(name)) continue;
            if (index) names += ", ", values += ", ";
            names += name;
            (values += '?') += std::to_string(++index);
        }
        return "INSERT INTO " + std::string(columns<Record>().table) + " (" + names + ") VALUES (" + values + ")";
    }();
    return text;
}

}  // namespace fennmoor::db
