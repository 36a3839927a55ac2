// Key translation as the keyboard hook does it, from a keymap compiled from the system's
// layout files (no display needed): the event's own modifier state and layout group decide.

#include "platform/linux/input/key_translator.h"

#include <gtest/gtest.h>

#include "desktop/live_typing.h"

namespace lumora::platform::x11 {
namespace {

// Core event state bits.
constexpr std::uint16_t kShift = 0x01, kLock = 0x02, kControl = 0x04, kMod5 = 0x80;
constexpr std::uint16_t kSecondGroup = 1u << 13;

struct Keymap {
  explicit Keymap(const char* layout) {
    context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{"evdev", "pc105", layout, "", ""};
    keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  }
  ~Keymap() {
    if (keymap) xkb_keymap_unref(keymap);
    xkb_context_unref(context);
  }
  xkb_context* context;
  xkb_keymap* keymap;
};

TEST(KeyTranslator, NorwegianLayout) {
  Keymap no("no");
  ASSERT_NE(no.keymap, nullptr) << "the layout files (xkb-data) are missing";
  KeyTranslator t(no.keymap);
  struct Case {
    const char* name;
    std::uint32_t keycode;
    std::uint16_t state;
    std::uint16_t key;
    std::int32_t ch;
  };
  using namespace desktop;
  const Case cases[] = {
      {"a", 38, 0, kKeyOther, 'a'},
      {"shift a", 38, kShift, kKeyOther, 'A'},
      {"caps lock a", 38, kLock, kKeyOther, 'A'},
      {"o slash", 47, 0, kKeyOther, 0xF8},
      {"capital ae", 48, kShift, kKeyOther, 0xC6},
      {"a ring", 34, 0, kKeyOther, 0xE5},
      {"alt gr 2", 11, kMod5, kKeyOther, '@'},
      {"dead diaeresis", 35, 0, kKeyOther, kNoChar},
      {"dead circumflex", 35, kShift, kKeyOther, kNoChar},
      {"control a", 38, kControl, kKeyOther, 0x01},
      {"shift alone", 50, 0, kKeyModifier, kNoChar},
      {"alt gr alone", 108, 0, kKeyModifier, kNoChar},
      {"up", 111, 0, kKeyUp, kNoChar},
      {"left", 113, 0, kKeyLeft, kNoChar},
      {"right", 114, 0, kKeyRight, kNoChar},
      {"down", 116, 0, kKeyDown, kNoChar},
      {"tab", 23, 0, kKeyTab, 0x09},
      {"shift tab", 23, kShift, kKeyTab, kNoChar},
      {"enter", 36, 0, kKeyEnter, 0x0D},
      {"keypad enter", 104, 0, kKeyEnter, 0x0D},
      {"escape", 9, 0, kKeyEscape, 0x1B},
      {"space", 65, 0, kKeySpace, ' '},
      {"backspace", 22, 0, kKeyBackspace, 0x08},
      {"f1", 67, 0, kKeyOther, kNoChar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const TranslatedKey k = t.translate(c.keycode, c.state);
    EXPECT_EQ(k.key, c.key);
    EXPECT_EQ(k.ch, c.ch);
  }
}

TEST(KeyTranslator, TheEventsGroupPicksTheLayout) {
  Keymap both("us,no");
  ASSERT_NE(both.keymap, nullptr);
  KeyTranslator t(both.keymap);
  EXPECT_EQ(t.translate(47, 0).ch, ';');
  EXPECT_EQ(t.translate(47, kSecondGroup).ch, 0xF8);
  EXPECT_EQ(t.translate(47, kSecondGroup | kShift).ch, 0xD8);
  // The next event without the group bits is the first layout again: no state carries over.
  EXPECT_EQ(t.translate(47, 0).ch, ';');
}

TEST(KeyTranslator, ANewKeymapReplacesTheOld) {
  Keymap us("us");
  Keymap no("no");
  KeyTranslator t(us.keymap);
  EXPECT_EQ(t.translate(47, 0).ch, ';');
  t.set_keymap(no.keymap);
  EXPECT_EQ(t.translate(47, 0).ch, 0xF8);
  t.set_keymap(nullptr);  // a failed reload keeps the last good keymap
  EXPECT_EQ(t.translate(47, 0).ch, 0xF8);
}

}  // namespace
}  // namespace lumora::platform::x11
