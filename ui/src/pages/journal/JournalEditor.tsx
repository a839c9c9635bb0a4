import { Eye, Pencil, Save, Tag, X } from 'lucide-react';
import { useEffect, useRef, useState, type KeyboardEvent } from 'react';

import { mergeClassNames } from '../../lib/classNames';
import { Badge } from '../../widgets/Badge';
import { Button } from '../../widgets/Button';
import { Input, Textarea } from '../../widgets/fields';
import { MarkdownPreview } from './MarkdownPreview';

export interface JournalDraft {
  text: string;
  tags: string[];
}

export interface JournalEditorProps {
  storedText: string;
  storedTags: string[];
  /** Completes when the entry is stored, rejects when the save failed. */
  onSave: (draft: JournalDraft) => Promise<unknown>;
  isSaving: boolean;
  /** The stored entry's `updated_at`; absent when there is no entry. */
  updatedAt?: string;
}

type Mode = 'edit' | 'preview';

const placeholder =
  'What happened today? Markdown is supported — lists, **bold**, `code`, [links](https://example.com).';

const sameDraft = (a: JournalDraft, b: JournalDraft) =>
  a.text === b.text && a.tags.length === b.tags.length && a.tags.every((tag, i) => tag === b.tags[i]);

// Made once, not at every keystroke's render: building a locale formatter costs milliseconds.
const savedTimeFormat = new Intl.DateTimeFormat(undefined, { hour: 'numeric', minute: '2-digit' });
const savedTime = (updatedAt: string) => savedTimeFormat.format(new Date(updatedAt));

export function JournalEditor({ storedText, storedTags, onSave, isSaving, updatedAt }: JournalEditorProps) {
  const [text, setText] = useState(storedText);
  const [tags, setTags] = useState(storedTags);
  const [tagField, setTagField] = useState('');
  const [mode, setMode] = useState<Mode>('edit');
  const [dirty, setDirty] = useState(false);

  // What is on screen, and what the latest save sent together with the tag field at that moment,
  // for when its reply arrives.
  const onScreen = useRef({ text, tags, tagField });
  onScreen.current = { text, tags, tagField };
  const sent = useRef<(JournalDraft & { tagField: string }) | null>(null);

  // A new stored entry (loaded, saved, deleted) replaces the edits. When it is the reply to a save
  // and the user went on typing while the save was under way, what they typed since is kept and
  // stays unsaved instead of being overwritten by the stored copy.
  const storedKey = JSON.stringify([storedText, storedTags, updatedAt ?? null]);
  useEffect(() => {
    const request = sent.current;
    sent.current = null;
    if (request && !sameDraft(request, onScreen.current)) return;
    setText(storedText);
    setTags(storedTags);
    if (!request || request.tagField === onScreen.current.tagField) setTagField('');
    setDirty(false);
    setMode('edit');
  }, [storedKey]); // storedKey stands for the stored text, tags and time

  const save = () => {
    const request = { text, tags };
    sent.current = { ...request, tagField };
    onSave(request).then(
      () => {
        if (sameDraft(onScreen.current, request)) setDirty(false);
      },
      () => {
        // The failure shows beside the editor; the edits stay and stay unsaved.
        sent.current = null;
      },
    );
  };

  const addTag = () => {
    const tag = tagField.trim().toLowerCase();
    setTagField('');
    if (tag === '' || tags.includes(tag)) return;
    setTags([...tags, tag]);
    setDirty(true);
  };

  const removeTag = (index: number) => {
    setTags(tags.filter((_, i) => i !== index));
    setDirty(true);
  };

  const onTextKeyDown = (event: KeyboardEvent<HTMLTextAreaElement>) => {
    if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 's') {
      event.preventDefault();
      save();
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
          {updatedAt ? <span className="text-xs text-muted-foreground">Saved {savedTime(updatedAt)}</span> : null}
          <Button size="sm" type="button" onClick={save} disabled={isSaving || !dirty}>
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
            setDirty(true);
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
        <h3 className="flex items-center gap-1.5 text-sm font-medium">
          <Tag className="size-4" />
          Tags
        </h3>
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
