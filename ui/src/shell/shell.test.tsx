import { act, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';

import { queryClient } from '../lib/queryClient';
import { installChannel, removeChannel, type ChannelCall } from '../test-channel';
import { App } from './App';
import { isActivePath, navGroups } from './navigation';

const profile = (farm_name: string, description = '') => ({ farm_name, description, location: '', owner_name: '' });

function start(hash: string, answer: Parameters<typeof installChannel>[0]['get_farm_profile']) {
  window.location.hash = hash;
  const calls = installChannel({ get_farm_profile: answer, set_title: () => ({ value: null }) });
  render(<App />);
  return calls;
}

const titles = (calls: ChannelCall[]) => calls.filter((c) => c.name === 'set_title').map((c) => c.args.title);
const activeLinks = () => screen.queryAllByRole('link', { current: 'page' }).map((link) => link.textContent);

afterEach(() => {
  removeChannel();
  queryClient.clear();
});

describe('navigation', () => {
  it('holds seven groups of 25 available modules in their order', () => {
    expect(navGroups.map((g) => g.title)).toEqual([
      'Home', 'Foundation', 'Core Farm', 'Household', 'Planning', 'Home Maintenance', 'Finance & Equipment',
    ]);
    const modules = navGroups.flatMap((g) => g.modules);
    expect(modules).toHaveLength(25);
    expect(modules.every((m) => m.available)).toBe(true);
    expect(new Set(modules.map((m) => m.id)).size).toBe(25);
  });

  it.each([
    ['/', '/', true],
    ['/journal', '/', false],
    ['/maintenance/annual', '/maintenance', true],
    ['/maintenance/annual', '/maintenance/annual', true],
    ['/maintenance', '/maintenance/annual', false],
    ['/finance/goals', '/finance', true],
    ['/financeplus', '/finance', false],
    ['/settings', '/settings', true],
  ])('at %s the link to %s is active: %s', (current, link, active) => {
    expect(isActivePath(current, link)).toBe(active);
  });

  it.each([
    ['#/maintenance/annual', ['Maintenance Tasks', 'Annual Schedule']],
    ['#/finance/goals', ['Financial Overview', 'Financial Goals']],
    ['#/journal', ['Daily Journal']],
    ['#/', ['Dashboard']],
    ['#/settings', ['Settings']],
  ])('at %s the sidebar marks %j', async (hash, labels) => {
    start(hash, () => ({ value: profile('') }));
    expect(activeLinks()).toEqual(labels);
    await waitFor(() => expect(screen.getByText('My Fennmoor')).toBeTruthy());
  });

  it('renders nothing at all for a path that names no page', () => {
    start('#/no-such-page', () => ({ value: profile('') }));
    expect(document.body.querySelector('aside')).toBeNull();
    expect(screen.queryByRole('banner')).toBeNull();
  });
});

describe('the farm profile in the shell', () => {
  it('shows the trimmed names and sets the window title once the profile arrives', async () => {
    const calls = start('#/', () => ({ value: profile('  Hill Farm\t', ' Roots and greens ') }));
    expect(screen.getAllByText(/My Fennmoor/).length).toBeGreaterThan(0);
    expect(titles(calls)).toEqual([]);
    await waitFor(() => expect(screen.getByText('Hill Farm')).toBeTruthy());
    // The dashboard under "/" shows the description too; this is the sidebar's.
    expect(within(screen.getByRole('complementary')).getByText('Roots and greens')).toBeTruthy();
    expect(screen.getByRole('banner').textContent).toMatch(/^Hill Farm · /);
    expect(new Set(titles(calls))).toEqual(new Set(['Fennmoor · Hill Farm']));
  });

  it('falls back to the defaults and the plain title for a name of only spaces', async () => {
    const calls = start('#/', () => ({ value: profile('   ') }));
    await waitFor(() => expect(titles(calls)).toContain('Fennmoor'));
    expect(new Set(titles(calls))).toEqual(new Set(['Fennmoor']));
    expect(screen.getByText('My Fennmoor')).toBeTruthy();
    expect(screen.getByText('Fennmoor App')).toBeTruthy();
  });

  it('follows a stored profile put into the cache', async () => {
    const calls = start('#/', () => ({ value: profile('Hill Farm') }));
    await waitFor(() => expect(screen.getByText('Hill Farm')).toBeTruthy());
    act(() => queryClient.setQueryData(['farm-profile'], profile('')));
    await waitFor(() => expect(screen.getByText('My Fennmoor')).toBeTruthy());
    expect(titles(calls).at(-1)).toBe('Fennmoor');
  });

  it('keeps the defaults and the title when the profile cannot be read', async () => {
    const calls = start('#/', () => ({ error: 'database error: no such table: app_meta' }));
    await waitFor(() => expect(calls.filter((c) => c.name === 'get_farm_profile')).toHaveLength(2), { timeout: 3000 });
    expect(screen.getByText('My Fennmoor')).toBeTruthy();
    expect(screen.getByText('Fennmoor App')).toBeTruthy();
    expect(titles(calls)).toEqual([]);
  });

  it('ignores a window that refuses the title', async () => {
    window.location.hash = '#/';
    installChannel({
      get_farm_profile: () => ({ value: profile('Hill Farm') }),
      set_title: () => ({ error: 'Command set_title not allowed by ACL' }),
    });
    render(<App />);
    await waitFor(() => expect(screen.getByText('Hill Farm')).toBeTruthy());
  });

  it('formats the top bar\'s date with a formatter made once, not a new one at every render', async () => {
    // Building a locale date formatter costs milliseconds; the bar renders at every profile change.
    const made = [
      vi.spyOn(Intl, 'DateTimeFormat'),
      vi.spyOn(Date.prototype, 'toLocaleDateString'),
      vi.spyOn(Date.prototype, 'toLocaleString'),
      vi.spyOn(Date.prototype, 'toLocaleTimeString'),
    ];
    try {
      start('#/settings', () => ({ value: profile('Hill Farm') }));
      await waitFor(() => expect(screen.getByRole('banner').textContent).toMatch(/^Hill Farm · \w{3}, \w{3} \d{1,2}$/));
      act(() => queryClient.setQueryData(['farm-profile'], profile('Low Farm')));
      await waitFor(() => expect(screen.getByRole('banner').textContent).toMatch(/^Low Farm · /));
      expect(made.map((spy) => spy.mock.calls.length)).toEqual([0, 0, 0, 0]);
    } finally {
      made.forEach((spy) => spy.mockRestore());
    }
  });
});
