import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { HelpDialog, PrivacyDialog } from './Dialogs';

describe('help dialog', () => {
  it('renders nothing while closed', () => {
    render(<HelpDialog open={false} onClose={() => {}} />);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('stays open on Escape and on clicks inside the card; the layer and both buttons close it', () => {
    const onClose = vi.fn();
    render(<HelpDialog open onClose={onClose} />);
    const layer = screen.getByRole('dialog', { name: 'Hjelp og Brukerveiledning for Lumora' });
    expect(layer).toHaveAttribute('aria-modal', 'true');
    fireEvent.keyDown(layer, { key: 'Escape' });
    fireEvent.keyDown(document, { key: 'Escape' });
    fireEvent.click(screen.getByRole('heading', { name: '5. Tastatursnarveier og Avslutning' }));
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(layer);
    fireEvent.click(screen.getByRole('button', { name: 'Lukk hjelpemeny' }));
    fireEvent.click(screen.getByRole('button', { name: 'Lukk brukerveiledning' }));
    expect(onClose).toHaveBeenCalledTimes(3);
  });

  it('lists the 18 languages in the guide order', () => {
    render(<HelpDialog open onClose={() => {}} />);
    const items = screen.getAllByText(/^[A-ZÆØÅ][^()]+ \([A-Z]{2}\)( – Standard)?$/).map((e) => e.textContent);
    expect(items).toHaveLength(18);
    expect(items.slice(0, 5)).toEqual([
      'Engelsk (EN) – Standard',
      'Tysk (DE) – Standard',
      'Spansk (ES) – Standard',
      'Fransk (FR) – Standard',
      'Polsk (PL)',
    ]);
    expect(items.at(-1)).toBe('Portugisisk (PT)');
  });
});

describe('privacy dialog', () => {
  const box = { left: 100, top: 100, right: 500, bottom: 400, width: 400, height: 300, x: 100, y: 100, toJSON() {} };

  it('closes through its own close event (Escape), a backdrop click and the button; not on a click inside', () => {
    const onClose = vi.fn();
    const { container } = render(<PrivacyDialog open onClose={onClose} />);
    const dialog = container.querySelector('dialog')!;
    vi.spyOn(dialog, 'getBoundingClientRect').mockReturnValue(box as DOMRect);
    fireEvent.click(dialog, { clientX: 300, clientY: 200 });
    fireEvent.click(screen.getByRole('heading', { name: 'Kreditering og åpne språkressurser', hidden: true }), { clientX: 300, clientY: 200 });
    expect(onClose).not.toHaveBeenCalled();
    fireEvent.click(dialog, { clientX: 20, clientY: 20 });
    fireEvent(dialog, new Event('close'));
    fireEvent.click(screen.getByRole('button', { name: 'Lukk personvern og lisenser', hidden: true }));
    expect(onClose).toHaveBeenCalledTimes(3);
  });

  it('tells that word suggestions follow the keys typed in other programs, and what is kept', () => {
    render(<PrivacyDialog open onClose={() => {}} />);
    const text = screen.getByText((t) => t.startsWith('Mens ordforslag er slått på'), { ignore: 'script' }).textContent;
    expect(text).toMatch(/følger Lumora tastene du trykker i andre programmer/);
    expect(text).toMatch(/Ingenting av det lagres eller sendes noe sted/);
    expect(text).toMatch(/passordfelt/);
  });

  it('names the sources of the lexicon in its credits', () => {
    render(<PrivacyDialog open onClose={() => {}} />);
    expect(screen.getByText((t) => t.startsWith('Apertium Nynorsk–Bokmål'), { ignore: 'script' })).toBeInTheDocument();
  });
});
