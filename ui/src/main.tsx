import './lib/zodWithoutEval';

import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

import './styles.css';
import { answerWindowClose } from './lib/windowClose';
import { App, loadFirstPage } from './shell/App';
import { initTheme } from './shell/theme';

initTheme();
answerWindowClose();
await loadFirstPage();
createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <App />
  </StrictMode>,
);
