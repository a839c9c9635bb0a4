import { invokeCommand } from '../invoke';

export const listBeds = () => invokeCommand('list_beds');

export const listCrops = () => invokeCommand('list_crops');

export const listPlantingsByYear = (year: number) => invokeCommand('list_plantings_by_year', { year });
