/*
 * Tests the text of desktop entries, the autostart entry, the menu entry and desktop link made on
 * the first start, and the choice of icon. The Sandbox fixture saves HOME and the XDG variables
 * before each test and restores them afterwards, so a test can point them into its own temporary
 * folder. The tests read the written files back and look for whole lines in them.
 */
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "app/autostart.h"
#include "fixtures/temp_dir.h"
#include "core/paths.h"

namespace fs = std::filesystem;
using namespace lumora;

namespace {

class Sandbox : public ::testing::Test {
 public:
  // An unset variable is saved as none, so TearDown unsets it again instead of leaving the value
  // the test set.
  void SetUp() override {
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DESKTOP_DIR", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
      const char* v = ::getenv(name);
      saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, v] : saved) {
      if (v) ::setenv(name.c_str(), v->c_str(), 1);
      else ::unsetenv(name.c_str());
    }
  }
  static std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  lumora::testing::TempDir tmp{"lumora-auto"};
  // Declared after tmp, so tmp is built first and root can take its path.
  fs::path root = tmp.path();
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

}  // namespace

TEST(DesktopEntry, ExecQuoting) {
  struct Case {
    std::string path;
    std::string exec;
  };
  // The expected texts show two layers of escaping. A quote, backtick or dollar ends up behind two
  // backslashes, and a backslash becomes four. A % is doubled and a newline becomes backslash-n.
  // Spaces, apostrophes and non-ASCII letters pass unchanged.
  const Case cases[] = {
      {"/usr/bin/lumora", R"("/usr/bin/lumora")"},
      {"/home/ola nordmann/Lumora/lumora", R"("/home/ola nordmann/Lumora/lumora")"},
      {"/a b/it's \"q\"/$x/b\\s/100%/l", R"("/a b/it's \\"q\\"/\\$x/b\\\\s/100%%/l")"},
      {"/bak`tikk`/l", R"("/bak\\`tikk\\`/l")"},
      {"/linje\nskift/l", R"("/linje\nskift/l")"},
      {"/hjem/Åse/lumora", "\"/hjem/Åse/lumora\""},
  };
  for (const auto& c : cases) EXPECT_EQ(desktop_exec_argument(c.path), c.exec) << c.path;

  const std::string entry = desktop_entry_text("/opt/lumora/current/lumora", "lumora", DesktopEntryKind::kAutostart);
  EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
  EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=\"/opt/lumora/current/lumora\"\n"), std::string::npos);
  EXPECT_NE(entry.find("\nIcon=lumora\n"), std::string::npos);
  EXPECT_NE(entry.find("\nComment=Lumora Lese- og Skrivestøtte\n"), std::string::npos);
  EXPECT_NE(entry.find("\nX-GNOME-Autostart-enabled=true\n"), std::string::npos);
  // The icon value is not quoted, but its backslash is doubled. A desktop link carries neither
  // autostart nor category keys; only the menu kind adds categories.
  const std::string link = desktop_entry_text("/x", "/hjem/Åse/ikon\\.png", DesktopEntryKind::kDesktopLink);
  EXPECT_EQ(link.find("Autostart"), std::string::npos);
  EXPECT_EQ(link.find("Categories"), std::string::npos);
  EXPECT_NE(link.find("\nIcon=/hjem/Åse/ikon\\\\.png\n"), std::string::npos);
  EXPECT_NE(desktop_entry_text("/x", "lumora", DesktopEntryKind::kMenu).find("\nCategories=Education;"), std::string::npos);
}

TEST_F(Sandbox, AutostartEntry) {
  ::unsetenv("HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  // With neither HOME nor XDG_CONFIG_HOME there is no place for the entry. Enabling still succeeds
  // but answers false, and nothing counts as enabled.
  EXPECT_EQ(autostart_entry_path(), std::nullopt);
  auto r = set_autostart(true);
  ASSERT_TRUE(r.ok());
  EXPECT_FALSE(r.value());
  EXPECT_FALSE(get_autostart_status());

  ::setenv("HOME", root.c_str(), 1);
  const fs::path under_home = root / ".config" / "autostart" / "no.lumora.app.desktop";
  EXPECT_EQ(autostart_entry_path(), under_home);
  ::setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
  const fs::path path = root / "cfg" / "autostart" / "no.lumora.app.desktop";
  EXPECT_EQ(autostart_entry_path(), path);

  EXPECT_FALSE(get_autostart_status());
  r = set_autostart(true);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.value());
  EXPECT_TRUE(get_autostart_status());
  const std::string exe = paths::executable_path()->string();
  EXPECT_NE(read(path).find("Exec=\"" + exe + "\"\n"), std::string::npos);
  EXPECT_NE(read(path).find("\nIcon=lumora\n"), std::string::npos);
  EXPECT_NE(read(path).find("X-GNOME-Autostart-enabled=true\n"), std::string::npos);
  // Written again over an existing entry.
  EXPECT_TRUE(set_autostart(true).value());

  // Disabling answers ok with false on both rounds, the second time with no file left to remove.
  for (int i = 0; i < 2; ++i) {  // also when it is already gone
    r = set_autostart(false);
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(r.value());
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(get_autostart_status());
  }
}

