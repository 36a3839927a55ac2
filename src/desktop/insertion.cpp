#include "desktop/insertion.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include <unicode/uchar.h>

#include "desktop/flags.h"
#include "desktop/live_typing.h"
#include "core/port_slot.h"
#include "core/unicode.h"

namespace lumora::desktop {

namespace {

PortSlot<DesktopPorts>& port_slot() {
  static PortSlot<DesktopPorts> slot;
  return slot;
}

// A text read from the clipboard keeps at most this many UTF-16 units.
constexpr std::size_t kMaxClipboardUnits = 65536;

void sleep_ms(const DesktopPorts& p, int ms) {
  if (p.sleeper) p.sleeper->sleep_ms(ms);
}

// Holds the replacement gate open for its lifetime.
struct ReplacementScope {
  ReplacementScope() { WORD_REPLACEMENT_ACTIVE.fetch_add(1); }
  ~ReplacementScope() { WORD_REPLACEMENT_ACTIVE.fetch_sub(1); }
  ReplacementScope(const ReplacementScope&) = delete;
  ReplacementScope& operator=(const ReplacementScope&) = delete;
};

bool starts_upper(const std::string& word) {
  const std::u32string cps = unicode::decode(word);
  if (cps.empty()) return false;
  const char32_t c = cps.front();
  return (c >= U'A' && c <= U'Z') || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_UPPERCASE);
}

// The first character of `text` in its upper-case mapping (which may be longer).
std::string capitalise(const std::string& text) {
  std::u32string cps = unicode::decode(text);
  if (cps.empty()) return text;
  std::string first;
  unicode::append_utf8(first, cps.front());
  std::string out = unicode::to_upper(first);
  out += unicode::encode(std::u32string_view(cps).substr(1));
  return out;
}

// Cuts `text` after kMaxClipboardUnits UTF-16 units (a character outside the basic plane
// counts two; one that would straddle the limit is left out).
std::string cap_units(std::string text) {
  std::size_t units = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    const std::size_t need = len == 4 ? 2 : 1;
    if (units + need > kMaxClipboardUnits) {
      text.resize(i);
      break;
    }
    units += need;
    i += len;
  }
  return text;
}

struct TakenWord {
  std::string word;
  std::uint64_t chars = 0;
};

TakenWord take_typed_word() {
  TakenWord taken;
  auto buffer = TYPING_BUFFER.lock();
  if (!buffer) return taken;
  TypingBuffer& b = **buffer;
  if (!b.current_word.empty()) {
    taken = {b.current_word, b.replace_chars};
  } else {
    taken = {b.last_word, b.last_word_chars};
  }
  b.current_word.clear();
  b.replace_chars = 0;
  b.last_word.clear();
  b.last_word_chars = 0;
  USER_ACTIVITY_COUNTER.fetch_add(1);
  return taken;
}

std::atomic<std::uint32_t> synthetic_pending{0};
std::atomic<std::int64_t> synthetic_deadline_ms{0};

std::int64_t steady_ms() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

void set_desktop_ports(DesktopPorts ports) {
  port_slot().set(std::move(ports));
  set_insert_word_port([](const std::string& word, std::uint64_t extra) {
    (void)insert_word_into_active_app(word, extra, TargetFocus::require);
  });
}

DesktopPorts desktop_ports() {
  return port_slot().get();
}

void expect_synthetic_key_presses(std::uint32_t count) {
  synthetic_deadline_ms.store(steady_ms() + 1000);
  synthetic_pending.fetch_add(count);
}

bool consume_synthetic_key_press() {
  std::uint32_t pending = synthetic_pending.load();
  while (pending > 0) {
    if (steady_ms() > synthetic_deadline_ms.load()) {
      synthetic_pending.store(0);
      return false;
    }
    if (synthetic_pending.compare_exchange_weak(pending, pending - 1)) return true;
  }
  return false;
}

// ---- insertion ----------------------------------------------------------------------

bool restore_target_focus() {
  const DesktopPorts p = desktop_ports();
  const std::uint64_t target = TARGET_WINDOW.load();
  if (!p.focus || target == 0) return false;
  switch (p.focus->state(target)) {
    case TargetState::focused:
      return true;
    case TargetState::unfocused:
      // Refused by the window manager: the keys go where the focus is, as a user's would.
      (void)p.focus->activate(target);
      sleep_ms(p, 30);
      return true;
    case TargetState::none:
    case TargetState::gone:
    case TargetState::own:
      return false;
  }
  return false;
}

void restore_clipboard_later(std::string saved) {
  const DesktopPorts p = desktop_ports();
  sleep_ms(p, 400);
  (void)set_clipboard_text(saved);
}

