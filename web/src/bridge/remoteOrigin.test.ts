// @vitest-environment-options {"url": "https://skole.example/lumora/index.html"}
// Served from a remote host, the page never sends typed or read text to its server.

import { afterEach, describe, expect, it, vi } from 'vitest';
import { lookupBilingual, predictWords, speakText } from './commands';

afterEach(() => vi.unstubAllGlobals());

describe('browser mode on a remote host', () => {
  it('answers from the page itself and asks no local service', async () => {
    const fetchMock = vi.fn(async () => new Response('[]', { headers: { 'content-type': 'application/json' } }));
    vi.stubGlobal('fetch', fetchMock);
    const predictions = await predictWords('sjole', 'all');
    expect(predictions.map((p) => p.word)).toContain('skole');
    await lookupBilingual('skole', 'en');
    await speakText('Hei på deg');
    expect(fetchMock).not.toHaveBeenCalled();
  });
});
