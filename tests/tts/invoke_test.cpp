// The speech commands through the real router, as the page reaches them.

#include <gtest/gtest.h>

#include <string>

#include "core/process.h"
#include "support.h"

namespace lumora::tts {
namespace {

namespace fs = std::filesystem;
using namespace testing;

TEST(SpeechCommands, AnswerThroughTheRouter) {
  Sandbox sandbox;
  const fs::path resources = sandbox.root() / "resources";
  fs::create_directories(resources);
  struct Case {
    const char* command;
    const char* args;
    const char* answer;
  };
  const Case cases[] = {
      {"stop_speech", "{}", "ok null"},
      {"toggle_pause_speech", "{}", "ok true"},
      {"get_speech_playback_state", "{}", "ok {\"active\":false,\"paused\":false}"},
      {"speak_text", "{\"text\":\"  \"}", "ok null"},
      {"speak_text", "{\"text\":\"Hei, dette er en prøve.\",\"rate\":1.2}", "ok null"},
      {"speak_text", "{\"text\":\"Hei\",\"lang\":\"en\"}", "ok null"},
      {"speak_selected_text", "{}", "err \"Feil ved henting av markert tekst: Ikke tilgjengelig ennå\""},
  };
  for (const Case& c : cases) {
    ProcessSpec desc;
    desc.argv = {LUMORA_INVOKE, "--resources", resources.string(), "--data", (sandbox.root() / "data").string(),
                 c.command, c.args};
    desc.env["SDL_AUDIODRIVER"] = "disk";
    desc.env["SDL_DISKAUDIOFILE"] = (sandbox.root() / "disk.raw").string();
    desc.capture_stdout = true;
    desc.timeout = std::chrono::seconds(30);
    auto r = system_process_runner().run(desc);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value().out, std::string(c.answer) + "\n") << c.command << " " << c.args;
  }
}

}  // namespace
}  // namespace lumora::tts
