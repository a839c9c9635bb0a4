import { invokeCommand } from '../invoke';

export const getAppInfo = () => invokeCommand('get_app_info');
