import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import '@fontsource/atkinson-hyperlegible/latin-400.css';
import '@fontsource/atkinson-hyperlegible/latin-700.css';
import '@fontsource/lexend/latin-400.css';
import '@fontsource/lexend/latin-700.css';
import './styles/index.css';
import { IS_CARET_POPUP } from './bridge/native';
import { followColorSchemeMeta } from './colorScheme';
import { installInputGuards } from './inputGuards';
import { CaretPopupApp } from './app/CaretPopupApp';
import { MainWindowApp } from './app/MainWindowApp';

installInputGuards();
followColorSchemeMeta();

const root = document.getElementById('root');
if (root) {
  createRoot(root).render(<StrictMode>{IS_CARET_POPUP ? <CaretPopupApp /> : <MainWindowApp />}</StrictMode>);
}
