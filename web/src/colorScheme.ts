// Mirrors the color-scheme meta tag into <html data-scheme>, which the style sheet keys its
// colour tokens on. Whatever writes the tag (the start script, the light/dark switch) is followed.

export function schemeFromMeta(content: string | null): 'light' | 'dark' | null {
  const value = (content ?? '').trim();
  return value === 'light' || value === 'dark' ? value : null;
}

export function followColorSchemeMeta(doc: Document = document): void {
  const meta = doc.querySelector('meta[name="color-scheme"]');
  const apply = () => {
    const scheme = schemeFromMeta(meta?.getAttribute('content') ?? null);
    if (scheme) doc.documentElement.dataset.scheme = scheme;
    else delete doc.documentElement.dataset.scheme;
  };
  apply();
  if (meta && typeof MutationObserver !== 'undefined') {
    new MutationObserver(apply).observe(meta, { attributes: true, attributeFilter: ['content'] });
  }
}
