import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';

import { createRef, useLayoutEffect } from 'react';

import { JournalEditor, type JournalDraft, type JournalEditorHandle, type JournalEditorProps, type StoredDraft } from './JournalEditor';

const nothingStored = (): Promise<StoredDraft> => Promise.resolve({ text: '', tags: [], updated_at: '2024-05-01T22:03:12.345Z' });

// The page's part of a save, played by the test: the save stays under way until the test lets
// the core answer, and the answer then arrives as a new stored entry.
function editorWithSlowSave() {
  const saves: { draft: JournalDraft; answer: () => Promise<void>; fail: () => Promise<void> }[] = [];
  const editor = createRef<JournalEditorHandle>();
  const props: JournalEditorProps = { storedText: '', storedTags: [], isSaving: false, onSave: nothingStored, ref: editor };
  const view = render(<JournalEditor {...props} />);
  const rerender = (changes: Partial<JournalEditorProps>) => {
    Object.assign(props, changes);
    view.rerender(<JournalEditor {...props} />);
  };
  props.onSave = (draft) =>
    new Promise<StoredDraft>((resolve, reject) => {
      rerender({ isSaving: true });
      saves.push({
        draft,
        answer: async () => {
          // The stored entry as the core returns it: tags in their stored order, a time of its own.
          // The page puts it in the cache before the save's promise completes.
          const stored = { text: draft.text, tags: [...draft.tags].sort(), updated_at: `2024-05-01T22:03:${String(10 + saves.length).padStart(2, '0')}.345Z` };
          rerender({ isSaving: false, storedText: stored.text, storedTags: stored.tags, updatedAt: stored.updated_at });
          await act(async () => resolve(stored));
        },
        fail: async () => {
          rerender({ isSaving: false });
          reject('database error: disk I/O error');
          await Promise.resolve().then();
        },
      });
    });
  rerender({});
  return { saves, editor, rerender };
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
      render(<JournalEditor storedText="" storedTags={[]} isSaving={false} onSave={nothingStored} updatedAt="2024-05-01T22:03:12.345Z" />);
      for (const text of ['G', 'Ga', 'Gar']) type(text);
      expect(screen.getByText(/^Saved \d{1,2}:\d{2}/)).toBeTruthy();
      expect(made.map((spy) => spy.mock.calls.length)).toEqual([0, 0]);
    } finally {
      made.forEach((spy) => spy.mockRestore());
    }
  });

  it('shows the stored copy after each of two saves answered in turn, and keeps what was typed after the first', async () => {
    const { saves } = editorWithSlowSave();
    type('Hay');
    fireEvent.keyDown(textArea(), { key: 's', ctrlKey: true });
    type('Hay cut');
    fireEvent.keyDown(textArea(), { key: 's', ctrlKey: true });
    type('Hay cut and baled');
    await saves[0].answer();
    expect(textArea().value).toBe('Hay cut and baled');
    await saves[1].answer();
    expect(textArea().value).toBe('Hay cut and baled');
    expect(saveButton().disabled).toBe(false);
  });

  it('takes another stored entry that is no reply of its own, such as a delete', async () => {
    const { saves, rerender } = editorWithSlowSave();
    type('Lambing');
    fireEvent.click(saveButton());
    await saves[0].answer();
    rerender({ storedText: '', storedTags: [], updatedAt: undefined });
    expect(textArea().value).toBe('');
    expect(saveButton().disabled).toBe(true);
  });
});

describe('settling the editor before it goes', () => {
  it('has nothing unsaved until something is typed or a tag added', async () => {
    const { editor, saves } = editorWithSlowSave();
    expect(editor.current!.hasUnsaved()).toBe(false);
    expect(await editor.current!.settle()).toBe(true);
    expect(saves).toHaveLength(0);
    addTag('rain');
    expect(editor.current!.hasUnsaved()).toBe(true);
    expect(editor.current!.draft()).toEqual({ text: '', tags: ['rain'] });
  });

  it('saves the edits as Ctrl+S would, and is settled once they are stored', async () => {
    const { editor, saves } = editorWithSlowSave();
    type('Fence mended');
    addTag('fence');
    const settled = editor.current!.settle();
    expect(saves.map((s) => s.draft)).toEqual([{ text: 'Fence mended', tags: ['fence'] }]);
    await saves[0].answer();
    expect(await settled).toBe(true);
    expect(editor.current!.hasUnsaved()).toBe(false);
  });

  it('waits for the save under way, then saves what was typed after it', async () => {
    const { editor, saves } = editorWithSlowSave();
    type('Goats');
    fireEvent.click(saveButton());
    type('Goats milked');
    expect(editor.current!.hasUnsaved()).toBe(true);
    const settled = editor.current!.settle();
    expect(saves).toHaveLength(1);
    await saves[0].answer();
    await vi.waitFor(() => expect(saves).toHaveLength(2));
    expect(saves[1].draft.text).toBe('Goats milked');
    await saves[1].answer();
    expect(await settled).toBe(true);
  });

  it('waits for a save under way with nothing typed since, and saves nothing more', async () => {
    const { editor, saves } = editorWithSlowSave();
    type('Bees');
    fireEvent.click(saveButton());
    expect(editor.current!.hasUnsaved()).toBe(true);
    const settled = editor.current!.settle();
    await saves[0].answer();
    expect(await settled).toBe(true);
    expect(saves).toHaveLength(1);
  });

  it('is settled once an earlier save under way is answered after the latest one, instead of hanging', async () => {
    const { editor, saves } = editorWithSlowSave();
    type('Hay');
    fireEvent.keyDown(textArea(), { key: 's', ctrlKey: true });
    type('Hay cut');
    fireEvent.keyDown(textArea(), { key: 's', ctrlKey: true });
    let settled: boolean | undefined;
    void editor.current!.settle().then((stored) => (settled = stored));
    await saves[1].answer();
    expect(settled).toBeUndefined();
    expect(editor.current!.hasUnsaved()).toBe(true);
    // The earlier reply comes as its own task, as the core's replies do.
    await new Promise((next) => setTimeout(next, 0));
    await saves[0].answer();
    await vi.waitFor(() => expect(settled).toBe(true));
    expect(saves).toHaveLength(2);
    expect(textArea().value).toBe('Hay cut');
  });

  it('is not settled when the save fails, and keeps the edits', async () => {
    const { editor, saves } = editorWithSlowSave();
    type('Frost');
    const settled = editor.current!.settle();
    await saves[0].fail();
    expect(await settled).toBe(false);
    expect(textArea().value).toBe('Frost');
    expect(editor.current!.hasUnsaved()).toBe(true);
  });

  it('is not settled when the save under way fails, and sends no other', async () => {
    const { editor, saves } = editorWithSlowSave();
    type('Frost');
    fireEvent.click(saveButton());
    const settled = editor.current!.settle();
    await saves[0].fail();
    expect(await settled).toBe(false);
    expect(saves).toHaveLength(1);
  });

  // A keystroke can land once the editor is drawn and before React has run its effects (a busy
  // page, a window test typing at once); the drawing's own effects must not take the text back.
  it('keeps text typed as soon as the editor is drawn', () => {
    function TypesOnceDrawn() {
      useLayoutEffect(() => {
        type('Lambing started');
      }, []);
      return null;
    }
    render(
      <>
        <JournalEditor storedText="" storedTags={[]} isSaving={false} onSave={nothingStored} />
        <TypesOnceDrawn />
      </>,
    );
    expect(textArea().value).toBe('Lambing started');
    expect(saveButton().disabled).toBe(false);
  });
});
