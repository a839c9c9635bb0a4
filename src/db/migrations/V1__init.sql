-- Phase 0 (Init): application key-value settings.
CREATE TABLE IF NOT EXISTS app_meta (
    key        TEXT PRIMARY KEY,
    value      TEXT NOT NULL,
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

-- Seeded only when absent, so an existing value is never replaced.
INSERT INTO app_meta (key, value)
VALUES ('schema_initialized_at', strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
ON CONFLICT(key) DO NOTHING;

INSERT INTO app_meta (key, value)
VALUES ('app_version', '0.1.0')
ON CONFLICT(key) DO NOTHING;
