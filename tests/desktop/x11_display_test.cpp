// The X11 clipboard owner against another selection client (xclip) on a private Xvfb, and
// the terminal rule.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <thread>
#include <cstdlib>
#include <string>

#include "platform/linux/display/x11_clipboard.h"
#include "platform/linux/display/x11_desktop.h"
#include "xvfb_server.h"

namespace lumora::platform::x11 {
namespace {

std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[65536];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

class X11Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start";
    // Small pieces, so a text of a few hundred kilobytes goes by INCR.
    owner = SelectionOwner::connect(server.display().c_str(), 4096);
    ASSERT_TRUE(owner);
  }
  std::string xclip_out(const char* selection, const char* target = "UTF8_STRING") {
    return run("timeout 5 xclip -display " + server.display() + " -selection " + selection + " -target " + target +
               " -o 2>/dev/null");
  }
  void xclip_in(const char* selection, const std::string& file) {
    run("timeout 5 xclip -display " + server.display() + " -selection " + selection + " -i " + file +
        " >/dev/null 2>&1");
  }
  // xclip takes the selection in the background after it returns: read until it answers.
  Result<std::string> read_until(const std::function<bool(const std::string&)>& done) {
    Result<std::string> r = owner->read();
    for (int i = 0; i < 100 && r && !done(r.value()); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      r = owner->read();
    }
    return r;
  }
  lumora::testing::XvfbServer server;
  std::unique_ptr<SelectionOwner> owner;
};

TEST_F(X11Clipboard, AnotherProgramPastesWhatWeOwnInEveryTarget) {
  ASSERT_TRUE(owner->write("Blåbærsyltetøy ✓"));
  struct Case {
    const char* target;
    std::string expected;
  };
  const Case cases[] = {
      {"UTF8_STRING", "Blåbærsyltetøy ✓"},
      {"TEXT", "Blåbærsyltetøy ✓"},
      {"STRING", "Bl\xE5" "b\xE6rsyltet\xF8y ?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(xclip_out("clipboard", c.target), c.expected);
  }
  const std::string targets = xclip_out("clipboard", "TARGETS");
  for (const char* t : {"TARGETS", "UTF8_STRING", "STRING", "TEXT"}) EXPECT_NE(targets.find(t), std::string::npos) << t;
  // Our own read answers from memory.
  EXPECT_EQ(owner->read().value(), "Blåbærsyltetøy ✓");
}

TEST_F(X11Clipboard, LargeTextsGoInPieces) {
  std::string big;
  for (int i = 0; big.size() < 300000; ++i) big += "linje " + std::to_string(i) + " æøå\n";
  ASSERT_TRUE(owner->write(big));
  EXPECT_EQ(xclip_out("clipboard"), big);
}

TEST_F(X11Clipboard, ReadsWhatAnotherProgramOwnsAndLetsGoOfItsOwn) {
  EXPECT_EQ(owner->read().value(), "");  // nobody owns it yet
  ASSERT_TRUE(owner->write("vårt"));
  const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/lumora-clip-" +
                           std::to_string(::getpid());
  {
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs("fra et annet program", f);
    std::fclose(f);
  }
  xclip_in("clipboard", file);
  // xclip took the clipboard: our copy is gone and the read goes to its owner.
  auto r = read_until([](const std::string& t) { return t != "vårt"; });
  ASSERT_TRUE(r);
  EXPECT_EQ(r.value(), "fra et annet program");
  std::remove(file.c_str());
}

TEST_F(X11Clipboard, ReadsAnotherProgramsTextInPieces) {
  // Above the server's largest request, so the other program must send it by INCR.
  const std::string big(17 * 1024 * 1024, 'x');
  const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/lumora-clip-big-" +
                           std::to_string(::getpid());
  {
    FILE* f = std::fopen(file.c_str(), "w");
    ASSERT_TRUE(f);
    std::fwrite(big.data(), 1, big.size(), f);
    std::fclose(f);
  }
  xclip_in("clipboard", file);
  std::remove(file.c_str());
  auto r = read_until([](const std::string& t) { return !t.empty(); });
  ASSERT_TRUE(r);
  EXPECT_EQ(r.value().size(), big.size());
}

TEST_F(X11Clipboard, ThePrimarySelectionIsItsOwn) {
  ASSERT_TRUE(owner->write("utklipp"));
  ASSERT_TRUE(owner->write_primary("markert"));
  EXPECT_EQ(xclip_out("primary"), "markert");
  EXPECT_EQ(xclip_out("clipboard"), "utklipp");
  EXPECT_EQ(owner->read_primary().value(), "markert");
}

TEST(X11WorkArea, IsTheMonitorCutByTheWindowManagersWorkArea) {
  lumora::testing::XvfbServer server;
  if (server.display().empty()) GTEST_SKIP() << "Xvfb did not start";
  auto control = DisplayControl::connect(server.display().c_str());
  ASSERT_TRUE(control);
  auto whole = control->work_area_at(10, 10);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->x, 0);
  EXPECT_EQ(whole->width, 1280);
  EXPECT_EQ(whole->height, 1024);
  // A panel of 40 pixels at the top, as a window manager announces it.
  run("xprop -display " + server.display() + " -root -f _NET_WORKAREA 32c -set _NET_WORKAREA '0, 40, 1280, 984'");
  auto cut = control->work_area_at(10, 10);
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->y, 40);
  EXPECT_EQ(cut->height, 984);
  EXPECT_EQ(cut->width, 1280);
}

TEST(TerminalClass, KnowsTheCommonTerminals) {
  struct Case {
    const char* instance;
    const char* klass;
    bool terminal;
  };
  const Case cases[] = {
      {"xterm", "XTerm", true},
      {"gnome-terminal-server", "Gnome-terminal", true},
      {"konsole", "konsole", true},
      {"Alacritty", "Alacritty", true},
      {"kitty", "kitty", true},
      {"urxvt", "URxvt", true},
      {"libreoffice", "libreoffice-writer", false},
      {"Navigator", "firefox-esr", false},
      {"", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(is_terminal_class(c.instance, c.klass), c.terminal) << c.klass;
}

}  // namespace
}  // namespace lumora::platform::x11
