import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';

import { JournalEditor, type JournalDraft, type JournalEditorProps } from './JournalEditor';

// The page's part of a save, played by the test: the save stays under way until the test lets
// the core answer, and the answer then arrives as a new stored entry.
function editorWithSlowSave() {
  const saves: { draft: JournalDraft; answer: () => Promise<void>; fail: () => Promise<void> }[] = [];
  const props: JournalEditorProps = { storedText: '', storedTags: [], isSaving: false, onSave: () => Promise.resolve() };
  const view = render(<JournalEditor {...props} />);
  const rerender = (changes: Partial<JournalEditorProps>) => {
    Object.assign(props, changes);
    view.rerender(<JournalEditor {...props} />);
  };
  props.onSave = (draft) =>
    new Promise<void>((resolve, reject) => {
      rerender({ isSaving: true });
      saves.push({
        draft,
        answer: async () => {
          // The stored entry as the core returns it: tags in their stored order.
          rerender({ isSaving: false, storedText: draft.text, storedTags: [...draft.tags].sort(), updatedAt: '2024-05-01T22:03:12.345Z' });
          resolve();
          await Promise.resolve();
        },
        fail: async () => {
          rerender({ isSaving: false });
          reject('database error: disk I/O error');
          await Promise.resolve().then();
        },
      });
    });
  rerender({});
  return { saves };
}

const textArea = () => screen.getByRole('textbox', { name: 'Entry' }) as HTMLTextAreaElement;
const tagField = () => screen.getByRole('textbox', { name: 'New tag' }) as HTMLInputElement;
const saveButton = () => screen.getByRole('button', { name: /^(Save|Saving…)$/ }) as HTMLButtonElement;
const chips = () => screen.queryAllByRole('button', { name: /^Remove / }).map((b) => b.getAttribute('aria-label'));
const type = (value: string) => fireEvent.change(textArea(), { target: { value } });
const addTag = (value: string, key = 'Enter') => {
  fireEvent.change(tagField(), { target: { value } });
  fireEvent.keyDown(tagField(), { key });
};

describe('JournalEditor', () => {
  it('keeps text typed while a save is under way, and stays unsaved', async () => {
    const { saves } = editorWithSlowSave();
    type('Planted garlic');
    fireEvent.click(saveButton());
    expect(saveButton().textContent).toBe('Saving…');
    type('Planted garlic and onions');
    await saves[0].answer();
    expect(textArea().value).toBe('Planted garlic and onions');
    expect(saveButton().disabled).toBe(false);
    expect(saves[0].draft).toEqual({ text: 'Planted garlic', tags: [] });
  });

  it('takes the stored entry after a save when nothing was typed meanwhile', async () => {
    const { saves } = editorWithSlowSave();
    addTag('zucchini');
    addTag('beans');
    expect(chips()).toEqual(['Remove zucchini', 'Remove beans']);
    fireEvent.keyDown(textArea(), { key: 's', ctrlKey: true });
    expect(saves[0].draft).toEqual({ text: '', tags: ['zucchini', 'beans'] });
    await saves[0].answer();
    expect(chips()).toEqual(['Remove beans', 'Remove zucchini']);
    expect(saveButton().disabled).toBe(true);
    expect(screen.getByText(/^Saved /)).toBeTruthy();
  });

  it('keeps a tag typed into the tag field while a save is under way', async () => {
    const { saves } = editorWithSlowSave();
    type('Rain');
    fireEvent.keyDown(textArea(), { key: 's', metaKey: true });
    fireEvent.change(tagField(), { target: { value: 'weath' } });
    await saves[0].answer();
    expect(tagField().value).toBe('weath');
    expect(textArea().value).toBe('Rain');
  });

  it('keeps the edits and stays unsaved when the save fails', async () => {
    const { saves } = editorWithSlowSave();
    type('Fence mended');
    fireEvent.click(saveButton());
    await saves[0].fail();
    expect(textArea().value).toBe('Fence mended');
    expect(saveButton().disabled).toBe(false);
  });

  it('adds a typed tag trimmed and lower-cased, once, and empties the tag field every time', () => {
    editorWithSlowSave();
    for (const [value, key, expected] of [
      [' Seeds ', 'Enter', ['Remove seeds']],
      ['seeds', ',', ['Remove seeds']],
      ['   ', 'Enter', ['Remove seeds']],
      ['Garlic', ',', ['Remove seeds', 'Remove garlic']],
    ] as const) {
      addTag(value, key);
      expect(chips(), value).toEqual(expected);
      expect(tagField().value).toBe('');
    }
  });

  it('drops the last tag on Backspace in the empty tag field, and marks the entry unsaved', () => {
    editorWithSlowSave();
    addTag('a');
    addTag('b');
    fireEvent.keyDown(tagField(), { key: 'Backspace' });
    expect(chips()).toEqual(['Remove a']);
    expect(saveButton().disabled).toBe(false);
  });

  it('shows the saved time without building a locale formatter at every keystroke', () => {
    const made = [vi.spyOn(Intl, 'DateTimeFormat'), vi.spyOn(Date.prototype, 'toLocaleTimeString')];
    try {
      render(<JournalEditor storedText="" storedTags={[]} isSaving={false} onSave={() => Promise.resolve()} updatedAt="2024-05-01T22:03:12.345Z" />);
      for (const text of ['G', 'Ga', 'Gar']) type(text);
      expect(screen.getByText(/^Saved \d{1,2}:\d{2}/)).toBeTruthy();
      expect(made.map((spy) => spy.mock.calls.length)).toEqual([0, 0]);
    } finally {
      made.forEach((spy) => spy.mockRestore());
    }
  });
});
