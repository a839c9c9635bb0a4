import { Eye, Pencil, Save, Tag, X } from 'lucide-react';
import { useEffect, useImperativeHandle, useRef, useState, type KeyboardEvent, type Ref } from 'react';

import { mergeClassNames } from '../../lib/classNames';
import { Badge } from '../../widgets/Badge';
import { Button } from '../../widgets/Button';
import { Input, Textarea } from '../../widgets/fields';
import { MarkdownPreview } from './MarkdownPreview';

export interface JournalDraft {
  text: string;
  tags: string[];
}

/** The entry as the core stored it: its tags in stored order, its time. */
export interface StoredDraft extends JournalDraft {
  updated_at: string;
}

/** What the page asks of the editor before it shows another day, leaves or lets the window close. */
export interface JournalEditorHandle {
  /** Whether something on screen is not stored yet: edits not saved, or a save not answered. */
  hasUnsaved(): boolean;
  /**
   * Stores what is on screen, as Ctrl+S would, once the save under way has been answered; again
   * when more was typed meanwhile. True once all of it is stored, false when a save failed (its
   * message shows beside the editor, and the edits stay).
   */
  settle(): Promise<boolean>;
  /** The text and tags on screen. */
  draft(): JournalDraft;
}

export interface JournalEditorProps {
  storedText: string;
  storedTags: string[];
  /** Completes with the stored entry, rejects when the save failed. */
  onSave: (draft: JournalDraft) => Promise<StoredDraft>;
  isSaving: boolean;
  /** The stored entry's `updated_at`; absent when there is no entry. */
  updatedAt?: string;
  ref?: Ref<JournalEditorHandle>;
}

type Mode = 'edit' | 'preview';

const placeholder =
  'What happened today? Markdown is supported — lists, **bold**, `code`, [links](https://example.com).';

const sameDraft = (a: JournalDraft, b: JournalDraft) =>
  a.text === b.text && a.tags.length === b.tags.length && a.tags.every((tag, i) => tag === b.tags[i]);

// Made once, not at every keystroke's render: building a locale formatter costs milliseconds.
const savedTimeFormat = new Intl.DateTimeFormat(undefined, { hour: 'numeric', minute: '2-digit' });
const savedTime = (updatedAt: string) => savedTimeFormat.format(new Date(updatedAt));

