import { queryKeys } from '../queryKeys';
import { commandQuery } from './commandQuery';

export const bedsQuery = commandQuery(queryKeys.beds(), 'list_beds');

export const cropsQuery = commandQuery(queryKeys.crops(), 'list_crops');

export const plantingsQuery = (year: number) =>
  commandQuery(queryKeys.plantings(year), 'list_plantings_by_year', { year });
