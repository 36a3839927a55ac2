// The command router with any command name and any argument bytes, on the real lexicon and a
// private, empty data folder. Input: one flag byte (bit 0: the arguments came as raw bytes;
// bits 1-2: the calling window is main, the caret popup or none), the name up to the first
// line feed, then the arguments. Every handled call must answer exactly once, with JSON text
// on success and a JSON string on failure.
//
// Commands that leave the process or the machine are never dispatched: ending the program,
// applying an update, anything that downloads, opens a link, speaks, plays or records sound,
// types into other programs or reads the clipboard. Every lexicon command is, with inputs up
// to 64 KiB (fuzz/router.args): each must answer within the run's time limit per input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "app/router.h"
#include "core/blocking_pool.h"
#include "core/call.h"
#include "platform/fake/fake_host.h"

namespace {

using namespace lumora;

const std::set<std::string_view> kNeverDispatched = {
    "quit_app",
    "apply_staged_update_now",
    "check_for_updates_now",
    "download_neural_voice",
    "prepare_foreign_voice",
    "start_dictation",
    "stop_dictation",
    "open_external_url",
    "speak_text",
    "speak_clipboard",
    "speak_selected_text",
    "save_speech_to_file",
    "stop_speech",
    "toggle_pause_speech",
    "insert_word_into_active_app",
};

// Nothing the fuzzer dispatches may end the process; if something does, that is a finding.
class FuzzApp : public fake::FakeApp {
 public:
  [[noreturn]] void exit_process(int code) override {
    std::fprintf(stderr, "a command tried to end the process (code %d)\n", code);
    std::abort();
  }
};

struct World {
  FuzzApp app;
  std::shared_ptr<fake::FakeWindow> main_window;
  std::shared_ptr<fake::FakeWindow> popup;
  std::unique_ptr<SharedState> state;
  std::unique_ptr<SubsystemState> live;
  std::unique_ptr<BlockingPool> pool;
  std::unique_ptr<Router> router;
};

// Lives as long as the process: the router's command thread may outlive any scope.
World* world = nullptr;

std::filesystem::path private_folder() {
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/lumora-router-fuzz-XXXXXX";
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    std::abort();
  }
  return pattern;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::filesystem::path home = private_folder();
  for (const char* sub : {"data", "config", "cache", "state", "runtime", "tmp", "piper"})
    std::filesystem::create_directories(home / sub);
  std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
  setenv("HOME", home.c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_CACHE_HOME", (home / "cache").c_str(), 1);
  setenv("XDG_STATE_HOME", (home / "state").c_str(), 1);
  setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
  setenv("TMPDIR", (home / "tmp").c_str(), 1);
  // No command the fuzzer dispatches talks to a network; a proxy setting could only mislead.
  for (const char* v : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY", "all_proxy"})
    unsetenv(v);

  world = new World;
  world->app.resources = home;
  world->app.data = home / "data" / "lumora";
  world->main_window = world->app.add_window("main");
  world->popup = world->app.add_window("caret-popup");
  AppState state;
  state.seed_db_path = LUMORA_SEED_DB;
  state.piper_dir = home / "piper";
  state.app_data_dir = home / "data" / "lumora";
  std::filesystem::create_directories(state.app_data_dir);
  state.exam.guard_pin = "1234";
  world->state = std::make_unique<SharedState>(state);
  world->live = std::make_unique<SubsystemState>();
  world->pool = std::make_unique<BlockingPool>();
  world->router = std::make_unique<Router>(world->app, *world->state, *world->live, *world->pool);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t eol = rest.find('\n');
  const std::string_view name = rest.substr(0, eol);
  const std::string_view args = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
  if (kNeverDispatched.count(name)) return 0;

  Call call;
  call.name = std::string(name);
  call.args_json = std::string(args);
  call.bytes_payload = flags & 1;
  switch ((flags >> 1) & 3) {
    case 0: call.window = world->main_window; break;
    case 1: call.window = world->popup; break;
    default: break;
  }
  auto answered = std::make_shared<std::promise<Answer>>();
  auto count = std::make_shared<int>(0);
  call.respond = [answered, count](Answer a) {
    if (++*count > 1) {
      std::fprintf(stderr, "a call was answered twice\n");
      std::abort();
    }
    answered->set_value(std::move(a));
  };
  auto future = answered->get_future();
  if (!world->router->dispatch_command(std::move(call))) return 0;
  // A call that never answers hangs here, and libFuzzer's -timeout reports it.
  const Answer answer = future.get();

  const auto doc = nlohmann::json::parse(answer.json, nullptr, false);
  if (doc.is_discarded() || (!answer.ok && !doc.is_string())) {
    std::fprintf(stderr, "not a valid answer: %s\n", answer.json.c_str());
    std::abort();
  }
  // The fake windows remember every operation; forget them so a long run stays small.
  for (auto* w : {world->main_window.get(), world->popup.get()}) {
    std::lock_guard<std::mutex> l(w->mutex);
    w->ops.clear();
    w->events.clear();
  }
  return 0;
}
