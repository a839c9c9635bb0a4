import { invokeCommand } from '../invoke';
import { FarmProfile, type FarmProfileUpdate } from '../shapes';

export const getFarmProfile = () => invokeCommand('get_farm_profile', {}, FarmProfile);

export const updateFarmProfile = (payload: FarmProfileUpdate) =>
  invokeCommand('update_farm_profile', { payload }, FarmProfile);
