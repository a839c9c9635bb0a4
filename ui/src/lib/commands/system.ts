import { invokeCommand } from '../invoke';
import { AppInfo } from '../shapes';

export const getAppInfo = () => invokeCommand('get_app_info', {}, AppInfo);
