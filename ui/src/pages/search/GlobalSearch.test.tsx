import { QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { MemoryRouter } from 'react-router-dom';
import { afterEach, describe, expect, it } from 'vitest';

import { queryClient } from '../../lib/queryClient';
import { installChannel, removeChannel } from '../../test-channel';
import { GlobalSearch } from './GlobalSearch';

const hit = (entity_type: string, id: number, title: string) => ({
  entity_type,
  id,
  title,
  subtitle: null,
  snippet: null,
  date: null,
  path: '/journal',
});

function searchFor(text: string, hits: ReturnType<typeof hit>[]) {
  installChannel({ global_search: () => ({ value: { query: text, hits } }) });
  render(
    <QueryClientProvider client={queryClient}>
      <MemoryRouter>
        <GlobalSearch />
      </MemoryRouter>
    </QueryClientProvider>,
  );
  fireEvent.change(screen.getByRole('searchbox', { name: 'Search' }), { target: { value: text } });
}

afterEach(() => {
  removeChannel();
  queryClient.clear();
});

describe('the top bar search', () => {
  it.each([
    ['hits of a kind the list has no group for are not counted', [hit('journal', 1, 'Garlic planted'), hit('weather', 2, 'Garlic frost')], '1 match'],
    ['no hit the list shows is said as no match', [hit('weather', 2, 'Garlic frost')], 'No matches across journal, tasks, pantry, barter, or crops.'],
  ])('says as many matches as the list shows: %s', async (_case, hits, said) => {
    searchFor('garlic', hits);
    await waitFor(() => expect(screen.getByRole('status').textContent).toBe(said));
    expect(screen.queryAllByRole('button', { name: /^Garlic/ }).map((b) => b.textContent)).toEqual(
      hits.filter((h) => h.entity_type === 'journal').map((h) => h.title),
    );
  });
});
