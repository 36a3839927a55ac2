// The row of toolbar buttons after the search box. Each button lives in buttons/; a new button is
// one file there, one line here and, when the compact window must make room for it, one line in
// visibleButtonCount.

import { useEffect } from 'react';
import { speechLanguage } from '../lang/languages';
import { useSettings } from '../settings/SettingsContext';
import { CloseButton } from './buttons/CloseButton';
import { DictationButton } from './buttons/DictationButton';
import { FocusButton } from './buttons/FocusButton';
import { HelpButton } from './buttons/HelpButton';
import { LayoutButton } from './buttons/LayoutButton';
import { LiveTypingButton } from './buttons/LiveTypingButton';
import { PauseButton } from './buttons/PauseButton';
import { PinButton } from './buttons/PinButton';
import { ReadSelectionButton } from './buttons/ReadSelectionButton';
import { SaveAudioButton } from './buttons/SaveAudioButton';
import { SettingsButton } from './buttons/SettingsButton';
import { StopButton } from './buttons/StopButton';
import { Separator } from './buttons/ToolButton';
import type { SpeechPlayback } from './buttons/useSpeechPlayback';
import { visibleButtonCount } from './buttons/visibleButtons';

export interface ToolbarButtonsProps {
  desktop: boolean;
  compactMode: boolean;
  settingsOpen: boolean;
  onOpenHelp(): void;
  onOpenSettings(): void;
  onExpand(): void;
  onToggleCompact(): void;
  onClose(): void;
  onReadSelection(): void;
  onStopSpeech(): void;
  onDictated(text: string): void;
  lastReadPreview: string | null;
  playback: SpeechPlayback;
  speakWord: string;
  onVisibleCountChange(count: number): void;
  onStatusMessage(text: string): void;
}

export function ToolbarButtons(props: ToolbarButtonsProps) {
  const { desktop, compactMode, onVisibleCountChange, playback } = props;
  const settings = useSettings();
  const t = settings.featureToggles;
  const speechLang = speechLanguage(settings.activeForeignLang);

  const count = visibleButtonCount(t);
  useEffect(() => onVisibleCountChange(count), [count, onVisibleCountChange]);

  const showFirstGroup = t.showBtnFocus || t.showBtnLiveTyping || t.showBtnDictation;
  const showSpeechGroup = t.showBtnReadSelection || t.showBtnSaveAudio;

  return (
    <div className="flex shrink-0 flex-nowrap items-center gap-1">
      {showFirstGroup && <Separator />}
      {t.showBtnFocus && <FocusButton toggles={t} onChange={settings.setFeatureToggles} />}
      {desktop && t.showBtnLiveTyping && (
        <LiveTypingButton enabled={settings.liveTypingEnabled} onToggle={(on) => void settings.setLiveTypingEnabled(on)} />
      )}
      {t.showBtnDictation && (
        <DictationButton speechLang={speechLang} onDictated={props.onDictated} onStatusMessage={props.onStatusMessage} />
      )}
      {showSpeechGroup && <Separator />}
      {desktop && t.showBtnReadSelection && (
        <ReadSelectionButton playback={playback} onReadSelection={props.onReadSelection} />
      )}
      {desktop && t.showBtnSaveAudio && (
        <SaveAudioButton
          lastReadPreview={props.lastReadPreview}
          speakWord={props.speakWord}
          speechLang={speechLang}
          onStatusMessage={props.onStatusMessage}
        />
      )}
      {t.showBtnReadSelection && <PauseButton playback={playback} />}
      {t.showBtnReadSelection && <StopButton playback={playback} onStopSpeech={props.onStopSpeech} />}
      <Separator />
      {desktop && !compactMode && (
        <PinButton alwaysOnTopFull={settings.alwaysOnTopFull} onToggle={() => settings.setAlwaysOnTopFull(!settings.alwaysOnTopFull)} />
      )}
      <HelpButton onOpenHelp={props.onOpenHelp} />
      <SettingsButton settingsOpen={props.settingsOpen} onOpenSettings={props.onOpenSettings} />
      {desktop && <LayoutButton compactMode={compactMode} onExpand={props.onExpand} onToggleCompact={props.onToggleCompact} />}
      {desktop && <CloseButton onClose={props.onClose} />}
    </div>
  );
}
