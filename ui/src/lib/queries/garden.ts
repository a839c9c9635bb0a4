import { queryOptions } from '@tanstack/react-query';

import { listBeds, listCrops, listPlantingsByYear } from '../commands/garden';
import { queryKeys } from '../queryKeys';

export const bedsQuery = queryOptions({ queryKey: queryKeys.beds(), queryFn: listBeds });

export const cropsQuery = queryOptions({ queryKey: queryKeys.crops(), queryFn: listCrops });

export const plantingsQuery = (year: number) =>
  queryOptions({ queryKey: queryKeys.plantings(year), queryFn: () => listPlantingsByYear(year) });
