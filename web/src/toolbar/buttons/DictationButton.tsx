// Dictation: the first press starts the microphone, the second turns the speech into text.

import { useRef, useState } from 'react';
import { Mic } from 'lucide-react';
import { startDictation, stopDictation } from '../../bridge/commands';
import { errorText } from '../../bridge/native';
import { ToolButton } from './ToolButton';

export interface DictationButtonProps {
  speechLang: string;
  onDictated(text: string): void;
  onStatusMessage(text: string): void;
}

export function DictationButton({ speechLang, onDictated, onStatusMessage }: DictationButtonProps) {
  const [recording, setRecording] = useState(false);
  const [transcribing, setTranscribing] = useState(false);
  // Guards against a second press while a command is still out.
  const busy = useRef(false);

  const dictation = async () => {
    if (busy.current || transcribing) return;
    if (recording) {
      busy.current = true;
      setTranscribing(true);
      setRecording(false);
      onStatusMessage('Tolker tale til tekst...');
      try {
        const text = (await stopDictation(speechLang)) ?? '';
        if (text.trim() !== '') {
          onDictated(text);
          onStatusMessage(`Diktert (satt inn i dokumentet): «${text}»`);
        } else {
          onStatusMessage('Hørte ingen tydelig tale – prøv igjen.');
        }
      } catch (err) {
        onStatusMessage(errorText(err, 'Kunne ikke tolke tale.'));
      } finally {
        busy.current = false;
        setTranscribing(false);
      }
      return;
    }
    busy.current = true;
    try {
      const answer = await startDictation(speechLang);
      setRecording(answer.recording === true);
      onStatusMessage(answer.message);
    } catch (err) {
      onStatusMessage(errorText(err, 'Kunne ikke starte mikrofon.'));
    } finally {
      busy.current = false;
    }
  };

  return (
    <ToolButton
      label={recording ? 'Stopp diktering' : 'Diktering (Tale til tekst)'}
      title={
        recording
          ? 'Lytter... Klikk igjen for å gjøre om talen din til tekst'
          : 'Diktering (Tale til tekst): Snakk inn setninger rett i teksten eller søkefeltet'
      }
      look={recording ? 'red' : 'plain'}
      pressed={recording}
      onAction={() => void dictation()}
    >
      <Mic size={18} aria-hidden />
    </ToolButton>
  );
}
