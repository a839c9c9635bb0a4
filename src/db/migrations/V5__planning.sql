-- Phase 4 (Planning): annual goals + seasonal tasks (with rollover).
CREATE TABLE annual_goals (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    year             INTEGER NOT NULL,
    description      TEXT NOT NULL,
    category         TEXT NOT NULL,             -- 'garden' | 'household' | 'property' | 'financial' | 'personal'
    target_date      TEXT,                      -- YYYY-MM-DD
    progress_percent INTEGER NOT NULL DEFAULT 0,  -- 0..100
    notes            TEXT NOT NULL DEFAULT '',
    created_at       TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at       TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_goals_year ON annual_goals(year);

CREATE TABLE seasonal_tasks (
    id                  INTEGER PRIMARY KEY AUTOINCREMENT,
    year                INTEGER NOT NULL,
    season              TEXT NOT NULL,          -- 'spring' | 'summer' | 'fall' | 'winter'
    title               TEXT NOT NULL,
    description         TEXT NOT NULL DEFAULT '',
    completed           INTEGER NOT NULL DEFAULT 0,
    completed_at        TEXT,
    rolled_over_from_id INTEGER REFERENCES seasonal_tasks(id) ON DELETE SET NULL,
    created_at          TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at          TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_seasonal_year_season ON seasonal_tasks(year, season);
