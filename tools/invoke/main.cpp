// Developer tool: runs one command through the real router with a real shared state and
// prints the answer as the page would receive it ("ok <json>" or "err <json string>").

#include <condition_variable>
#include <cstring>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>

#include "core/blocking_pool.h"
#include "core/paths.h"
#include "core/process.h"
#include "app/router.h"
#include "app/setup.h"
#include "platform/fake/fake_host.h"
#include "platform/linux/audio/sdl_recorder.h"
#include "platform/linux/audio/sdl_wave_device.h"

namespace {

int usage() {
  std::cerr << "bruk: lumora-invoke [--resources MAPPE] [--data MAPPE] [--window main|caret-popup] "
               "KOMMANDO [JSON]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace lumora;
  ignore_sigpipe();
  std::optional<std::filesystem::path> resources, data;
  std::string window_label = "main";
  int i = 1;
  for (; i < argc; ++i) {
    std::string a = argv[i];
    if ((a == "--resources" || a == "--data" || a == "--window") && i + 1 < argc) {
      std::string v = argv[++i];
      if (a == "--resources") resources = v;
      else if (a == "--data") data = v;
      else window_label = v;
    } else if (a.rfind("--", 0) == 0) {
      return usage();
    } else {
      break;
    }
  }
  if (i >= argc || argc - i > 2) return usage();
  const std::string name = argv[i];
  const std::string args = i + 1 < argc ? argv[i + 1] : "{}";

  fake::FakeApp app;
  app.resources = resources.value_or(std::filesystem::path("."));
  app.data = data.value_or(paths::app_data_dir());
  auto main_window = app.add_window("main");
  app.add_window("caret-popup");

  // Speech plays through the real sound device, as in the program.
  linux_audio::install_sdl_wave_device();
  linux_audio::install_sdl_recorder();
  SetupSteps steps = default_setup_steps();
  SharedState state(build_app_state(app, steps));
  BlockingPool pool;
  SubsystemState live;  // the process ends with exit_now, so no destructor races a worker
  Router router(app, state, live, pool);

  std::mutex m;
  std::condition_variable cv;
  std::optional<Answer> answer;
  Call call;
  call.name = name;
  call.args_json = args;
  call.window = app.get_window(window_label);
  call.respond = [&](Answer a) {
    std::lock_guard<std::mutex> l(m);
    answer = std::move(a);
    cv.notify_all();
  };
  if (!router.dispatch_command(std::move(call))) {
    std::cout << "err " << Answer::failure(command_not_found_text(name)).json << "\n";
    exit_now(0);
  }
  std::unique_lock<std::mutex> l(m);
  cv.wait(l, [&] { return answer.has_value(); });
  std::cout << (answer->ok ? "ok " : "err ") << answer->json << "\n";
  exit_now(0);
}
