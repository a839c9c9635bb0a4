-- Phase 1: Daily Journal (with FTS5) + polymorphic attachments.
CREATE TABLE journal_entries (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    entry_date TEXT NOT NULL UNIQUE,            -- YYYY-MM-DD
    text       TEXT NOT NULL DEFAULT '',
    tags       TEXT NOT NULL DEFAULT '',        -- normalised tags joined with ','
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_journal_entries_date ON journal_entries(entry_date DESC);

-- External-content index: the text lives in journal_entries, the triggers keep it in step.
CREATE VIRTUAL TABLE journal_entries_fts USING fts5(
    text,
    tags,
    entry_date UNINDEXED,
    content='journal_entries',
    content_rowid='id',
    tokenize='porter unicode61'
);

CREATE TRIGGER journal_entries_ai AFTER INSERT ON journal_entries
FOR EACH ROW
BEGIN
    INSERT INTO journal_entries_fts (rowid, text, tags, entry_date)
    VALUES (new.id, new.text, new.tags, new.entry_date);
END;

-- The 'delete' command must be given exactly the values that were indexed.
CREATE TRIGGER journal_entries_ad AFTER DELETE ON journal_entries
FOR EACH ROW
BEGIN
    INSERT INTO journal_entries_fts (journal_entries_fts, rowid, text, tags, entry_date)
    VALUES ('delete', old.id, old.text, old.tags, old.entry_date);
END;

CREATE TRIGGER journal_entries_au AFTER UPDATE ON journal_entries
FOR EACH ROW
BEGIN
    INSERT INTO journal_entries_fts (journal_entries_fts, rowid, text, tags, entry_date)
    VALUES ('delete', old.id, old.text, old.tags, old.entry_date);
    INSERT INTO journal_entries_fts (rowid, text, tags, entry_date)
    VALUES (new.id, new.text, new.tags, new.entry_date);
END;

-- The owner link (entity_type, entity_id) is polymorphic, so it has no foreign key.
CREATE TABLE attachments (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    entity_type        TEXT NOT NULL,           -- e.g. 'journal_entry', 'maintenance_task'
    entity_id          INTEGER NOT NULL,
    filename           TEXT NOT NULL UNIQUE,
    original_filename  TEXT NOT NULL,
    mime_type          TEXT NOT NULL,
    size_bytes         INTEGER NOT NULL,
    thumbnail_filename TEXT,                    -- NULL for non-images
    width              INTEGER,
    height             INTEGER,
    created_at         TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_attachments_entity ON attachments(entity_type, entity_id);
CREATE INDEX idx_attachments_created ON attachments(created_at DESC);
