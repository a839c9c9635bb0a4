import type { ComponentProps, MouseEvent } from 'react';
import Markdown, { type Components } from 'react-markdown';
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

const components: Components = { a: PreviewLink };

export function MarkdownPreview({ text }: { text: string }) {
  return (
    <div className="markdown-preview text-sm">
      <Markdown remarkPlugins={[remarkGfm]} components={components}>
        {text}
      </Markdown>
    </div>
  );
}
