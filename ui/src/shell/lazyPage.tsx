import type { ComponentType, ReactNode } from 'react';

/** A page component whose module is loaded on its first render, or before it by `load`. */
export interface LazyPage {
  (): ReactNode;
  load(): Promise<void>;
}

/**
 * The page that `importer` resolves to, its module evaluated only when the page is first wanted.
 * Once loaded it renders at once: unlike `React.lazy`, it suspends only while the module is still
 * on its way, so that a page loaded before the first render is drawn in the first frame.
 */
export function lazyPage(importer: () => Promise<ComponentType>): LazyPage {
  let Loaded: ComponentType | undefined;
  let loading: Promise<void> | undefined;
  const load = () =>
    (loading ??= importer().then((Page) => {
      Loaded = Page;
    }));
  function Page() {
    // Thrown, as `React.lazy` does: with `use`, a render after the module came would have to
    // call it again, on a page that never waited it would suspend once all the same.
    if (!Loaded) throw load();
    return <Loaded />;
  }
  return Object.assign(Page, { load });
}
