import { afterEach, describe, expect, it, vi } from 'vitest';

import { installChannel, removeChannel } from '../test-channel';
import { invokeCommand } from './invoke';

const appInfo = {
  app_version: '0.1.0',
  schema_version: 7,
  db_path: '/data/fennmoor.db',
  attachments_dir: '/data/attachments',
  db_size_bytes: 4096,
};

afterEach(() => {
  removeChannel();
  vi.restoreAllMocks();
});

describe('invokeCommand', () => {
  it('sends the command with an empty object when there are no arguments', async () => {
    const calls = installChannel({ get_app_info: () => ({ value: appInfo }) });
    await invokeCommand('get_app_info');
    expect(calls).toEqual([{ name: 'get_app_info', args: {} }]);
  });

  it('sends a payload under "payload" and resolves with the checked record', async () => {
    const stored = { farm_name: 'Hill Farm', description: '', location: '', owner_name: '' };
    const calls = installChannel({ update_farm_profile: () => ({ value: stored }) });
    await expect(invokeCommand('update_farm_profile', { payload: { farm_name: 'Hill Farm' } })).resolves.toEqual(stored);
    expect(calls).toEqual([{ name: 'update_farm_profile', args: { payload: { farm_name: 'Hill Farm' } } }]);
  });

  it('drops fields that the core sends and the shape does not list', async () => {
    installChannel({ get_app_info: () => ({ value: { ...appInfo, extra: 'x' } }) });
    expect(await invokeCommand('get_app_info')).toEqual(appInfo);
  });

  it('rejects with the core error as its bare text, unwrapped and unlogged', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    installChannel({ get_farm_profile: () => ({ error: 'database error: no such table: app_meta' }) });
    await expect(invokeCommand('get_farm_profile')).rejects.toBe('database error: no such table: app_meta');
    expect(log).not.toHaveBeenCalled();
  });

  it.each([
    ['null', { value: null }],
    ['no value', { raw: JSON.stringify({ ok: true }) }],
  ])('resolves a command that returns nothing when the reply is %s', async (_, answer) => {
    installChannel({ delete_bed: () => answer });
    await expect(invokeCommand('delete_bed', { id: 3 })).resolves.toBeUndefined();
  });

  it.each([
    ['a missing field', { ...appInfo, db_path: undefined }, 'invalid_type', 'string', 'undefined', ['db_path']],
    ['null in a field that is not optional', { ...appInfo, app_version: null }, 'invalid_type', 'string', 'null', ['app_version']],
    ['a text for an integer', { ...appInfo, schema_version: '7' }, 'invalid_type', 'number', 'string', ['schema_version']],
    ['a fraction for an integer', { ...appInfo, schema_version: 7.5 }, 'invalid_type', 'int', 'number', ['schema_version']],
    ['a negative size', { ...appInfo, db_size_bytes: -1 }, 'too_small', 'number >= 0', 'number', ['db_size_bytes']],
    ['0 for a text', { ...appInfo, db_path: 0 }, 'invalid_type', 'string', 'number', ['db_path']],
    ['a list for the record', [appInfo], 'invalid_type', 'object', 'array', []],
  ])('rejects %s with the mismatch and logs the raw reply', async (_, raw, code, expected, received, path) => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {});
    installChannel({ get_app_info: () => ({ value: raw }) });
    const error = await invokeCommand('get_app_info').then(
      () => undefined,
      (e: unknown) => e,
    );
    expect(error).toBeInstanceOf(Error);
    const message = (error as Error).message;
    expect(message.startsWith('Invalid response from get_app_info: ')).toBe(true);
    const issues = JSON.parse(message.slice('Invalid response from get_app_info: '.length));
    expect(issues).toEqual([expect.objectContaining({ code, expected, received, path })]);
    expect(issues[0].message).toEqual(expect.any(String));
    expect(message).toContain('\n  {\n    "code"');
    expect(log).toHaveBeenCalledWith('[shell] get_app_info response failed validation', {
      issues,
      raw: JSON.parse(JSON.stringify(raw)),
    });
  });
});
