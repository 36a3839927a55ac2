// Build-time facts of the page.

/** The program's version, read from the repository's VERSION file when the page is built. */
export const APP_VERSION: string = __APP_VERSION__;

export const DOWNLOAD_PAGE_URL = `${__DOWNLOAD_HOST__}/lumora/`;
export const WINDOWS_DOWNLOAD_URL = `${__DOWNLOAD_HOST__}/lumora/Lumora-Windows.exe`;

/** The longest search the desktop's lexicon commands take (characters); the search box holds no more. */
export const MAX_QUERY_LENGTH = 200;
