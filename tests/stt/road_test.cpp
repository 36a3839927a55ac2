// The whole dictation road on a private X server: the SDL microphone (disk driver) hears a
// real Norwegian utterance, the stand-in recogniser gets exactly that recording, and the
// text is pasted, through the desktop's insertion primitives and the X11 clipboard, into the
// text field of another program, the one the user last typed in.

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "../desktop/typing_window_process.h"
#include "../desktop/xvfb_server.h"
#include "../tts/support.h"
#include "audio_fixture.h"
#include "core/paths.h"
#include "desktop/flags.h"
#include "desktop/insertion.h"
#include "platform/linux/audio/sdl_recorder.h"
#include "platform/linux/display/x11_desktop.h"
#include "stt/commands.h"
#include "stt/dictation.h"
#include "stt/paste.h"

namespace lumora::stt {
namespace {

namespace fs = std::filesystem;
using tts::testing::ScopedEnv;

bool run(std::vector<std::string> argv) {
  ProcessSpec p;
  p.argv = std::move(argv);
  auto r = system_process_runner().run(p);
  return r && r.value().success();
}

TEST(DictationRoad, StartRecordStopTextPasted) {
  tts::testing::TempDir dir;
  const fs::path root = dir.path();
  const std::string said = testing::norwegian_utterance(root, "Hei, hvordan går det?");
  ASSERT_GT(said.size(), 8000u);
  std::ofstream(root / "mic.raw", std::ios::binary) << said;
  testing::feed_microphone(root / "mic.raw");
  linux_audio::install_sdl_recorder();

  lumora::testing::XvfbServer x;
  ASSERT_FALSE(x.display().empty());
  ScopedEnv display("DISPLAY", x.display());
  ASSERT_TRUE(run({"setxkbmap", "-layout", "no"}));
  lumora::testing::TypingWindowProcess window(LUMORA_TEXT_WINDOW);
  ASSERT_NE(window.window, 0u);
  // As in the program: the X11 desktop ports, and the window the user typed in last.
  lumora::platform::x11::install_desktop_ports();
  set_dictation_paster([](const std::string& text) { (void)desktop::paste_word(text, 0); });
  desktop::TARGET_WINDOW.store(window.window);

  fs::create_directories(root / "run");
  fs::permissions(root / "run", fs::perms::owner_all);
  ScopedEnv runtime("XDG_RUNTIME_DIR", (root / "run").string());
  ScopedEnv log("FAKE_WHISPER_LOG", (root / "whisper.log").string());
  ScopedEnv out("FAKE_WHISPER_OUTPUT", (root / "transcript.txt").string());
  std::ofstream(root / "transcript.txt") << "hei komma hvordan går det spørsmålstegn\n";
  AppState state;
  state.app_data_dir = root / "data";
  state.piper_dir = root / "engine";
  fs::create_directories(state.app_data_dir / "stt");
  std::ofstream(model_path(state.app_data_dir)) << "lmgg model";
  fs::create_directories(state.piper_dir);
  fs::copy_file(fs::path(LUMORA_SPEECH_FIXTURES) / "whisper-cli", state.piper_dir / "whisper-cli");
  DictationState dictation;
  DictationOptions options;
  options.system_whisper_paths = {};

  const DictationStartResult started = begin_dictation(dictation, state.app_data_dir, false);
  ASSERT_TRUE(started.recording);
  EXPECT_TRUE(started.model_ready);
  std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(said.size() / 32) + 300));
  auto text = stop_dictation(dictation, std::nullopt, state, options);
  ASSERT_TRUE(text.ok()) << text.error();
  EXPECT_EQ(text.value(), "hei, hvordan går det?");

  const std::string heard = tts::testing::read_text(root / "whisper.log.wav");
  ASSERT_GT(heard.size(), kWavHeaderSize + said.size());
  EXPECT_TRUE(heard.substr(kWavHeaderSize, said.size()) == said) << "the recogniser got other samples";
  EXPECT_FALSE(fs::exists(recording_path()));

  EXPECT_TRUE(tts::testing::wait_until([&] { return window.ask("?") == "hei, hvordan går det? "; },
                                       std::chrono::seconds(10)))
      << window.ask("?");
}

}  // namespace
}  // namespace lumora::stt