static void start_restore(const DesktopPorts& p, std::string saved) {
  if (saved.empty()) return;
  auto job = [saved = std::move(saved)]() mutable { restore_clipboard_later(std::move(saved)); };
  if (p.spawn) {
    try {
      p.spawn(std::move(job));
    } catch (...) {
      // No thread: the pasted text stays on the clipboard.
    }
  }
}

bool paste_word(const std::string& text, std::uint64_t backspaces, TargetFocus focus) {
  const DesktopPorts p = desktop_ports();
  if (!p.keyboard || !p.clipboard || !p.focus) return false;
  const std::uint64_t target = TARGET_WINDOW.load();
  if (focus == TargetFocus::require) {
    if (target == 0 || p.focus->state(target) != TargetState::focused) return false;
  } else if (!restore_target_focus()) {
    return false;
  }
  const bool terminal = p.focus->is_terminal(target);

  auto before = read_clipboard_native();
  std::string saved = before ? before.value() : std::string();
  Status written = set_clipboard_text(text);
  if (written && terminal) written = p.clipboard->write_primary(text);
  if (!written) {
    std::fprintf(stderr, "paste_word_windows: feil ved utklippstavle: %s\n", written.error().c_str());
    std::fflush(stderr);
    return false;
  }
  sleep_ms(p, 25);
  // The window may have closed meanwhile, or the focus moved elsewhere (refused by the
  // window manager, or the pupil went on): then nothing is deleted anywhere.
  if (p.focus->state(target) != TargetState::focused) {
    if (!saved.empty()) (void)set_clipboard_text(saved);
    return false;
  }
  for (std::uint64_t i = 0; i < backspaces; ++i) {
    (void)p.keyboard->send(KeyStroke::backspace);
    sleep_ms(p, 4);
  }
  if (backspaces > 0) sleep_ms(p, 15);
  const bool sent = p.keyboard->send(terminal ? KeyStroke::shift_insert : KeyStroke::paste);
  start_restore(p, std::move(saved));
  return sent;
}

bool insert_word_into_active_app(const std::string& word, std::uint64_t extra, TargetFocus focus) {
  ReplacementScope gate;
  set_suggestions({});
  const TakenWord taken = take_typed_word();
  std::string text(unicode::trim(word));
  if (!taken.word.empty() && !text.empty() && starts_upper(taken.word)) text = capitalise(text);
  const bool ok = paste_word(text + " ", taken.chars + extra, focus);
  // The synthetic keys pass the observer while the gate is still held.
  sleep_ms(desktop_ports(), 25);
  return ok;
}

// ---- the clipboard and the selection -------------------------------------------------

Result<std::string> read_clipboard_native() {
  const DesktopPorts p = desktop_ports();
  if (!p.clipboard) return Err{kClipboardOpenFailed};
  auto text = p.clipboard->read();
  if (!text) return text;
  return cap_units(std::move(text.value()));
}

Status set_clipboard_text(const std::string& text) {
  const DesktopPorts p = desktop_ports();
  if (!p.clipboard) return Err{kClipboardSetFailed};
  return p.clipboard->write(text);
}

Result<std::string> read_clipboard_text() {
  auto text = read_clipboard_native();
  if (text) return text;
  return Err{std::string(kClipboardReadFailedPrefix) + text.error()};
}

std::string copy_selection() {
  const DesktopPorts p = desktop_ports();
  if (!p.keyboard || !p.clipboard || !p.focus) return "";
  if (!restore_target_focus()) return "";
  // Ctrl+C would interrupt the program running in a terminal.
  if (p.focus->is_terminal(TARGET_WINDOW.load())) return "";
  auto before = read_clipboard_native();
  const std::string saved = before ? before.value() : std::string();
  (void)set_clipboard_text("");
  (void)p.keyboard->send(KeyStroke::copy);
  for (int attempt = 0; attempt < 12; ++attempt) {
    sleep_ms(p, 25);
    auto now = read_clipboard_native();
    if (now && !now.value().empty()) {
      start_restore(p, saved);
      return now.value();
    }
  }
  if (!saved.empty()) (void)set_clipboard_text(saved);
  return "";
}

std::string get_selected_text() {
  const DesktopPorts p = desktop_ports();
  if (p.clipboard) {
    // The primary selection costs no keys and leaves the clipboard alone.
    auto primary = p.clipboard->read_primary();
    if (primary && !primary.value().empty()) return cap_units(std::move(primary.value()));
  }
  auto before = read_clipboard_text();
  const std::string earlier = before ? before.value() : std::string();
  std::string copied = copy_selection();
  return copied.empty() ? earlier : copied;
}

}  // namespace lumora::desktop
