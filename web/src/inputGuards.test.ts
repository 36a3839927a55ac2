import { describe, expect, it, vi } from 'vitest';
import { followColorSchemeMeta, schemeFromMeta } from './colorScheme';
import { installInputGuards, isSwallowedKey } from './inputGuards';

const key = (k: string, mods: Partial<Record<'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey', boolean>> = {}) => ({
  key: k,
  ctrlKey: false,
  metaKey: false,
  altKey: false,
  shiftKey: false,
  ...mods,
});

describe('input guards', () => {
  it.each([
    [key('F5'), true],
    [key('F12'), true],
    [key('s', { ctrlKey: true }), true],
    [key('P', { metaKey: true, shiftKey: true }), true],
    [key('w', { ctrlKey: true }), true],
    [key('i', { ctrlKey: true, shiftKey: true }), true],
    [key('j', { metaKey: true, altKey: true }), true],
    [key('i', { ctrlKey: true }), false],
    [key('q', { ctrlKey: true }), false],
    [key('c', { ctrlKey: true }), false],
    [key('s'), false],
    [key('Escape'), false],
  ])('%j swallowed: %j', (event, swallowed) => {
    expect(isSwallowedKey(event)).toBe(swallowed);
  });

  it('keeps swallowed keys from the page and the context menu to text fields', () => {
    installInputGuards();
    const seen = vi.fn();
    document.addEventListener('keydown', seen);
    const save = new KeyboardEvent('keydown', { key: 's', ctrlKey: true, bubbles: true, cancelable: true });
    document.body.dispatchEvent(save);
    expect(save.defaultPrevented).toBe(true);
    expect(seen).not.toHaveBeenCalled();
    document.body.dispatchEvent(new KeyboardEvent('keydown', { key: 'q', ctrlKey: true, bubbles: true }));
    expect(seen).toHaveBeenCalledTimes(1);

    const input = document.createElement('input');
    const div = document.createElement('div');
    document.body.append(input, div);
    const onInput = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    input.dispatchEvent(onInput);
    const onDiv = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    div.dispatchEvent(onDiv);
    expect(onInput.defaultPrevented).toBe(false);
    expect(onDiv.defaultPrevented).toBe(true);
    expect(() => window.print()).not.toThrow();
  });
});

describe('colour scheme', () => {
  it('follows the meta tag, also when it changes later', async () => {
    expect(schemeFromMeta('light dark')).toBeNull();
    expect(schemeFromMeta(' dark ')).toBe('dark');
    const meta = document.createElement('meta');
    meta.name = 'color-scheme';
    meta.content = 'light dark';
    document.head.append(meta);
    followColorSchemeMeta();
    expect(document.documentElement.dataset.scheme).toBeUndefined();
    meta.content = 'dark';
    await new Promise((r) => setTimeout(r, 0));
    expect(document.documentElement.dataset.scheme).toBe('dark');
  });
});
