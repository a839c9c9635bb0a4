import { QueryClient } from '@tanstack/react-query';

declare module '@tanstack/react-query' {
  interface Register {
    // A failed call rejects with the core's bare message string or with an Error.
    defaultError: unknown;
  }
}

// The page talks to a core in the same process, never to a network: 'always' keeps reads and
// writes from pausing when the web view believes it is offline.
export const queryClient = new QueryClient({
  defaultOptions: {
    queries: {
      staleTime: 30_000,
      retry: 1,
      retryDelay: 1_000,
      refetchOnWindowFocus: false,
      networkMode: 'always',
    },
    mutations: { retry: false, networkMode: 'always' },
  },
});