TEST_F(Sandbox, AutostartWriteErrorIsReported) {
  ::setenv("XDG_CONFIG_HOME", (root / "cfg").c_str(), 1);
  // A folder where the file should be: the write fails even for root.
  fs::create_directories(root / "cfg" / "autostart" / "no.lumora.app.desktop");
  auto r = set_autostart(true);
  ASSERT_FALSE(r.ok());
  EXPECT_FALSE(r.error().empty());
}

TEST_F(Sandbox, MenuEntryAndDesktopLinkOnTheFirstStart) {
  const fs::path desktop = root / "Skrivebord";
  fs::create_directories(desktop);
  ::setenv("XDG_DESKTOP_DIR", desktop.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
  const fs::path data = root / "data";
  fs::create_directories(data);
  install_desktop_shortcut_once(data);
  EXPECT_EQ(read(data / kShortcutFlagName), "1");
  const fs::path link = desktop / "Lumora.desktop";
  const fs::path menu = root / "share" / "applications" / "lumora.desktop";
  // Let the writer finish (it writes the menu entry, then the link, then marks it executable).
  auto written = [&] {
    std::error_code ec;
    const auto st = fs::status(link, ec);
    return fs::exists(st) && (st.permissions() & fs::perms::owner_exec) != fs::perms::none;
  };
  // The flag is checked as soon as the call returns. The entries are polled for up to 250 × 20 ms
  // = 5 s, until the link exists with its owner-execute bit set.
  for (int i = 0; i < 250 && !written(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const std::string exe = paths::executable_path()->string();
  for (const fs::path& entry : {link, menu}) {
    ASSERT_TRUE(fs::exists(entry)) << entry;
    EXPECT_NE(read(entry).find("Exec=\"" + exe + "\"\n"), std::string::npos);
    EXPECT_NE(read(entry).find("\nIcon="), std::string::npos);
  }
  EXPECT_NE(read(menu).find("\nCategories="), std::string::npos);
  EXPECT_NE(fs::status(link).permissions() & fs::perms::owner_exec, fs::perms::none);

  // The second start finds the flag and does nothing, even with the link gone.
  fs::remove(link);
  install_desktop_shortcut_once(data);
  // The pause gives any writer the second call might have started time to act before the link's
  // absence is checked.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(fs::exists(link));
}

TEST_F(Sandbox, EntriesOnlyWhereTheyBelong) {
  ::setenv("HOME", root.c_str(), 1);
  ::setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
  ::setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
  ::unsetenv("XDG_DESKTOP_DIR");
  // The installer's menu entry is there already, and the desktop has no folder of its own.
  fs::create_directories(root / "system" / "applications");
  // A system-wide menu entry already exists under XDG_DATA_DIRS, so no user copy should appear
  // under XDG_DATA_HOME.
  std::ofstream(root / "system" / "applications" / "lumora.desktop") << "[Desktop Entry]\n";
  fs::create_directories(root / ".config");
  // user-dirs.dirs points the desktop at HOME itself. Then no link lands in HOME and no Desktop
  // folder is made.
  std::ofstream(root / ".config" / "user-dirs.dirs") << "XDG_DESKTOP_DIR=\"$HOME/\"\n";
  create_desktop_shortcut();
  EXPECT_FALSE(fs::exists(root / "share" / "applications" / "lumora.desktop"));
  EXPECT_FALSE(fs::exists(root / "Desktop"));
  EXPECT_FALSE(fs::exists(root / "Lumora.desktop"));
}

TEST(DesktopEntry, IconBesideTheProgram) {
  lumora::testing::TempDir d;
  // With no icon file beside the program, the icon name is used. With a lumora.png beside it, that
  // file's full path is used. A bare file name with no folder keeps the icon name.
  EXPECT_EQ(desktop_icon_for(d.path() / "lumora"), "lumora");
  std::ofstream(d.path() / "lumora.png") << "png";
  EXPECT_EQ(desktop_icon_for(d.path() / "lumora"), (d.path() / "lumora.png").string());
  EXPECT_EQ(desktop_icon_for("lumora"), "lumora");
}
