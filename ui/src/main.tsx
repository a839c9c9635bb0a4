import './lib/zodWithoutEval';

import { StrictMode, startTransition } from 'react';

import './styles.css';
import { answerWindowClose } from './lib/windowClose';
import { initTheme } from './shell/theme';

// The theme is applied before anything can be drawn; the rest of the app's modules are then
// evaluated in tasks of their own, between which the page stays responsive: in one task, the
// script's start held the main thread for a quarter of a second.
const nextTask = () => new Promise<void>((resolve) => setTimeout(resolve));

initTheme();
answerWindowClose();
await nextTask();
// The page's own font, decoded while the modules load: text laid out before it would be laid out
// again, on fonts of the system found the slow way first. A face that fails leaves those.
const fontReady = document.fonts.load('1em Inter').catch(() => undefined);
const { createRoot } = await import('react-dom/client');
await nextTask();
const { startReplyWorker } = await import('./lib/checkedCall');
await nextTask();
const { App, loadFirstPage } = await import('./shell/App');
await nextTask();
await loadFirstPage();
await fontReady;
const root = createRoot(document.getElementById('root')!);
startTransition(() =>
  root.render(
    <StrictMode>
      <App />
    </StrictMode>,
  ),
);
// Started once the first page is drawn, so that its script loads beside the page's own work.
startReplyWorker();
