import { commandQuery } from './commandQuery';

export const bedsQuery = commandQuery('list_beds');

export const cropsQuery = commandQuery('list_crops');

export const plantingsQuery = (year: number) => commandQuery('list_plantings_by_year', { year });
