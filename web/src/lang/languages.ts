// The page's language tables: the foreign languages, their names and the speech locales.

export interface ForeignLanguage {
  code: string;
  label: string;
  nativeLabel: string;
  rtl?: boolean;
}

/** The foreign languages in their fixed order (the order of every list and chip row). */
export const FOREIGN_LANGUAGES: readonly ForeignLanguage[] = [
  { code: 'en', label: 'Engelsk', nativeLabel: 'English' },
  { code: 'de', label: 'Tysk', nativeLabel: 'Deutsch' },
  { code: 'es', label: 'Spansk', nativeLabel: 'Español' },
  { code: 'fr', label: 'Fransk', nativeLabel: 'Français' },
  { code: 'ar', label: 'Arabisk', nativeLabel: 'العربية', rtl: true },
  { code: 'uk', label: 'Ukrainsk', nativeLabel: 'Українська' },
  { code: 'ru', label: 'Russisk', nativeLabel: 'Русский' },
  { code: 'th', label: 'Thai', nativeLabel: 'ไทย' },
  { code: 'tr', label: 'Tyrkisk', nativeLabel: 'Türkçe' },
  { code: 'pl', label: 'Polsk', nativeLabel: 'Polski' },
  { code: 'so', label: 'Somali', nativeLabel: 'Soomaali' },
  { code: 'fa', label: 'Persisk / Dari', nativeLabel: 'فارسی / دری', rtl: true },
  { code: 'vi', label: 'Vietnamesisk', nativeLabel: 'Tiếng Việt' },
  { code: 'ku', label: 'Kurdisk', nativeLabel: 'Kurdî (Kurmancî)' },
  { code: 'ti', label: 'Tigrinja', nativeLabel: 'ትግርኛ' },
  { code: 'lt', label: 'Litauisk', nativeLabel: 'Lietuvių' },
  { code: 'it', label: 'Italiensk', nativeLabel: 'Italiano' },
  { code: 'pt', label: 'Portugisisk', nativeLabel: 'Português' },
];

export const DEFAULT_FOREIGN_LANGS: readonly string[] = ['en', 'de', 'es', 'fr'];

export function foreignLanguage(code: string): ForeignLanguage | undefined {
  return FOREIGN_LANGUAGES.find((l) => l.code === code);
}

export function isForeignLanguageCode(code: unknown): code is string {
  return typeof code === 'string' && foreignLanguage(code) !== undefined;
}

/** Any language code of the page's tables: Norwegian forms, "all" and the foreign languages. */
export function isPageLanguageCode(code: unknown): code is string {
  return typeof code === 'string' && (['no', 'nob', 'nno', 'all'].includes(code) || isForeignLanguageCode(code));
}

export function languageName(code: string): string {
  if (code === 'no' || code === 'nob' || code === 'nno') return 'Norsk';
  if (code === 'en' || code === 'eng') return 'Engelsk';
  return foreignLanguage(code)?.label ?? code.toUpperCase();
}

/** Language that speech of the toolbar and search box uses. */
export function speechLanguage(activeForeignLang: string): string {
  return activeForeignLang === 'no' || activeForeignLang === 'all' ? 'no' : activeForeignLang;
}

/** Locales handed to the browser's speech synthesis. */
export const SPEECH_LOCALES: Readonly<Record<string, string>> = {
  no: 'nb-NO',
  nob: 'nb-NO',
  nno: 'nn-NO',
  all: 'nb-NO',
  en: 'en-US',
  de: 'de-DE',
  es: 'es-ES',
  fr: 'fr-FR',
  pl: 'pl-PL',
  so: 'so-SO',
  lt: 'lt-LT',
  ar: 'ar-SA',
  uk: 'uk-UA',
  fa: 'fa-IR',
  vi: 'vi-VN',
  ru: 'ru-RU',
  tr: 'tr-TR',
  th: 'th-TH',
  it: 'it-IT',
  pt: 'pt-BR',
  ku: 'tr-TR',
  ti: 'en-US',
};
