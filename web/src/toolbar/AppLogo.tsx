import { useState } from 'react';
import logoUrl from '../assets/lumora-logo.png';

export const EXAM_LOGO_TITLE = 'Lumora – Eksamensmodus aktiv';
/** Only while the network features are refused (under Safe Exam Browser) is that said too. */
export const EXAM_OFFLINE_LOGO_TITLE = 'Lumora – Eksamensmodus aktiv (0 bytes nettverk)';
export const SCHOOL_LOGO_TITLE = 'Lumora – Skolehverdagsmodus';

interface AppLogoProps {
  size?: number;
  examMode?: boolean;
  /** The network features are refused (`networkTerminated`). */
  networkOff?: boolean;
  showStatusDot?: boolean;
  title?: string;
}

export function AppLogo({ size = 34, examMode = true, networkOff = false, showStatusDot = false, title }: AppLogoProps) {
  const [failed, setFailed] = useState(false);
  const shownTitle = title ?? (examMode ? (networkOff ? EXAM_OFFLINE_LOGO_TITLE : EXAM_LOGO_TITLE) : SCHOOL_LOGO_TITLE);
  const radius = Math.round(size * 0.22);
  return (
    <span className="relative inline-flex shrink-0" style={{ width: size, height: size }} title={shownTitle || undefined}>
      {failed ? (
        <span
          data-testid="logo-initials"
          className="inline-flex h-full w-full select-none items-center justify-center bg-brand font-bold text-white"
          style={{ borderRadius: radius, fontSize: Math.max(10, Math.round(size * 0.4)) }}
        >
          LU
        </span>
      ) : (
        <img
          src={logoUrl}
          alt=""
          width={size}
          height={size}
          draggable={false}
          onError={() => setFailed(true)}
          className="block h-full w-full select-none"
          style={{ borderRadius: radius }}
        />
      )}
      {showStatusDot && (
        <span
          data-testid="logo-status-dot"
          className="absolute -right-0.5 -top-0.5 h-3 w-3 rounded-full"
          style={{
            backgroundColor: examMode ? '#10B981' : '#F59E0B',
            boxShadow: '0 0 0 2px var(--surface-card)',
          }}
        />
      )}
    </span>
  );
}
