import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ACCESSIBILITY_HINT } from '../hints';
import { DEFAULT_FEATURE_TOGGLES } from '../settings/storage';
import { installFakeBridge } from '../test/fakeBridge';
import { AppLogo } from './AppLogo';
import { LanguageFlag } from './LanguageFlag';
import { LanguagePicker, pickerShortLabel } from './LanguagePicker';
import { ActionButton, useDragOrClick } from './press';
import { searchPlaceholder, speakButtonWord } from './searchText';
import { textToSave } from './buttons/SaveAudioButton';
import { visibleButtonCount } from './buttons/visibleButtons';

afterEach(() => vi.useRealTimers());

describe('visible buttons', () => {
  const off = {
    showBtnFocus: false,
    showBtnLiveTyping: false,
    showBtnDictation: false,
    showBtnReadSelection: false,
    showBtnSaveAudio: false,
  };
  it.each([
    ['the defaults', {}, 11],
    ['every optional button off', off, 4],
    ['read selection off', { showBtnReadSelection: false }, 8],
    ['only read selection on', { ...off, showBtnReadSelection: true }, 7],
  ])('%s', (_name, toggles, count) => {
    expect(visibleButtonCount({ ...DEFAULT_FEATURE_TOGGLES, ...toggles })).toBe(count);
  });
});

describe('the word the speak button reads', () => {
  it.each([
    ['no', 'skole', 'sko', 'skole'],
    ['no', 'Skole', 'SKO', 'Skole'],
    ['no', 'kjole', 'sjole', 'sjole'],
    ['no', null, ' sjole ', 'sjole'],
    ['no', 'skole', '  ', 'skole'],
    ['no', null, '', ''],
    ['de', 'Schule', 'skole', 'Schule'],
    ['de', null, 'skole', 'skole'],
  ])('language %j, selected %j, query %j → %j', (lang, selected, query, word) => {
    expect(speakButtonWord(lang, selected, query)).toBe(word);
  });
});

describe('labels', () => {
  it.each([
    ['no', 'all', true, 'BM+NN'],
    ['no', 'nob', false, 'BM'],
    ['no', 'nno', true, 'NN'],
    ['all', 'nob', true, 'ALLE'],
    ['de', 'all', true, 'DE'],
    ['de', 'all', false, 'Tysk'],
    ['xx', 'all', false, 'XX'],
  ] as const)('picker %j / %j / compact %j → %j', (active, filter, compact, label) => {
    expect(pickerShortLabel(active, filter, compact)).toBe(label);
  });

  it('chooses the placeholder by layout and language', () => {
    expect(searchPlaceholder(true, 'de')).toBe('Søk etter ord eller lyd (f.eks. sjole)...');
    expect(searchPlaceholder(false, 'no')).toBe('Søk etter ord eller lyd (f.eks. sjole, jøre, skole)...');
    expect(searchPlaceholder(false, 'all')).toBe('Søk begge veier (Norsk ↔ Valgt språk)...');
  });

  it('saves the last read text unless it is a status or error text', () => {
    expect(textToSave('Dette leste jeg', 'ord')).toBe('Dette leste jeg');
    expect(textToSave(ACCESSIBILITY_HINT, 'ord')).toBe('ord');
    expect(textToSave('Feil: noe gikk galt', 'ord')).toBe('ord');
    expect(textToSave(null, 'ord')).toBe('ord');
  });
});

