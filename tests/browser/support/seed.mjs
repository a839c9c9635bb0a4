// One builder for each table's payload, as its upsert command takes it: every field of the payload,
// with plain defaults, and `fields` laid over them. A field added to a table is one line here; a
// name in `fields` that the payload lacks throws (a misspelt field would otherwise be sent beside
// its default and ignored). References (crop_id, planting_id, …) default to null, which their
// commands refuse, so a test names them.

const builder = (table, defaults) => (fields = {}) => {
  for (const name of Object.keys(fields)) {
    if (!Object.hasOwn(defaults, name)) throw new Error(`a ${table} payload has no field "${name}"`);
  }
  return { ...defaults, ...fields };
};

export const bedPayload = builder("bed", { id: null, name: "North", length_ft: 8, width_ft: 4, x: 0, y: 0, notes: "" });

export const cropPayload = builder("crop", {
  id: null,
  name: "Garlic",
  variety: "",
  days_to_maturity: null,
  frost_tolerance: null,
  spacing_inches: null,
  color: "#16a34a",
  notes: "",
});

export const plantingPayload = builder("planting", {
  id: null,
  crop_id: null,
  bed_id: null,
  year: 2025,
  seed_start_date: null,
  transplant_date: null,
  planting_date: null,
  expected_harvest_start: null,
  expected_harvest_end: null,
  actual_harvest_date: null,
  quantity_planted: null,
  notes: "",
});

export const harvestEventPayload = builder("harvest event", {
  id: null,
  planting_id: null,
  date: "2025-07-01",
  quantity: 1,
  unit: "lbs",
  disposition: "fresh",
  notes: "",
});

export const seedPacketPayload = builder("seed packet", {
  id: null,
  crop_id: null,
  source: "saved",
  purchase_date: null,
  quantity_remaining: 1,
  quantity_unit: "packets",
  viability_notes: "",
});

export const garlicRecordPayload = builder("garlic record", {
  id: null,
  year: 2025,
  variety: "Music",
  cloves_planted: 10,
  planting_date: null,
  bed_id: null,
  harvest_date: null,
  harvest_weight_lbs: 0,
  cured_weight_lbs: 0,
  replant_cloves: 0,
  size_grade_distribution: {},
  notes: "",
});

export const journalEntryPayload = builder("journal entry", { entry_date: "2025-06-15", text: "", tags: [] });

export const pantryItemPayload = builder("pantry item", {
  id: null,
  name: "Dilly beans",
  category: "canned",
  quantity: 1,
  unit: "jars",
  location: "cellar",
  date_added: null,
  expiration: null,
  is_home_canned: false,
  canning_date: null,
  canning_batch: null,
  headspace_inches: null,
  processing_method: null,
  notes: "",
});

export const freezerItemPayload = builder("freezer item", {
  id: null,
  cut: "Ground beef",
  source: "farmer",
  source_name: "",
  date_frozen: null,
  weight_lbs: 1,
  package_count: 1,
  notes: "",
});

export const financialTransactionPayload = builder("financial transaction", {
  id: null,
  date: "2025-06-12",
  amount: 1,
  category: "feed",
  description: "",
  payment_method: "cash",
  direction: "out",
  notes: "",
});

export const maintenanceTaskPayload = builder("maintenance task", {
  id: null,
  title: "Fix the gate",
  category: "plumbing",
  priority: "med",
  location: "",
  description: "",
  status: "open",
  opened_at: "2025-06-10",
  completed_at: null,
  cost: 0,
  project_id: null,
});

export const annualGoalPayload = builder("annual goal", {
  id: null,
  year: 2025,
  description: "Fence the orchard",
  category: "garden",
  target_date: null,
  progress_percent: 0,
  notes: "",
});

export const seasonalTaskPayload = builder("seasonal task", { id: null, year: 2025, season: "spring", title: "Sow peas", description: "" });

export const barterExchangePayload = builder("barter exchange", {
  id: null,
  date: "2025-08-01",
  counterparty: "Ann",
  given_item: "",
  given_quantity: "",
  received_item: "",
  received_value: "",
  notes: "",
});
