// The speech commands through the real router, as the page reaches them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/process.h"
#include "support.h"

namespace lumora::tts {
namespace {

namespace fs = std::filesystem;
using namespace testing;

// Runs the LUMORA_INVOKE program once for each row, passing the command name and its JSON
// arguments. Each answer on standard output must be "ok" or "err" followed by JSON. Blank text
// answers ok null, and reading the selection reports an error text.
TEST(SpeechCommands, AnswerThroughTheRouter) {
  Sandbox sandbox;
  const fs::path resources = sandbox.root() / "resources";
  fs::create_directories(resources);
  // Players that fail at once, as paplay and aplay do with no sound server and no card.
  const fs::path bin = sandbox.root() / "bin";
  fs::create_directories(bin);
  // Both scripts exit 1, so neither system player can ever play the audio.
  write_script(bin / "paplay", "exit 1\n");
  write_script(bin / "aplay", "exit 1\n");
  struct Case {
    const char* command;
    const char* args;
    const char* answer;
    // The missing/ folder makes the disk driver unable to open its file. With both players
    // failing, the spoken text then gets the no-device message.
    bool no_device = false;  // the disk driver's output cannot be opened
  };
  const Case cases[] = {
      {"stop_speech", "{}", "ok null"},
      {"toggle_pause_speech", "{}", "ok true"},
      {"get_speech_playback_state", "{}", "ok {\"active\":false,\"paused\":false}"},
      {"speak_text", "{\"text\":\"  \"}", "ok null"},
      {"speak_text", "{\"text\":\"Hei, dette er en prøve.\",\"rate\":1.2}", "ok null"},
      {"speak_text", "{\"text\":\"Hei\",\"lang\":\"en\"}", "ok null"},
      {"speak_selected_text", "{}", "err \"Feil ved henting av markert tekst: Ikke tilgjengelig ennå\""},
      {"speak_text", "{\"text\":\"Hei, dette er en prøve.\"}",
       "err \"Fant ingen lydenhet, så opplesingen kan ikke høres. Koble til høyttaler eller hodetelefoner, og prøv "
       "igjen.\"",
       true},
  };
  for (const Case& c : cases) {
    ProcessSpec desc;
    desc.argv = {LUMORA_INVOKE, "--resources", resources.string(), "--data", (sandbox.root() / "data").string(),
                 c.command, c.args};
    // The disk audio driver writes samples to a file instead of a sound card, so speaking works on
    // a machine without audio.
    desc.env["SDL_AUDIODRIVER"] = "disk";
    desc.env["SDL_DISKAUDIOFILE"] = (sandbox.root() / (c.no_device ? "missing/disk.raw" : "disk.raw")).string();
    desc.env["PATH"] = bin.string() + ":" + std::getenv("PATH");
    desc.capture_stdout = true;
    // Thirty seconds bound each run, so one that hangs fails the test instead of stalling it.
    desc.timeout = std::chrono::seconds(30);
    auto r = system_process_runner().run(desc);
    ASSERT_TRUE(r.ok()) << r.error();
    EXPECT_EQ(r.value().out, std::string(c.answer) + "\n") << c.command << " " << c.args;
  }
}

}  // namespace
}  // namespace lumora::tts
