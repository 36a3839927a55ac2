// The page's language helpers and tables: syllables, inflection rows and tag labels, word-class
// badge colours, writing tips and word histories, antonyms, idioms, the foreign-language table,
// speech locales and the foreign inflection tables. All pure; no React here.

export * from './antonyms';
export * from './foreignInflection';
export * from './idioms';
export * from './inflections';
export * from './languages';
export * from './notes';
export * from './syllables';
export * from './wordClass';
