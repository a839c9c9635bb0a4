import { z } from 'zod';

import { invokeCommand } from '../invoke';
import { Bed, type BedUpsert, Crop, type CropUpsert, nothing, Planting, type PlantingUpsert } from '../shapes';

export const listBeds = () => invokeCommand('list_beds', {}, z.array(Bed));
export const upsertBed = (payload: BedUpsert) => invokeCommand('upsert_bed', { payload }, Bed);
export const deleteBed = (id: number) => invokeCommand('delete_bed', { id }, nothing);

export const listCrops = () => invokeCommand('list_crops', {}, z.array(Crop));
export const upsertCrop = (payload: CropUpsert) => invokeCommand('upsert_crop', { payload }, Crop);
export const deleteCrop = (id: number) => invokeCommand('delete_crop', { id }, nothing);

export const listPlantingsByYear = (year: number) =>
  invokeCommand('list_plantings_by_year', { year }, z.array(Planting));
export const upsertPlanting = (payload: PlantingUpsert) => invokeCommand('upsert_planting', { payload }, Planting);
export const setPlantingBed = (plantingId: number, bedId: number | null) =>
  invokeCommand('set_planting_bed', { plantingId, bedId }, Planting);
export const deletePlanting = (id: number) => invokeCommand('delete_planting', { id }, nothing);
