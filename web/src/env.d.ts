declare const __APP_VERSION__: string;
declare const __DOWNLOAD_HOST__: string;
