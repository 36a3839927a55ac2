// The desktop program's voice packs: the list with installed state, and a pack's download.

import { detectDesktopApp, invokeNative } from '../bridge/native';

export interface VoicePack {
  lang: string;
  label: string;
  modelName: string;
  sizeMb: number;
  installed: boolean;
  engineLabel: string;
}

/** The native list, or null when there is none (browser mode, a failed command). */
export async function getVoicePacks(): Promise<VoicePack[] | null> {
  if (!detectDesktopApp()) return null;
  try {
    const packs = await invokeNative<VoicePack[]>('get_voice_packs');
    return Array.isArray(packs) ? packs : null;
  } catch {
    return null;
  }
}

/** Answers the new list; a failure reaches the caller, which shows it. */
export async function downloadNeuralVoice(lang: string): Promise<VoicePack[]> {
  if (!detectDesktopApp()) throw 'Nedlasting av stemmepakker krever skrivebordsappen.';
  return await invokeNative<VoicePack[]>('download_neural_voice', { lang });
}
