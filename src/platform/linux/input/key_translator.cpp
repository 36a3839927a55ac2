#include "platform/linux/input/key_translator.h"

#include <xkbcommon/xkbcommon-keysyms.h>

#include "desktop/live_typing.h"

namespace lumora::platform::x11 {

std::uint16_t special_key_for(xkb_keysym_t sym) {
  switch (sym) {
    case XKB_KEY_BackSpace: return desktop::kKeyBackspace;
    case XKB_KEY_Tab:
    case XKB_KEY_ISO_Left_Tab:
    case XKB_KEY_KP_Tab: return desktop::kKeyTab;
    case XKB_KEY_Return:
    case XKB_KEY_KP_Enter: return desktop::kKeyEnter;
    case XKB_KEY_Escape: return desktop::kKeyEscape;
    case XKB_KEY_space:
    case XKB_KEY_KP_Space: return desktop::kKeySpace;
    case XKB_KEY_Left:
    case XKB_KEY_KP_Left: return desktop::kKeyLeft;
    case XKB_KEY_Up:
    case XKB_KEY_KP_Up: return desktop::kKeyUp;
    case XKB_KEY_Right:
    case XKB_KEY_KP_Right: return desktop::kKeyRight;
    case XKB_KEY_Down:
    case XKB_KEY_KP_Down: return desktop::kKeyDown;
    default:
      // Shift, Control, Alt, Super, AltGr and the locks pressed on their own.
      if ((sym >= XKB_KEY_Shift_L && sym <= XKB_KEY_Hyper_R) || (sym >= XKB_KEY_ISO_Lock && sym <= XKB_KEY_ISO_Level5_Lock) ||
          sym == XKB_KEY_Num_Lock || sym == XKB_KEY_Mode_switch)
        return desktop::kKeyModifier;
      return desktop::kKeyOther;
  }
}

KeyTranslator::KeyTranslator(xkb_keymap* keymap) { set_keymap(keymap); }

KeyTranslator::~KeyTranslator() {
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
}

void KeyTranslator::set_keymap(xkb_keymap* keymap) {
  xkb_state* state = keymap ? xkb_state_new(keymap) : nullptr;
  if (!state) return;  // keep the old one rather than translate nothing
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = xkb_keymap_ref(keymap);
  state_ = state;
}

TranslatedKey KeyTranslator::translate(std::uint32_t keycode, std::uint16_t core_state) {
  if (!state_) return {desktop::kKeyOther, desktop::kNoChar};
  // Only the state the event carries counts, like a key translated on its own: the core
  // bits are the keymap's real modifiers in the same order.
  xkb_state_update_mask(state_, core_state & 0xFFu, 0, 0, 0, 0, (core_state >> 13) & 0x3u);
  const xkb_keysym_t sym = xkb_state_key_get_one_sym(state_, keycode);
  const std::uint32_t cp = xkb_state_key_get_utf32(state_, keycode);
  std::int32_t ch = desktop::kNoChar;
  if (cp != 0 && cp < 0x10000 && (cp < 0xD800 || cp > 0xDFFF)) ch = static_cast<std::int32_t>(cp);
  return {special_key_for(sym), ch};
}

}  // namespace lumora::platform::x11
