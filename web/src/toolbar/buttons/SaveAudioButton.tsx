// Saves the last read text (or the speak-button word) as an audio file in Downloads.

import { Download } from 'lucide-react';
import { saveSpeechToFile } from '../../bridge/commands';
import { errorText } from '../../bridge/native';
import { ACCESSIBILITY_HINT } from '../../hints';
import { ToolButton } from './ToolButton';

/** The text the save button exports: the last read text, unless it is a status or error text. */
export function textToSave(lastReadPreview: string | null, speakWord: string): string {
  if (lastReadPreview && lastReadPreview !== ACCESSIBILITY_HINT && !lastReadPreview.startsWith('Feil')) {
    return lastReadPreview;
  }
  return speakWord;
}

export interface SaveAudioButtonProps {
  lastReadPreview: string | null;
  speakWord: string;
  speechLang: string;
  onStatusMessage(text: string): void;
}

export function SaveAudioButton({ lastReadPreview, speakWord, speechLang, onStatusMessage }: SaveAudioButtonProps) {
  const saveAudio = async () => {
    onStatusMessage('Lagrer opplesning som komprimert lydfil (.m4a) i Nedlastinger...');
    try {
      const name = await saveSpeechToFile(textToSave(lastReadPreview, speakWord), 1, speechLang);
      onStatusMessage(`Lagret komprimert lydfil i Nedlastinger: ${name}`);
    } catch (err) {
      onStatusMessage(errorText(err, 'Kunne ikke lagre lydfil.'));
    }
  };

  return (
    <ToolButton
      label="Lagre opplesning som lydfil"
      title="Lagre opplest tekst som komprimert lydfil (.m4a) i Nedlastinger"
      onAction={() => void saveAudio()}
    >
      <Download size={18} aria-hidden />
    </ToolButton>
  );
}
