#pragma once
// Records of the journal: one dated Markdown entry a day with its tags, and what searches and
// the calendars read of it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "db/columns.hpp"
#include "ipc/record.hpp"

namespace fennmoor::models {

// The tags are kept as one text (journal::kTagText).
// There is no id: the date is the key, and a second entry for a day replaces the first.
FENNMOOR_TABLE(JournalEntry, JournalEntryUpsert,
    (std::int64_t, id, read),
    (std::string, entry_date),
    (std::string, text),
    (std::vector<std::string>, tags),
    (std::string, created_at, read),
    (std::string, updated_at, read));
constexpr db::Columns columns_of(const JournalEntry*) {
    return {.table = "journal_entries", .stamps = db::Stamps::Both, .conflict = "entry_date"};
}

FENNMOOR_RECORD(JournalSearchHit,
    (std::int64_t, id),
    (std::string, entry_date),
    (std::string, snippet),
    (std::vector<std::string>, tags));

FENNMOOR_RECORD(JournalDayIndicator,
    (std::string, entry_date),
    (bool, has_text),
    (std::int64_t, tag_count),
    (std::int64_t, attachment_count));

}  // namespace fennmoor::models

namespace fennmoor::models::journal {

// The stored form of a tag list: each tag trimmed of Unicode white space and lower-cased, blanks
// dropped, sorted by UTF-8 bytes, repeats collapsed, joined with ",".
std::string normalize_tags(const std::vector<std::string>& tags);

// The stored text back into tags: split at ",", each piece trimmed, empty pieces dropped.
std::vector<std::string> split_tags(std::string_view stored);
// The reply's JSON of split_tags(stored), written without the list.
void append_tags_json(std::string& out, std::string_view stored);

inline constexpr db::TextCodec<std::vector<std::string>> kTagText{&split_tags, &normalize_tags, &append_tags_json};

}  // namespace fennmoor::models::journal
