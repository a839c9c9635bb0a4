import { QueryClientProvider } from '@tanstack/react-query';
import { useState } from 'react';
import { createHashRouter, matchPath, parsePath, RouterProvider, type RouteObject } from 'react-router-dom';

import { queryClient } from '../lib/queryClient';
import { AppLayout } from './AppLayout';
import { navPages } from './navigation';

const nothingAtAll = () => null;

// No catch-all: a path that names no page renders nothing at all, not even the frame. A data
// router, for the blocker with which a page may hold a navigation until it has stored its edits.
const routes: RouteObject[] = [
  {
    element: <AppLayout />,
    ErrorBoundary: nothingAtAll,
    children: navPages.map(({ path, Page }) => (path === '/' ? { index: true, element: <Page /> } : { path, element: <Page /> })),
  },
];

/** Loads the module of the page at the window's address, so that the first render can draw it. */
export function loadFirstPage(): Promise<void> {
  const { pathname = '/' } = parsePath(window.location.hash.slice(1));
  return navPages.find(({ path }) => matchPath(path, pathname))?.Page.load() ?? Promise.resolve();
}

export function App() {
  // Made when the app is, so that it starts from the address it is opened at.
  const [router] = useState(() => createHashRouter(routes));
  return (
    <QueryClientProvider client={queryClient}>
      <RouterProvider router={router} />
    </QueryClientProvider>
  );
}
