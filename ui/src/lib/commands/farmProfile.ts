import { invokeCommand } from '../invoke';
import type { FarmProfileUpdate } from '../shapes';

export const getFarmProfile = () => invokeCommand('get_farm_profile');
export const updateFarmProfile = (payload: FarmProfileUpdate) => invokeCommand('update_farm_profile', { payload });
