// Kept only for the engine's figures test, which another part of the page owns; everything else
// imports lang/languages itself. Remove together with that import.
export * from './lang/languages';
