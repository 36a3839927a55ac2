import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '@fontsource/atkinson-hyperlegible/latin-400.css';
import '@fontsource/atkinson-hyperlegible/latin-700.css';
import '@fontsource/lexend/latin-400.css';
import '@fontsource/lexend/latin-700.css';
import './styles/index.css';
import { IS_CARET_POPUP, detectDesktopApp } from './bridge/native';
import { followColorSchemeMeta } from './colorScheme';
import { loadEmbeddedEngine } from './engine';
import { installInputGuards } from './inputGuards';
import { CaretPopupApp } from './app/CaretPopupApp';
import { MainWindowApp } from './app/MainWindowApp';

installInputGuards();
followColorSchemeMeta();
// A browser has only the page's own dictionary: its data starts loading at once. The desktop
// program answers from its own lexicon and loads it only when that fails.
if (!detectDesktopApp()) void loadEmbeddedEngine().catch(() => {});

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(<StrictMode>{IS_CARET_POPUP ? <CaretPopupApp /> : <MainWindowApp />}</StrictMode>);
}
