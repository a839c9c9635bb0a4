import { Suspense, useEffect, useRef } from 'react';
import { Outlet, useLocation } from 'react-router-dom';

import { arrivesWithFocus, pageHeadingId } from '../lib/pageFocus';
import { Sidebar } from './Sidebar';
import { TopBar } from './TopBar';

export function AppLayout() {
  const main = useRef<HTMLElement>(null);
  const location = useLocation();
  // After the page it leads to is shown, so that the focus takes that page's name.
  useEffect(() => {
    // Only where the focus fell to the document: a field the user has gone on to meanwhile keeps it.
    const fell = document.activeElement === null || document.activeElement === document.body;
    if (arrivesWithFocus(location.state) && fell) main.current?.focus();
  }, [location]);
  return (
    <div className="flex h-full overflow-hidden">
      {/* The first stop of Tab, shown only when focused: past the sidebar's 26 links to the page.
          A button rather than a link to "#main": the route lives in the address's fragment. */}
      <button
        type="button"
        onClick={() => main.current?.focus()}
        className="fixed top-2 left-2 z-50 -translate-y-16 rounded-md bg-primary px-3 py-2 text-sm font-medium text-primary-foreground focus:translate-y-0 focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
      >
        Skip to page
      </button>
      <Sidebar />
      <div className="flex min-w-0 flex-1 flex-col">
        <TopBar />
        {/* In the tab order: the page scrolls by the keyboard's arrows once it has the focus. It
            is named by the page's heading. */}
        <main
          ref={main}
          tabIndex={0}
          aria-labelledby={pageHeadingId}
          className="min-h-0 flex-1 overflow-y-auto focus-visible:outline-2 focus-visible:-outline-offset-2 focus-visible:outline-ring"
        >
          {/* A page not shown before loads its module first; a navigation keeps the page it
              leaves until then, since the router's updates are transitions. */}
          <Suspense>
            <Outlet />
          </Suspense>
        </main>
      </div>
    </div>
  );
}
