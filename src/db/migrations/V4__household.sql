-- Phase 3 (Household): pantry, freezer, meal plan.
CREATE TABLE pantry_items (
    id                INTEGER PRIMARY KEY AUTOINCREMENT,
    name              TEXT NOT NULL,
    category          TEXT NOT NULL,            -- 'canned' | 'dry' | 'preserve' | 'spice' | 'beverage' | 'other'
    quantity          REAL NOT NULL DEFAULT 0,
    unit              TEXT NOT NULL DEFAULT 'each',
    location          TEXT NOT NULL DEFAULT '',
    date_added        TEXT,                     -- YYYY-MM-DD
    expiration        TEXT,                     -- YYYY-MM-DD
    is_home_canned    INTEGER NOT NULL DEFAULT 0,
    canning_date      TEXT,
    canning_batch     TEXT,
    headspace_inches  REAL,
    processing_method TEXT,                     -- 'water-bath' | 'pressure' | 'fermented' | 'other'
    notes             TEXT NOT NULL DEFAULT '',
    created_at        TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at        TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_pantry_category ON pantry_items(category);
CREATE INDEX idx_pantry_date ON pantry_items(date_added);

CREATE TABLE freezer_items (
    id            INTEGER PRIMARY KEY AUTOINCREMENT,
    cut           TEXT NOT NULL,
    source        TEXT NOT NULL DEFAULT 'store',  -- 'hunter' | 'farmer' | 'store' | 'wild'
    source_name   TEXT NOT NULL DEFAULT '',
    date_frozen   TEXT,                           -- YYYY-MM-DD
    weight_lbs    REAL NOT NULL DEFAULT 0,
    package_count INTEGER NOT NULL DEFAULT 1,
    notes         TEXT NOT NULL DEFAULT '',
    created_at    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at    TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_freezer_date ON freezer_items(date_frozen);
CREATE INDEX idx_freezer_source ON freezer_items(source);

CREATE TABLE meals (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    date        TEXT NOT NULL,                  -- YYYY-MM-DD
    meal_type   TEXT NOT NULL,                  -- 'breakfast' | 'lunch' | 'dinner'
    description TEXT NOT NULL DEFAULT '',
    notes       TEXT NOT NULL DEFAULT '',
    consumed    INTEGER NOT NULL DEFAULT 0,
    consumed_at TEXT,
    created_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    updated_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now')),
    UNIQUE(date, meal_type)
);

CREATE INDEX idx_meals_date ON meals(date);

CREATE TABLE meal_ingredients (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    meal_id     INTEGER NOT NULL REFERENCES meals(id) ON DELETE CASCADE,
    source_type TEXT NOT NULL,                  -- 'pantry' | 'freezer'
    source_id   INTEGER NOT NULL,               -- pantry_items.id or freezer_items.id by source_type (no FK: the source may be deleted)
    quantity    REAL NOT NULL DEFAULT 0,        -- pantry item's unit, or lbs for freezer
    notes       TEXT NOT NULL DEFAULT '',
    created_at  TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ', 'now'))
);

CREATE INDEX idx_meal_ingredients_meal ON meal_ingredients(meal_id);
