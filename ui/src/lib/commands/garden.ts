import { invokeCommand } from '../invoke';
import type { BedUpsert, CropUpsert, PlantingUpsert } from '../shapes';

export const listBeds = () => invokeCommand('list_beds');
export const upsertBed = (payload: BedUpsert) => invokeCommand('upsert_bed', { payload });
export const deleteBed = (id: number) => invokeCommand('delete_bed', { id });

export const listCrops = () => invokeCommand('list_crops');
export const upsertCrop = (payload: CropUpsert) => invokeCommand('upsert_crop', { payload });
export const deleteCrop = (id: number) => invokeCommand('delete_crop', { id });

export const listPlantingsByYear = (year: number) => invokeCommand('list_plantings_by_year', { year });
export const upsertPlanting = (payload: PlantingUpsert) => invokeCommand('upsert_planting', { payload });
export const setPlantingBed = (plantingId: number, bedId: number | null) =>
  invokeCommand('set_planting_bed', { plantingId, bedId });
export const deletePlanting = (id: number) => invokeCommand('delete_planting', { id });