export function JournalEditor({ storedText, storedTags, onSave, isSaving, updatedAt, ref }: JournalEditorProps) {
  const [text, setText] = useState(storedText);
  const [tags, setTags] = useState(storedTags);
  const [tagField, setTagField] = useState('');
  const [mode, setMode] = useState<Mode>('edit');
  const [dirty, setDirty] = useState(false);

  // What is on screen, and where the saves stand, for the replies and the page's questions that
  // come between renders.
  const onScreen = useRef({ text, tags, tagField });
  onScreen.current = { text, tags, tagField };
  const saves = useRef({
    dirty: false,
    pending: 0,
    /**
     * The latest save, once every save sent before it has been answered too (the replies may come
     * in another order): true once the latest is stored.
     */
    latest: Promise.resolve(true),
    /** The `updated_at` of the last reply taken, which then needs no taking again. */
    replied: undefined as string | undefined,
  });
  const markDirty = (value: boolean) => {
    saves.current.dirty = value;
    setDirty(value);
  };

  // Another stored entry (loaded, deleted, or changed elsewhere) replaces the edits. The replies to
  // this editor's own saves are taken as they come, in `save`.
  // The editor starts from the stored entry; its effect acts only once another one comes (a new
  // array of the same tags is the same entry), so that typing which lands before the first effects
  // run is not taken back.
  const storedKey = JSON.stringify([storedText, storedTags, updatedAt ?? null]);
  const shownKey = useRef(storedKey);
  useEffect(() => {
    if (shownKey.current === storedKey) return;
    shownKey.current = storedKey;
    const state = saves.current;
    if (state.pending > 0 || (state.replied !== undefined && state.replied === updatedAt)) return;
    setText(storedText);
    setTags(storedTags);
    setTagField('');
    markDirty(false);
    setMode('edit');
  }, [storedKey, storedText, storedTags, updatedAt]);

  const save = (): Promise<boolean> => {
    const sent = onScreen.current;
    const request = { text: sent.text, tags: sent.tags };
    const state = saves.current;
    state.pending += 1;
    const done = onSave(request).then(
      (stored) => {
        state.pending -= 1;
        state.replied = stored.updated_at;
        // Text typed while the save was under way is kept, and stays unsaved; otherwise the stored
        // copy shows, with its tags in stored order.
        if (!sameDraft(onScreen.current, request)) return true;
        setText(stored.text);
        setTags(stored.tags);
        if (onScreen.current.tagField === sent.tagField) setTagField('');
        markDirty(false);
        setMode('edit');
        return true;
      },
      () => {
        // The failure shows beside the editor; the edits stay and stay unsaved.
        state.pending -= 1;
        return false;
      },
    );
    state.latest = Promise.all([state.latest, done]).then(([, stored]) => stored);
    return done;
  };
  const latestSave = useRef(save);
  latestSave.current = save;

  useImperativeHandle(
    ref,
    () => ({
      hasUnsaved: () => saves.current.dirty || saves.current.pending > 0,
      settle: async () => {
        const state = saves.current;
        while (state.dirty || state.pending > 0) {
          const stored = state.pending > 0 ? await state.latest : await latestSave.current();
          if (!stored) return false;
        }
        return true;
      },
      draft: () => ({ text: onScreen.current.text, tags: onScreen.current.tags }),
    }),
    [],
  );

  const addTag = () => {
    const tag = tagField.trim().toLowerCase();
    setTagField('');
    if (tag === '' || tags.includes(tag)) return;
    setTags([...tags, tag]);
    markDirty(true);
  };

  const removeTag = (index: number) => {
    setTags(tags.filter((_, i) => i !== index));
    markDirty(true);
  };

  const onTextKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 's') {
      event.preventDefault();
      void save();
    }
  };

  const onTagKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'Enter' || event.key === ',') {
      event.preventDefault();
      addTag();
    } else if (event.key === 'Backspace' && tagField === '' && tags.length > 0) {
      removeTag(tags.length - 1);
    }
  };

  const modeButton = (value: Mode, label: string, Icon: typeof Pencil) => (
    <button
      type="button"
      aria-pressed={mode === value}
      onClick={() => setMode(value)}
      className={mergeClassNames(
        'inline-flex items-center gap-1.5 rounded-md px-3 py-1.5 text-sm font-medium transition-colors',
        mode === value ? 'bg-primary text-primary-foreground' : 'hover:bg-accent hover:text-accent-foreground',
      )}
    >
      <Icon className="size-4" />
      {label}
    </button>
  );

  return (
    <div className="flex flex-col gap-4">
      <div className="flex items-center gap-3">
        <div className="inline-flex gap-1 rounded-lg border p-1">
          {modeButton('edit', 'Edit', Pencil)}
          {modeButton('preview', 'Preview', Eye)}
        </div>
        <div className="ml-auto flex items-center gap-3">
          {/* Always there, so that a screen reader hears each new "Saved" as it appears. */}
          <span role="status" className="text-xs text-muted-foreground">
            {updatedAt ? `Saved ${savedTime(updatedAt)}` : null}
          </span>
          <Button size="sm" type="button" onClick={() => void save()} disabled={isSaving || !dirty}>
            <Save className="size-4" />
            {isSaving ? 'Saving…' : 'Save'}
          </Button>
        </div>
      </div>

      {mode === 'edit' ? (
        <Textarea
          aria-label="Entry"
          className="min-h-[340px] font-mono"
          placeholder={placeholder}
          value={text}
          onChange={(event) => {
            setText(event.target.value);
            markDirty(true);
          }}
          onKeyDown={onTextKeyDown}
        />
      ) : (
        <div className="min-h-[340px] rounded-md border p-4">
          {text.trim() === '' ? (
            <p className="text-sm text-muted-foreground">Nothing to preview yet.</p>
          ) : (
            <MarkdownPreview text={text} />
          )}
        </div>
      )}

      <div className="flex flex-col gap-2">
        <h2 className="flex items-center gap-1.5 text-sm font-medium">
          <Tag className="size-4" />
          Tags
        </h2>
        <div className="flex flex-wrap items-center gap-2">
          {tags.map((tag, index) => (
            <Badge key={tag} variant="secondary" className="gap-1">
              {tag}
              <button
                type="button"
                aria-label={`Remove ${tag}`}
                onClick={() => removeTag(index)}
                className="rounded-sm hover:text-destructive"
              >
                <X className="size-3" />
              </button>
            </Badge>
          ))}
          <Input
            aria-label="New tag"
            className="h-8 w-40"
            placeholder="Add a tag…"
            value={tagField}
            onChange={(event) => setTagField(event.target.value)}
            onKeyDown={onTagKeyDown}
          />
        </div>
      </div>
    </div>
  );
}
