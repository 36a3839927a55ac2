import { useEffect, useRef, useState, type ReactNode } from 'react';
import {
  CircleHelp,
  Download,
  Eye,
  Keyboard,
  Maximize2,
  Mic,
  Minimize2,
  MousePointerClick,
  Pause,
  Pin,
  Play,
  Settings,
  Square,
  X,
} from 'lucide-react';
import {
  getSpeechPlaybackState,
  saveSpeechToFile,
  startDictation,
  stopDictation,
  togglePauseSpeech,
} from '../bridge/commands';
import { errorText } from '../bridge/native';
import type { FeatureToggles } from '../settings/storage';
import { ActionButton } from './press';

export const SPEECH_POLL_MS = 240;

/** Buttons the compact window must make room for: help, settings, expand, close and the optional ones. */
export function visibleButtonCount(t: FeatureToggles): number {
  let count = 4;
  for (const key of ['showBtnFocus', 'showBtnLiveTyping', 'showBtnDictation', 'showBtnReadSelection', 'showBtnSaveAudio']) {
    if (t[key]) count += 1;
  }
  if (t.showBtnReadSelection) count += 2;
  return count;
}

/** The text the save button exports: the last read text, unless it is a status or error text. */
export function textToSave(lastReadPreview: string | null, speakWord: string): string {
  if (lastReadPreview && !lastReadPreview.startsWith('Gi tilgang') && !lastReadPreview.startsWith('Feil')) {
    return lastReadPreview;
  }
  return speakWord;
}

export interface ToolbarButtonsProps {
  desktop: boolean;
  compactMode: boolean;
  featureToggles: FeatureToggles;
  onChangeFeatureToggles(t: FeatureToggles): void;
  liveTypingEnabled: boolean;
  onToggleLiveTyping(on: boolean): void;
  settingsOpen: boolean;
  alwaysOnTopFull: boolean;
  onToggleAlwaysOnTop(): void;
  onOpenHelp(): void;
  onOpenSettings(): void;
  onExpand(): void;
  onToggleCompact(): void;
  onClose(): void;
  onReadSelection(): void;
  onStopSpeech(): void;
  onDictated(text: string): void;
  lastReadPreview: string | null;
  speakWord: string;
  speechLang: string;
  onVisibleCountChange(count: number): void;
  onStatusMessage(text: string): void;
}

type Look = 'plain' | 'brand' | 'noun' | 'verb' | 'adj' | 'red';

const LOOKS: Record<Look, string> = {
  plain: 'bg-surface-elevated border-border-subtle text-text-primary',
  brand: 'bg-brand border-brand text-white',
  noun: 'bg-noun-bg border-noun-border text-noun-text',
  verb: 'bg-verb-bg border-verb-border text-verb-text',
  adj: 'bg-adj-bg border-adj-border text-adj-text',
  red: 'bg-[#dc2626] border-[#dc2626] text-white',
};

function ToolButton({
  label,
  title,
  look = 'plain',
  dimmed = false,
  pressed,
  onAction,
  children,
}: {
  label: string;
  title: string;
  look?: Look;
  dimmed?: boolean;
  pressed?: boolean;
  onAction(): void;
  children: ReactNode;
}) {
  return (
    <ActionButton
      aria-label={label}
      title={title}
      aria-pressed={pressed}
      onAction={onAction}
      className={`inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-xl border ${LOOKS[look]} ${dimmed ? 'opacity-40' : ''}`}
    >
      {children}
    </ActionButton>
  );
}

const Separator = () => <span aria-hidden className="mx-0.5 h-6 w-px shrink-0 bg-border-subtle" />;

