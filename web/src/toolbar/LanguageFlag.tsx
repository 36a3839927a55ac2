// Small drawn flags on a 24 x 16 grid. Codes without a flag, "all" included, show a globe.

import { useId, type ReactNode } from 'react';

const ALIASES: Record<string, string> = { nob: 'no', nno: 'no', nb: 'no', nn: 'no', eng: 'en' };

const h3 = (a: string, b: string, c: string) => (
  <>
    <rect width="24" height="5.34" fill={a} />
    <rect y="5.33" width="24" height="5.34" fill={b} />
    <rect y="10.66" width="24" height="5.34" fill={c} />
  </>
);
const v3 = (a: string, b: string, c: string) => (
  <>
    <rect width="8" height="16" fill={a} />
    <rect x="8" width="8" height="16" fill={b} />
    <rect x="16" width="8" height="16" fill={c} />
  </>
);
const star = (cx: number, cy: number, r: number, fill: string) => {
  const points: string[] = [];
  for (let i = 0; i < 10; i++) {
    const radius = i % 2 === 0 ? r : r * 0.4;
    const angle = -Math.PI / 2 + (i * Math.PI) / 5;
    points.push(`${(cx + radius * Math.cos(angle)).toFixed(2)},${(cy + radius * Math.sin(angle)).toFixed(2)}`);
  }
  return <polygon points={points.join(' ')} fill={fill} />;
};

const FLAGS: Record<string, ReactNode> = {
  no: (
    <>
      <rect width="24" height="16" fill="#BA0C2F" />
      <rect x="6" width="4" height="16" fill="#fff" />
      <rect y="6" width="24" height="4" fill="#fff" />
      <rect x="7" width="2" height="16" fill="#00205B" />
      <rect y="7" width="24" height="2" fill="#00205B" />
    </>
  ),
  en: (
    <>
      <rect width="24" height="16" fill="#012169" />
      <path d="M0 0L24 16M24 0L0 16" stroke="#fff" strokeWidth="3" />
      <path d="M0 0L24 16M24 0L0 16" stroke="#C8102E" strokeWidth="1" />
      <rect x="9.5" width="5" height="16" fill="#fff" />
      <rect y="5.5" width="24" height="5" fill="#fff" />
      <rect x="10.5" width="3" height="16" fill="#C8102E" />
      <rect y="6.5" width="24" height="3" fill="#C8102E" />
    </>
  ),
  de: h3('#000', '#DD0000', '#FFCE00'),
  es: (
    <>
      <rect width="24" height="16" fill="#AA151B" />
      <rect y="4" width="24" height="8" fill="#F1BF00" />
    </>
  ),
  fr: v3('#0055A4', '#fff', '#EF4135'),
  ar: (
    <>
      {h3('#CE1126', '#fff', '#000')}
      <polygon points="0,0 9,8 0,16" fill="#007A3D" />
    </>
  ),
  uk: (
    <>
      <rect width="24" height="8" fill="#0057B7" />
      <rect y="8" width="24" height="8" fill="#FFD700" />
    </>
  ),
  ru: h3('#fff', '#0039A6', '#D52B1E'),
  th: (
    <>
      <rect width="24" height="16" fill="#A51931" />
      <rect y="2.67" width="24" height="10.66" fill="#F4F5F8" />
      <rect y="5.33" width="24" height="5.34" fill="#2D2A4A" />
    </>
  ),
  tr: (
    <>
      <rect width="24" height="16" fill="#E30A17" />
      <circle cx="9" cy="8" r="4" fill="#fff" />
      <circle cx="10" cy="8" r="3.2" fill="#E30A17" />
      {star(14.2, 8, 1.9, '#fff')}
    </>
  ),
  pl: (
    <>
      <rect width="24" height="8" fill="#fff" />
      <rect y="8" width="24" height="8" fill="#DC143C" />
    </>
  ),
  so: (
    <>
      <rect width="24" height="16" fill="#4189DD" />
      {star(12, 8, 4, '#fff')}
    </>
  ),
  fa: h3('#239F40', '#fff', '#DA0000'),
  vi: (
    <>
      <rect width="24" height="16" fill="#DA251D" />
      {star(12, 8, 5, '#FFFF00')}
    </>
  ),
  ku: (
    <>
      {h3('#ED2024', '#fff', '#278E43')}
      <circle cx="12" cy="8" r="2.2" fill="#FEBD11" />
    </>
  ),
  ti: (
    <>
      <rect width="24" height="8" fill="#12AD2B" />
      <rect y="8" width="24" height="8" fill="#4189DD" />
      <polygon points="0,0 24,8 0,16" fill="#EA0437" />
    </>
  ),
  lt: h3('#FDB913', '#006A44', '#C1272D'),
  it: v3('#009246', '#fff', '#CE2B37'),
  pt: (
    <>
      <rect width="24" height="16" fill="#FF0000" />
      <rect width="9.6" height="16" fill="#006600" />
      <circle cx="9.6" cy="8" r="3" fill="#FFCC00" />
      <circle cx="9.6" cy="8" r="1.7" fill="#FF0000" />
    </>
  ),
};

const GLOBE = (
  <>
    <rect width="24" height="16" fill="#1D4ED8" />
    <circle cx="12" cy="8" r="5.5" fill="none" stroke="#fff" strokeWidth="1.2" />
    <path d="M6.5 8H17.5M12 2.5V13.5" stroke="#fff" strokeWidth="1.2" />
  </>
);

export function flagCode(code: string): string | null {
  const c = ALIASES[code] ?? code;
  return c in FLAGS ? c : null;
}

export function LanguageFlag({ code, width = 20, height = 14 }: { code: string; width?: number; height?: number }) {
  const clip = useId();
  const known = flagCode(code);
  return (
    <svg
      width={width}
      height={height}
      viewBox="0 0 24 16"
      aria-hidden="true"
      focusable="false"
      data-flag={known ?? 'globe'}
      className="shrink-0"
    >
      <clipPath id={clip}>
        <rect width="24" height="16" rx="2" />
      </clipPath>
      <g clipPath={`url(#${clip})`}>{known ? FLAGS[known] : GLOBE}</g>
      <rect x="0.5" y="0.5" width="23" height="15" rx="2" fill="none" stroke="#0000002e" />
    </svg>
  );
}
