import { useQuery } from '@tanstack/react-query';
import { Loader2, Search, X } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router-dom';

import type { GlobalSearchHit } from '../../lib/shapes';
import { focusPageOnArrival } from '../../lib/pageFocus';
import { globalSearchQuery, searchMinLength } from '../../lib/queries/search';
import { highlightSegments } from './highlightSegments';
import { searchKindMeta } from './searchKindMeta';

// Linux and Windows keyboards have no Command key; Ctrl+K works everywhere, and the hint says so.
const placeholder = /Mac/.test(navigator.platform)
  ? 'Search journal, tasks, pantry, barter…  (⌘K)'
  : 'Search journal, tasks, pantry, barter…  (Ctrl+K)';

// Long enough for a click on a hit to be handled before the list goes away with the focus.
const closeAfterBlurMs = 150;

const noMatches = 'No matches across journal, tasks, pantry, barter, or crops.';

/** The top bar's search: hits of every kind as the user types, grouped by kind; choosing one opens its page. */
export function GlobalSearch() {
  const [text, setText] = useState('');
  const [open, setOpen] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  const navigate = useNavigate();
  const search = useQuery(globalSearchQuery(text));

  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if ((event.metaKey || event.ctrlKey) && event.key.toLowerCase() === 'k') {
        event.preventDefault();
        input.current?.focus();
        setOpen(true);
      } else if (event.key === 'Escape') {
        setOpen(false);
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const choose = (hit: GlobalSearchHit) => {
    setOpen(false);
    setText('');
    // The chosen hit goes with the list: the focus moves on to the page it opens.
    if (hit.path.startsWith('/')) navigate(hit.path, { state: focusPageOnArrival });
    else window.location.hash = hit.path;
  };

  const shown = open && text.trim().length >= searchMinLength;
  const hits = search.data?.hits ?? [];
  const groups = searchKindMeta
    .map((kind) => ({ ...kind, hits: hits.filter((hit) => hit.entity_type === kind.entityType) }))
    .filter((group) => group.hits.length > 0);
  // What the list shows, which leaves out hits of a kind it has no group for.
  const shownHits = groups.reduce((count, group) => count + group.hits.length, 0);

  return (
    // Focus that moves from the field to a hit (Tab) keeps the list open, so a hit can be chosen by keyboard.
    <div
      className="relative w-full max-w-md"
      onBlur={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget)) setTimeout(() => setOpen(false), closeAfterBlurMs);
      }}
    >
      <Search className="pointer-events-none absolute top-1/2 left-3 size-4 -translate-y-1/2 text-muted-foreground" />
      <input
        ref={input}
        type="search"
        value={text}
        placeholder={placeholder}
        aria-label="Search"
        className="h-9 w-full rounded-md border border-input bg-transparent pr-9 pl-9 text-sm shadow-edge placeholder:text-muted-foreground focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none [&::-webkit-search-cancel-button]:hidden"
        onChange={(event) => {
          setText(event.target.value);
          setOpen(true);
        }}
        onFocus={() => setOpen(true)}
        // A search field empties itself on Escape; here Escape only closes the list.
        onKeyDown={(event) => {
          if (event.key === 'Escape') event.preventDefault();
        }}
      />
      {text !== '' && (
        <button
          type="button"
          aria-label="Clear"
          className="absolute top-1/2 right-2 -translate-y-1/2 rounded p-1 text-muted-foreground hover:text-foreground"
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => setText('')}
        >
          <X className="size-4" />
        </button>
      )}
      {/* The count of what was found, said politely while the user types on. */}
      <div role="status" className="sr-only">
        {shown && !search.isFetching ? (shownHits === 0 ? noMatches : `${shownHits} ${shownHits === 1 ? 'match' : 'matches'}`) : null}
      </div>
      {shown && (
        <div
          data-testid="search-results"
          className="absolute top-full right-0 left-0 z-50 mt-1 overflow-hidden rounded-md border bg-popover text-popover-foreground shadow-lg"
        >
          {search.isFetching ? (
            <div className="flex items-center gap-2 px-3 py-3 text-sm text-muted-foreground">
              <Loader2 className="size-4 animate-spin" />
              Searching…
            </div>
          ) : groups.length === 0 ? (
            <div className="px-3 py-3 text-sm text-muted-foreground">{noMatches}</div>
          ) : (
            <div className="max-h-[28rem] overflow-y-auto">
              {groups.map(({ entityType, label, icon: Icon, hits: groupHits }) => (
                <div key={entityType} role="group" aria-label={label}>
                  <div className="flex items-center gap-1.5 bg-muted px-3 py-1 text-xs font-medium text-muted-foreground uppercase">
                    <Icon className="size-3.5" />
                    {label}
                  </div>
                  {groupHits.map((hit) => (
                    <HitButton key={`${hit.entity_type}-${hit.id}`} hit={hit} onChoose={choose} />
                  ))}
                </div>
              ))}
            </div>
          )}
        </div>
      )}
    </div>
  );
}

function HitButton({ hit, onChoose }: { hit: GlobalSearchHit; onChoose: (hit: GlobalSearchHit) => void }) {
  const segments = highlightSegments(hit.snippet);
  return (
    <button
      type="button"
      className="block w-full px-3 py-2 text-left hover:bg-accent hover:text-accent-foreground focus-visible:bg-accent focus-visible:outline-none"
      onMouseDown={(event) => event.preventDefault()}
      onClick={() => onChoose(hit)}
    >
      <div className="truncate text-sm font-medium">{hit.title}</div>
      {hit.subtitle ? <div className="truncate text-xs text-muted-foreground">{hit.subtitle}</div> : null}
      {segments ? (
        <div className="line-clamp-2 text-xs text-muted-foreground">
          {segments.map((segment, i) =>
            segment.marked ? (
              <mark key={i} className="rounded-sm bg-primary px-0.5 text-primary-foreground">
                {segment.text}
              </mark>
            ) : (
              <span key={i}>{segment.text}</span>
            ),
          )}
        </div>
      ) : null}
    </button>
  );
}