export function ToolbarButtons(props: ToolbarButtonsProps) {
  const {
    desktop,
    compactMode,
    featureToggles: t,
    onChangeFeatureToggles,
    liveTypingEnabled,
    onToggleLiveTyping,
    settingsOpen,
    alwaysOnTopFull,
    onToggleAlwaysOnTop,
    onOpenHelp,
    onOpenSettings,
    onExpand,
    onToggleCompact,
    onClose,
    onReadSelection,
    onStopSpeech,
    onDictated,
    lastReadPreview,
    speakWord,
    speechLang,
    onVisibleCountChange,
    onStatusMessage,
  } = props;

  const [speaking, setSpeaking] = useState(false);
  const [paused, setPaused] = useState(false);
  const [recording, setRecording] = useState(false);
  const [transcribing, setTranscribing] = useState(false);
  const dictationBusy = useRef(false);

  const count = visibleButtonCount(t);
  useEffect(() => onVisibleCountChange(count), [count, onVisibleCountChange]);

  useEffect(() => {
    let alive = true;
    const poll = async () => {
      const state = await getSpeechPlaybackState();
      if (!alive) return;
      setSpeaking(state.active === true);
      setPaused(state.paused === true);
    };
    void poll();
    const timer = window.setInterval(() => void poll(), SPEECH_POLL_MS);
    return () => {
      alive = false;
      window.clearInterval(timer);
    };
  }, []);

  const playing = speaking || paused;

  const dictation = async () => {
    if (dictationBusy.current || transcribing) return;
    if (recording) {
      dictationBusy.current = true;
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
        dictationBusy.current = false;
        setTranscribing(false);
      }
      return;
    }
    dictationBusy.current = true;
    try {
      const answer = await startDictation(speechLang);
      setRecording(answer.recording === true);
      onStatusMessage(answer.message);
    } catch (err) {
      onStatusMessage(errorText(err, 'Kunne ikke starte mikrofon.'));
    } finally {
      dictationBusy.current = false;
    }
  };

  const saveAudio = async () => {
    onStatusMessage('Lagrer opplesning som komprimert lydfil (.m4a) i Nedlastinger...');
    try {
      const name = await saveSpeechToFile(textToSave(lastReadPreview, speakWord), 1, speechLang);
      onStatusMessage(`Lagret komprimert lydfil i Nedlastinger: ${name}`);
    } catch (err) {
      onStatusMessage(errorText(err, 'Kunne ikke lagre lydfil.'));
    }
  };

  const showFirstGroup = t.showBtnFocus || t.showBtnLiveTyping || t.showBtnDictation;
  const showSpeechGroup = t.showBtnReadSelection || t.showBtnSaveAudio;

  return (
    <div className="flex shrink-0 flex-nowrap items-center gap-1">
      {showFirstGroup && <Separator />}
      {t.showBtnFocus && (
        <ToolButton
          label="Fokusmodus"
          title="Fokusmodus: Fremhevet lesefokus, leddeling og opplesning når du blar"
          look={t.focusMode ? 'brand' : 'plain'}
          pressed={t.focusMode === true}
          onAction={() => onChangeFeatureToggles({ ...t, focusMode: !t.focusMode })}
        >
          <Eye size={18} aria-hidden />
        </ToolButton>
      )}
      {desktop && t.showBtnLiveTyping && (
        <ToolButton
          label={liveTypingEnabled ? 'Skrivestøtte: PÅ' : 'Skrivestøtte: AV'}
          title={
            liveTypingEnabled
              ? 'Skrivestøtte: PÅ (viser ordforslag ved skrivemarkøren i Word og nettleser)'
              : 'Skrivestøtte: AV (klikk for å slå på ordforslag)'
          }
          look={liveTypingEnabled ? 'verb' : 'plain'}
          pressed={liveTypingEnabled}
          onAction={() => onToggleLiveTyping(!liveTypingEnabled)}
        >
          <Keyboard size={18} aria-hidden />
        </ToolButton>
      )}
      {t.showBtnDictation && (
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
      )}
      {showSpeechGroup && <Separator />}
      {desktop && t.showBtnReadSelection && (
        <ToolButton
          label="Les markert tekst"
          title="Les markert tekst i Word, nettleser eller PDF"
          look="noun"
          onAction={() => {
            setPaused(false);
            setSpeaking(true);
            onReadSelection();
          }}
        >
          <MousePointerClick size={18} aria-hidden />
        </ToolButton>
      )}
      {desktop && t.showBtnSaveAudio && (
        <ToolButton
          label="Lagre opplesning som lydfil"
          title="Lagre opplest tekst som komprimert lydfil (.m4a) i Nedlastinger"
          onAction={() => void saveAudio()}
        >
          <Download size={18} aria-hidden />
        </ToolButton>
      )}
      {t.showBtnReadSelection && (
        <ToolButton
          label={paused ? 'Fortsett opplesing' : 'Sett opplesing på pause'}
          title={paused ? 'Fortsett opplesningen der du slapp' : 'Sett opplesningen på pause (klikk igjen for å fortsette)'}
          look="adj"
          dimmed={!playing}
          onAction={async () => {
            if (!playing) return;
            setPaused(await togglePauseSpeech());
          }}
        >
          {paused ? <Play size={18} aria-hidden /> : <Pause size={18} aria-hidden />}
        </ToolButton>
      )}
      {t.showBtnReadSelection && (
        <ToolButton
          label="Stopp opplesing"
          title="Stopp pågående opplesning helt (Esc)"
          look={playing ? 'red' : 'plain'}
          dimmed={!playing}
          onAction={() => {
            if (!playing) return;
            setSpeaking(false);
            setPaused(false);
            onStopSpeech();
          }}
        >
          <Square size={16} aria-hidden />
        </ToolButton>
      )}
      <Separator />
      {desktop && !compactMode && (
        <ToolButton
          label="Fest vindu øverst"
          title={
            alwaysOnTopFull
              ? 'Vinduet flyter alltid øverst (klikk for å slå av)'
              : 'Fest vinduet alltid øverst over andre programmer'
          }
          look={alwaysOnTopFull ? 'brand' : 'plain'}
          pressed={alwaysOnTopFull}
          onAction={onToggleAlwaysOnTop}
        >
          <Pin size={18} aria-hidden />
        </ToolButton>
      )}
      <ToolButton label="Åpne hjelp" title="Brukerveiledning og hjelp (?)" onAction={onOpenHelp}>
        <CircleHelp size={18} aria-hidden />
      </ToolButton>
      <ToolButton
        label={settingsOpen ? 'Lukk innstillinger' : 'Åpne innstillinger'}
        title={settingsOpen ? 'Lukk innstillinger og gå tilbake til ordbok' : 'Innstillinger: Velg språk, stemmer og skrift'}
        look={settingsOpen ? 'brand' : 'plain'}
        pressed={settingsOpen}
        onAction={onOpenSettings}
      >
        <Settings size={18} aria-hidden />
      </ToolButton>
      {desktop &&
        (compactMode ? (
          <ToolButton
            label="Utvid til full ordbokvisning"
            title="Utvid til full ordbokvisning"
            look="brand"
            onAction={onExpand}
          >
            <Maximize2 size={18} aria-hidden />
          </ToolButton>
        ) : (
          <ToolButton
            label="Krymp til kompakt 1-linjes pille"
            title="Minimer til kompakt 1-linjes pille øverst på skjermen"
            look="brand"
            onAction={onToggleCompact}
          >
            <Minimize2 size={18} aria-hidden />
          </ToolButton>
        ))}
      {desktop && (
        <ToolButton
          label="Lukk verktøylinje"
          title="Lukk / skjul til menylinjen (avslutt helt med Cmd+Q / Ctrl+Q)"
          onAction={onClose}
        >
          <X size={18} aria-hidden />
        </ToolButton>
      )}
    </div>
  );
}
