// The toolbar's dictation and audio-saving buttons on the desktop, through the whole main
// window: start, stop, the transcript shown once and never inserted a second time; the export.

import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { MainWindowApp } from '../app/MainWindowApp';
import { installFakeBridge, type FakeBridge } from '../test/fakeBridge';

const examOff = { active: false, sebDetected: false, manualLock: false, networkTerminated: false, statusLabel: 'x' };

function desktop(extra: FakeBridge['answers']) {
  return installFakeBridge({
    get_exam_status: () => examOff,
    get_autostart_status: () => false,
    get_speech_playback_state: () => ({ active: false, paused: false }),
    predict_words: () => [],
    start_dictation: () => ({ recording: true, modelReady: true, installingFirstTime: false, message: 'Lytter...' }),
    ...extra,
  });
}

async function settle() {
  await act(async () => {
    await new Promise((r) => setTimeout(r, 0));
  });
}

const press = (name: string) => fireEvent.mouseDown(screen.getByRole('button', { name }), { button: 0 });

describe('dictation button', () => {
  it.each([
    ['full', 'hei, hvordan går det?', 'hei, hvordan går det?'],
    ['pill', 'hei, hvordan går det?', ''],
  ])('in the %s layout shows the text and leaves the pasting to the program', async (mode, text, query) => {
    localStorage.setItem('lumora-startup-mode', mode);
    let finish: (t: string) => void = () => {};
    const fake = desktop({ stop_dictation: () => new Promise<string>((r) => (finish = r)) });
    render(<MainWindowApp />);
    await settle();
    press('Diktering (Tale til tekst)');
    await settle();
    expect(fake.named('start_dictation')).toEqual([{}]);
    expect(screen.getByRole('tooltip')).toHaveTextContent('Lytter...');

    press('Stopp diktering');
    await settle();
    expect(screen.getByRole('tooltip')).toHaveTextContent('Tolker tale til tekst...');
    press('Diktering (Tale til tekst)'); // while transcribing: nothing
    await settle();
    expect(fake.named('stop_dictation')).toEqual([{ lang: 'no' }]);
    expect(fake.named('start_dictation')).toHaveLength(1);

    await act(async () => finish(text));
    await settle();
    expect(screen.getByRole('tooltip')).toHaveTextContent(`Diktert (satt inn i dokumentet): «${text}»`);
    expect(fake.named('insert_word_into_active_app')).toEqual([]);
    expect((document.getElementById('lumora-search-input') as HTMLInputElement).value).toBe(query);
  });

  it.each([
    ['an empty text', () => '', 'Hørte ingen tydelig tale – prøv igjen.'],
    ['a failure', () => Promise.reject('Hørte ingen tydelig tale – prøv å snakke litt nærmere mikrofonen.'),
      'Hørte ingen tydelig tale – prøv å snakke litt nærmere mikrofonen.'],
  ])('after %s says so and inserts nothing', async (_name, answer, message) => {
    const fake = desktop({ stop_dictation: answer });
    render(<MainWindowApp />);
    await settle();
    press('Diktering (Tale til tekst)');
    await settle();
    press('Stopp diktering');
    await settle();
    await settle();
    expect(screen.getByRole('tooltip')).toHaveTextContent(message);
    expect(fake.named('insert_word_into_active_app')).toEqual([]);
    expect(screen.getByRole('button', { name: 'Diktering (Tale til tekst)' })).toBeInTheDocument();
  });
});

describe('saving speech as a file', () => {
  it.each([
    ['the saved name', () => 'Lumora-Opplesning-1734180000.m4a', 'Lagret komprimert lydfil i Nedlastinger: Lumora-Opplesning-1734180000.m4a'],
    ['the error text', () => Promise.reject('Ingen tekst å lagre – les opp tekst eller et ord først.'),
      'Ingen tekst å lagre – les opp tekst eller et ord først.'],
  ])('shows %s, always at rate 1', async (_name, answer, message) => {
    localStorage.setItem('lumora-speech-rate', '1.35');
    const fake = desktop({ save_speech_to_file: answer });
    render(<MainWindowApp />);
    await settle();
    press('Lagre opplesning som lydfil');
    expect(screen.getByRole('tooltip')).toHaveTextContent('Lagrer opplesning som komprimert lydfil (.m4a) i Nedlastinger...');
    await settle();
    expect(fake.named('save_speech_to_file')).toEqual([{ text: '', rate: 1, lang: 'no' }]);
    expect(screen.getByRole('tooltip')).toHaveTextContent(message);
  });
});
