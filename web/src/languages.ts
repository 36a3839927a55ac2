// The language tables live in lang/; this module keeps the older import path working.
export * from './lang/languages';
