import { useQuery } from '@tanstack/react-query';
import { useMemo } from 'react';

import { bedsQuery, cropsQuery, plantingsQuery } from '../../lib/queries/garden';
import type { Bed, Crop, Planting } from '../../lib/shapes';

const noBeds: Bed[] = [];
const noCrops: Crop[] = [];
const noPlantings: Planting[] = [];

/** Each bed's plantings in list order; plantings without a bed are left out. */
export function plantingsByBed(plantings: readonly Planting[]): Map<number, Planting[]> {
  const byBed = new Map<number, Planting[]>();
  for (const planting of plantings) {
    if (planting.bed_id === null) continue;
    const list = byBed.get(planting.bed_id);
    if (list) list.push(planting);
    else byBed.set(planting.bed_id, [planting]);
  }
  return byBed;
}

/** Beds and crops of every year and the plantings of `year`, each an empty list until loaded. */
export function useGardenData(year: number) {
  const beds = useQuery(bedsQuery);
  const crops = useQuery(cropsQuery);
  const plantings = useQuery(plantingsQuery(year));
  const plantingList = plantings.data ?? noPlantings;
  const byBed = useMemo(() => plantingsByBed(plantingList), [plantingList]);
  return {
    beds: beds.data ?? noBeds,
    crops: crops.data ?? noCrops,
    plantings: plantingList,
    plantingsByBed: byBed,
    loading: beds.isLoading || crops.isLoading || plantings.isLoading,
  };
}
