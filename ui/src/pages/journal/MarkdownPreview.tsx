import { createContext, useContext, type ComponentProps, type MouseEvent } from 'react';
import Markdown, { type Components, type ExtraProps } from 'react-markdown';
import remarkGfm from 'remark-gfm';

import './MarkdownPreview.css';

// Raw HTML in the text reaches the screen as plain text (react-markdown's default without a raw
// HTML plugin), and addresses with a scheme other than http(s), irc(s), mailto and xmpp are
// emptied by its default address rule.

// The window never navigates away from the page: a link that asks for a new window is handed to
// the system's browser by the shell. In-page links (footnotes) scroll within the preview instead,
// because a bare "#…" address would be taken by the router for a page.
function PreviewLink({ node: _node, href, ...props }: ComponentProps<'a'> & { node?: unknown }) {
  if (href?.startsWith('#')) {
    const scrollToTarget = (event: MouseEvent<HTMLAnchorElement>) => {
      event.preventDefault();
      document.getElementById(decodeURIComponent(href.slice(1)))?.scrollIntoView();
    };
    return <a href={href} onClick={scrollToTarget} {...props} />;
  }
  return <a href={href} target="_blank" rel="noreferrer" {...props} />;
}

type MarkdownNode = NonNullable<ExtraProps['node']>['children'][number];

/** The text of a list item's own line: its words, not those of the lists nested in it. */
function ownText(nodes: readonly MarkdownNode[]): string {
  return nodes
    .map((node) => {
      if (node.type === 'text') return node.value;
      if (node.type !== 'element' || node.tagName === 'ul' || node.tagName === 'ol') return '';
      return ownText(node.children);
    })
    .join('')
    .replace(/\s+/g, ' ')
    .trim();
}

// A task's check box is named by its task: a box without a name reads only as "checkbox".
const TaskText = createContext<string | undefined>(undefined);

function PreviewItem({ node, ...props }: ComponentProps<'li'> & ExtraProps) {
  if (!props.className?.includes('task-list-item')) return <li {...props} />;
  return (
    <TaskText.Provider value={ownText(node?.children ?? [])}>
      <li {...props} />
    </TaskText.Provider>
  );
}

function PreviewInput({ node: _node, ...props }: ComponentProps<'input'> & ExtraProps) {
  const task = useContext(TaskText);
  return <input aria-label={props.type === 'checkbox' ? task : undefined} {...props} />;
}

const components: Components = { a: PreviewLink, li: PreviewItem, input: PreviewInput };

export function MarkdownPreview({ text }: { text: string }) {
  return (
    <div className="markdown-preview text-sm">
      <Markdown remarkPlugins={[remarkGfm]} components={components}>
        {text}
      </Markdown>
    </div>
  );
}
