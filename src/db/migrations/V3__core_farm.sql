-- Phase 2 (Core Farm): beds, crops, plantings, harvests, seeds, garlic tracking.
CREATE TABLE beds (
    id         INTEGER PRIMARY KEY AUTOINCREMENT,
    name       TEXT NOT NULL,
    length_ft  REAL NOT NULL DEFAULT 0,         -- extent along x, feet
    width_ft   REAL NOT NULL DEFAULT 0,         -- extent along y, feet
    x          REAL NOT NULL DEFAULT 0,         -- left edge, feet
    y          REAL NOT NULL DEFAULT 0,         -- top edge, feet
    notes      TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE TABLE crops (
    id               INTEGER PRIMARY KEY AUTOINCREMENT,
    name             TEXT NOT NULL,
    variety          TEXT NOT NULL DEFAULT '',
    days_to_maturity INTEGER,
    frost_tolerance  TEXT,                      -- 'hardy' | 'half-hardy' | 'tender' | NULL
    spacing_inches   REAL,
    color            TEXT NOT NULL DEFAULT '#16a34a',
    notes            TEXT NOT NULL DEFAULT '',
    created_at       TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    UNIQUE(name, variety)
);

CREATE TABLE plantings (
    id                     INTEGER PRIMARY KEY AUTOINCREMENT,
    crop_id                INTEGER NOT NULL REFERENCES crops(id) ON DELETE CASCADE,
    bed_id                 INTEGER REFERENCES beds(id) ON DELETE SET NULL,
    year                   INTEGER NOT NULL,
    seed_start_date        TEXT,
    transplant_date        TEXT,
    planting_date          TEXT,
    expected_harvest_start TEXT,
    expected_harvest_end   TEXT,
    actual_harvest_date    TEXT,
    quantity_planted       INTEGER,
    notes                  TEXT NOT NULL DEFAULT '',
    created_at             TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at             TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_plantings_year ON plantings(year);
CREATE INDEX idx_plantings_bed ON plantings(bed_id, year);

CREATE TABLE harvest_events (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    planting_id INTEGER NOT NULL REFERENCES plantings(id) ON DELETE CASCADE,
    date        TEXT NOT NULL,                  -- YYYY-MM-DD
    quantity    REAL NOT NULL DEFAULT 0,
    unit        TEXT NOT NULL DEFAULT 'lbs',
    disposition TEXT NOT NULL DEFAULT 'fresh',
    notes       TEXT NOT NULL DEFAULT '',
    created_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_harvest_date ON harvest_events(date);
CREATE INDEX idx_harvest_planting ON harvest_events(planting_id);

CREATE TABLE seed_inventory (
    id                 INTEGER PRIMARY KEY AUTOINCREMENT,
    crop_id            INTEGER NOT NULL REFERENCES crops(id) ON DELETE CASCADE,
    source             TEXT NOT NULL DEFAULT '',  -- seed company, or 'saved'
    purchase_date      TEXT,
    quantity_remaining REAL NOT NULL DEFAULT 0,
    quantity_unit      TEXT NOT NULL DEFAULT 'packets',
    viability_notes    TEXT NOT NULL DEFAULT '',
    created_at         TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at         TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_seed_crop ON seed_inventory(crop_id);

CREATE TABLE garlic_records (
    id                      INTEGER PRIMARY KEY AUTOINCREMENT,
    year                    INTEGER NOT NULL,
    variety                 TEXT NOT NULL,
    cloves_planted          INTEGER NOT NULL DEFAULT 0,
    planting_date           TEXT,
    bed_id                  INTEGER REFERENCES beds(id) ON DELETE SET NULL,
    harvest_date            TEXT,
    harvest_weight_lbs      REAL NOT NULL DEFAULT 0,
    cured_weight_lbs        REAL NOT NULL DEFAULT 0,
    replant_cloves          INTEGER NOT NULL DEFAULT 0,
    size_grade_distribution TEXT NOT NULL DEFAULT '{}',  -- JSON object: grade name -> count
    notes                   TEXT NOT NULL DEFAULT '',
    created_at              TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at              TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    UNIQUE(year, variety)
);

CREATE INDEX idx_garlic_year ON garlic_records(year);
