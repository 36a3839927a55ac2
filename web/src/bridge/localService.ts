// The optional local service of browser mode, on the page's own origin. It may be absent:
// every failure (network, status, body) counts as "no service" and the caller goes on.
// It is asked only when the page itself is served from this machine (a loopback host): served
// from any other host the page uses its own engine, so typed and read text never lands in a
// remote server's logs.

import type { BilingualEntry, LexiconEntry, PredictionItem } from '../types';

const ENDPOINT = '/__lumora_os';

function serviceUrl(params: Record<string, string | number>): string {
  const parts = Object.entries(params).map(([k, v]) => `${k}=${encodeURIComponent(String(v))}`);
  return `${ENDPOINT}?${parts.join('&')}`;
}

/** True for localhost (and its subdomains), 127.0.0.0/8 and [::1]. */
export function isLoopbackHost(hostname: string): boolean {
  const host = hostname.toLowerCase();
  return (
    host === 'localhost' ||
    host.endsWith('.localhost') ||
    host === '[::1]' ||
    host === '::1' ||
    /^127\.\d{1,3}\.\d{1,3}\.\d{1,3}$/.test(host)
  );
}

async function request(params: Record<string, string | number>): Promise<Response | null> {
  if (typeof fetch !== 'function') return null;
  if (typeof window === 'undefined' || !isLoopbackHost(window.location.hostname)) return null;
  try {
    const response = await fetch(serviceUrl(params), { method: 'GET', cache: 'no-store' });
    return response.ok ? response : null;
  } catch {
    return null;
  }
}

async function jsonBody(response: Response | null): Promise<unknown> {
  if (!response) return undefined;
  try {
    return await response.json();
  } catch {
    return undefined;
  }
}

function isJson(response: Response | null): response is Response {
  return response !== null && (response.headers.get('content-type') ?? '').includes('application/json');
}

/** A non-empty array of predictions, else null. */
export async function servicePredict(q: string, lang: string): Promise<PredictionItem[] | null> {
  const body = await jsonBody(await request({ action: 'predict', q, lang }));
  return Array.isArray(body) && body.length > 0 ? (body as PredictionItem[]) : null;
}

/** An entry with a non-empty word, else null. */
export async function serviceLookup(q: string, lang: string): Promise<LexiconEntry | null> {
  const body = await jsonBody(await request({ action: 'lookup', q, lang }));
  if (body && typeof body === 'object' && !Array.isArray(body)) {
    const word = (body as { word?: unknown }).word;
    if (typeof word === 'string' && word !== '') return body as LexiconEntry;
  }
  return null;
}

/** Any JSON array, also an empty one (no hits); null when there is no service. */
export async function serviceBilingual(q: string, lang: string): Promise<BilingualEntry[] | null> {
  const body = await jsonBody(await request({ action: 'bilingual', q, lang }));
  return Array.isArray(body) ? (body as BilingualEntry[]) : null;
}

/** True when the service has spoken the text. */
export async function serviceSpeak(text: string, rate: number, lang: string): Promise<boolean> {
  return isJson(await request({ action: 'speak', text, rate, lang }));
}

/** The text the service read (clipboard or selection) and spoke; null when there is no service. */
export async function serviceReadAloud(action: 'clipboard' | 'selection', rate: number, lang: string): Promise<string | null> {
  const response = await request({ action, rate, lang });
  if (!isJson(response)) return null;
  const body = await jsonBody(response);
  const text = body && typeof body === 'object' ? (body as { text?: unknown }).text : undefined;
  return typeof text === 'string' ? text : '';
}

export async function serviceStop(): Promise<void> {
  await request({ action: 'stop' });
}
