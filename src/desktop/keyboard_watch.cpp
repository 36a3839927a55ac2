/*
 * Links the live-typing flags to the display adapter through one atomically shared watch pointer:
 * key_grab_wish derives the wanted keys from the flags, and sync_key_grab wakes the adapter only
 * when they differ from what it holds.
 */
#include "desktop/keyboard_watch.h"

#include "desktop/accessibility.h"
#include "desktop/caret_popup.h"
#include "desktop/flags.h"
#include "desktop/live_typing.h"

namespace lumora::desktop {

namespace {
std::atomic<KeyboardWatch*> installed_watch{nullptr};
}  // namespace

KeyGrabWish key_grab_wish() {
  KeyGrabWish w;
  w.arrows = LIVE_TYPING_ENABLED.load() && CARET_POPUP_VISIBLE.load() && LISTED_SUGGESTIONS.load() > 0;
  w.accept = w.arrows && ACTIVE_SUGGESTION.load() >= 0;
  return w;
}

void set_keyboard_watch(KeyboardWatch* watch) { installed_watch.store(watch); }

void sync_key_grab() {
  KeyboardWatch* watch = installed_watch.load();
  // With no watch installed yet, syncing and waking do nothing.
  if (watch && watch->held() != key_grab_wish()) watch->wake();
}

void wake_keyboard_watch() {
  if (KeyboardWatch* watch = installed_watch.load()) watch->wake();
}

void note_target_lost() {
  forget_accessible_caret();
  set_suggestions({});
  forget_typed_word();
  hide_caret_popup();
  sync_key_grab();
}

}  // namespace lumora::desktop
