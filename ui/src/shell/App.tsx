import { QueryClientProvider } from '@tanstack/react-query';
import { HashRouter, Route, Routes } from 'react-router-dom';

import { queryClient } from '../lib/queryClient';
import { AppLayout } from './AppLayout';
import { pageRoutes } from './routes';

// No catch-all: a path that names no page renders nothing at all, not even the frame.
export function App() {
  return (
    <QueryClientProvider client={queryClient}>
      <HashRouter>
        <Routes>
          <Route element={<AppLayout />}>
            {pageRoutes.map(({ path, Page }) =>
              path === '/' ? <Route key={path} index element={<Page />} /> : <Route key={path} path={path} element={<Page />} />,
            )}
          </Route>
        </Routes>
      </HashRouter>
    </QueryClientProvider>
  );
}
