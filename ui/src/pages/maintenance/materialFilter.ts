import type { MaintenanceMaterial } from '../../lib/shapes';

/** The materials of the type ("all" keeps every one) that hold the search text, case aside, in a field the search covers. */
export function materialsPassingFilters(
  materials: readonly MaintenanceMaterial[],
  type: string,
  search: string,
): MaintenanceMaterial[] {
  const needle = search.trim().toLowerCase();
  return materials.filter(
    (m) =>
      (type === 'all' || m.type === type) &&
      (needle === '' ||
        [m.name, m.brand, m.color_or_spec, m.location_used, m.sku, m.vendor].some((field) =>
          field.toLowerCase().includes(needle),
        )),
  );
}
