#pragma once
// Records of the journal: one dated Markdown entry a day with its tags, and what searches and
// the calendars read of it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ipc/record.hpp"

namespace fennmoor::models {

FENNMOOR_RECORD(JournalEntry,
    (std::int64_t, id),
    (std::string, entry_date),
    (std::string, text),
    (std::vector<std::string>, tags),
    (std::string, created_at),
    (std::string, updated_at));

// There is no id: the date is the key.
FENNMOOR_RECORD(JournalEntryUpsert,
    (std::string, entry_date),
    (std::string, text),
    (std::vector<std::string>, tags));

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

}  // namespace fennmoor::models::journal