describe('press rules', () => {
  it('act on the mouse-down once and ignore the click that follows', () => {
    vi.useFakeTimers();
    const action = vi.fn();
    render(<ActionButton onAction={action}>Knapp</ActionButton>);
    const button = screen.getByRole('button', { name: 'Knapp' });
    fireEvent.mouseDown(button, { button: 0 });
    vi.advanceTimersByTime(200);
    fireEvent.click(button);
    expect(action).toHaveBeenCalledTimes(1);
    // A click without a mouse-down is the keyboard: it acts.
    fireEvent.click(button);
    expect(action).toHaveBeenCalledTimes(2);
    // The secondary button does nothing on mouse-down.
    fireEvent.mouseDown(button, { button: 2 });
    expect(action).toHaveBeenCalledTimes(2);
    // The mouse's own click ends its press however late it comes (a busy machine).
    fireEvent.mouseDown(button, { button: 0 });
    vi.advanceTimersByTime(900);
    fireEvent.click(button, { detail: 1 });
    expect(action).toHaveBeenCalledTimes(3);
  });

  function DragOrClick({ onClick }: { onClick(): void }) {
    const press = useDragOrClick(onClick);
    return (
      <button type="button" onMouseDown={press.onMouseDown} onClick={press.onClick}>
        Logo
      </button>
    );
  }

  it.each([
    [3, 0, false],
    [0, -3, false],
    [4, 0, true],
    [0, 4, true],
  ])('a move of (%i, %i) drags: %j', async (dx, dy, drags) => {
    const fake = installFakeBridge();
    const click = vi.fn();
    render(<DragOrClick onClick={click} />);
    const button = screen.getByRole('button', { name: 'Logo' });
    fireEvent.mouseDown(button, { button: 0, clientX: 10, clientY: 10 });
    fireEvent.mouseMove(window, { clientX: 10 + dx, clientY: 10 + dy });
    fireEvent.mouseUp(window);
    fireEvent.click(button);
    await act(async () => {});
    expect(fake.named('start_window_drag').length).toBe(drags ? 1 : 0);
    expect(click).toHaveBeenCalledTimes(drags ? 0 : 1);
  });
});

describe('flags and logo', () => {
  it.each([
    ['nob', 'no'],
    ['nn', 'no'],
    ['eng', 'en'],
    ['pt', 'pt'],
    ['all', 'globe'],
    ['zz', 'globe'],
  ])('%j shows %j', (code, flag) => {
    const { container } = render(<LanguageFlag code={code} />);
    expect(container.querySelector('svg')?.getAttribute('data-flag')).toBe(flag);
  });

  it('shows the initials when the image cannot load, and the exam title', () => {
    render(<AppLogo showStatusDot examMode={false} />);
    fireEvent.error(document.querySelector('img')!);
    expect(screen.getByTestId('logo-initials')).toHaveTextContent('LU');
    expect(screen.getByTitle('Lumora – Skolehverdagsmodus')).toBeInTheDocument();
    expect(screen.getByTestId('logo-status-dot')).toHaveStyle({ backgroundColor: '#F59E0B' });
  });

  it('claims no network use only while the network features are refused', () => {
    const { rerender } = render(<AppLogo examMode />);
    expect(screen.getByTitle('Lumora – Eksamensmodus aktiv')).toBeInTheDocument();
    rerender(<AppLogo examMode networkOff />);
    expect(screen.getByTitle('Lumora – Eksamensmodus aktiv (0 bytes nettverk)')).toBeInTheDocument();
  });
});

describe('language picker', () => {
  it('lists the enabled languages in table order and marks the current choice', () => {
    const choose = vi.fn();
    render(
      <LanguagePicker
        open
        onOpenChange={() => {}}
        compact={false}
        languageFilter="nno"
        activeForeignLang="no"
        enabledForeignLangs={['fr', 'de']}
        onChooseVariant={() => {}}
        onChooseLanguage={choose}
      />,
    );
    const options = screen.getAllByRole('option');
    expect(options.map((o) => o.textContent)).toEqual([
      'Norsk: Bokmål & Nynorsk (Begge)',
      'Norsk: Kun Bokmål (BM)',
      'Norsk: Kun Nynorsk (NN)',
      'Norsk ↔ Tysk (Deutsch)',
      'Norsk ↔ Fransk (Français)',
      'Alle språk (Søk på tvers)',
    ]);
    expect(options.filter((o) => o.getAttribute('aria-selected') === 'true').map((o) => o.textContent)).toEqual([
      'Norsk: Kun Nynorsk (NN)',
    ]);
    fireEvent.click(screen.getByRole('option', { name: 'Alle språk (Søk på tvers)' }));
    expect(choose).toHaveBeenCalledWith('all');
  });
});
