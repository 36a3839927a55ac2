// Keeps browser behaviour out of a desktop tool: no reload, print, save, new window or developer
// tools by key, no context menu outside text fields, no file dropped onto the page.

const CTRL_LETTERS = new Set(['p', 'o', 's', 'r', 'n', 't', 'w']);
const TEXT_INPUT_TYPES = new Set(['text', 'search', 'email', 'url', 'tel', 'password', 'number', '']);

export function isSwallowedKey(e: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'altKey' | 'shiftKey'>): boolean {
  if (e.key === 'F5' || e.key === 'F12') return true;
  const mod = e.ctrlKey || e.metaKey;
  if (!mod) return false;
  const key = e.key.toLowerCase();
  if (CTRL_LETTERS.has(key)) return true;
  return (e.altKey || e.shiftKey) && (key === 'i' || key === 'j');
}

function isTextField(target: EventTarget | null): boolean {
  if (target instanceof HTMLTextAreaElement) return true;
  return target instanceof HTMLInputElement && TEXT_INPUT_TYPES.has(target.type);
}

function carriesFiles(e: DragEvent): boolean {
  return Array.from(e.dataTransfer?.types ?? []).includes('Files');
}

let installed = false;

export function installInputGuards(win: Window = window): void {
  if (installed) return;
  installed = true;
  const swallow = (e: Event) => {
    e.preventDefault();
    e.stopImmediatePropagation();
  };
  win.addEventListener(
    'contextmenu',
    (e) => {
      if (!isTextField(e.target)) e.preventDefault();
    },
    true,
  );
  win.addEventListener(
    'keydown',
    (e) => {
      if (isSwallowedKey(e)) swallow(e);
    },
    true,
  );
  for (const type of ['dragover', 'drop'] as const) {
    win.addEventListener(
      type,
      (e) => {
        if (!carriesFiles(e)) return;
        e.preventDefault();
        if (e.dataTransfer) e.dataTransfer.dropEffect = 'none';
      },
      true,
    );
  }
  win.print = () => {};
}
