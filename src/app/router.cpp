/*
 * Maps each command name from a page to its handler, reads its arguments and delivers exactly one
 * answer. dispatch_command looks the name up in kCommands and queues the handler on the command
 * thread or, for async entries, on the pool; run_guarded parses the arguments into Args and turns
 * any exception into a failure answer, and OneShot lets the respond callback fire at most once.
 * Handlers touch the shared AppState only under its lock, through answer_with_state, with_state,
 * snapshot_of or lexicon_path, and do slow work such as lexicon queries or speech after the lock
 * is released. Success answers are JSON written by write_json, or "null" when there is no value.
 */
#include "app/router.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>
#include <thread>

#include <nlohmann/json.hpp>

#include "db/commands.h"
#include "db/query_input.h"
#include "desktop/commands.h"
#include "exam/exam.h"
#include "core/args.h"
#include "app/autostart.h"
#include "core/json_writer.h"
#include "core/process.h"
#include "core/records.h"
#include "app/tray.h"
#include "core/unicode.h"
#include "app/windows.h"
#include "stt/commands.h"
#include "tts/commands.h"
#include "updater/commands.h"

namespace lumora {

namespace {

// Holds references only, valid for one handler call; window is null when the call came from no
// window.
struct Ctx {
  App& app;
  SharedState& state;
  SubsystemState& live;
  const Args& args;
  const std::shared_ptr<Window>& window;
};

using Handler = Answer (*)(Ctx&);

// async chooses the pool instead of the command thread in dispatch_command.
struct Command {
  std::string_view name;
  bool async;
  Handler run;
};

// ---- writing answers -------------------------------------------------------------

template <class T>
Answer reply(const Result<T>& r) {
  // A failed Result answers with its error text; a value is written as JSON.
  if (!r) return Answer::failure(r.error());
  JsonWriter w;
  write_json(w, r.value());
  return Answer::success(w.take());
}

// A Status carries no value, so success is answered as JSON null.
Answer reply(const Status& r) {
  if (!r) return Answer::failure(r.error());
  return Answer::success("null");
}

template <class T>
Answer value(const T& v) {
  JsonWriter w;
  write_json(w, v);
  return Answer::success(w.take());
}

Answer null_answer() { return Answer::success("null"); }

// Declares var_read and var; on a read failure it returns from the enclosing handler, so it works
// only inside functions returning Answer, and each name may appear once per scope.
#define LUMORA_ARG(var, expr)                                    \
  auto var##_read = (expr);                                      \
  if (!var##_read) return Answer::failure(var##_read.error());   \
  auto var = std::move(var##_read.value())

// Runs `body` with the state locked, unlocks, then writes the answer: JSON is written only
// after the lock is released, so a failure while writing cannot break the lock.
template <class Body>
Answer answer_with_state(SharedState& shared, Body body) {
  // Held in an optional because the body's result is made inside the lock's block and used after
  // it; a broken lock answers kLockBrokenText without running the body. The body must return a
  // Result or Status for reply.
  std::optional<std::invoke_result_t<Body, AppState&>> result;
  {
    auto held = shared.lock();
    if (!held) return Answer::failure(kLockBrokenText);
    result.emplace(body(**held));
  }
  return reply(*result);
}

// Runs `fn` with the state locked; false when the lock is broken.
template <class Fn>
bool with_state(SharedState& shared, Fn fn) {
  // Whatever fn returns is discarded; callers copy what they need out through captured references.
  auto held = shared.lock();
  if (!held) return false;
  fn(**held);
  return true;
}

// A copy of the state taken under the lock, for bodies that work without holding it; empty
// when the lock is broken.
std::optional<AppState> snapshot_of(SharedState& shared) {
  // A full copy: later changes to the shared state are not seen by the body that uses it.
  std::optional<AppState> copy;
  with_state(shared, [&](AppState& state) { copy = state; });
  return copy;
}

// The lexicon's path, copied under the lock: lexicon queries run without holding it, so no
// command that needs the state waits behind a search. Empty when the lock is broken.
std::optional<std::filesystem::path> lexicon_path(SharedState& shared) {
  std::optional<std::filesystem::path> path;
  with_state(shared, [&](AppState& state) { path = state.seed_db_path; });
  return path;
}

// A lexicon query: one required text argument, the optional language, the lexicon's path.
template <class Query>
Answer lexicon_query(Ctx& ctx, const char* key, Query query) {
  // Checked in order: the required text, the optional language, the lock, then the input rule; the
  // first failure is the answer. query takes (path, text, language) and returns a Result.
  LUMORA_ARG(text, ctx.args.text(key));
  LUMORA_ARG(language, ctx.args.opt_text("language"));
  const auto path = lexicon_path(ctx.state);
  if (!path) return Answer::failure(kLockBrokenText);
  // A rejected input answers with the checker's text, and the lexicon is never opened.
  if (auto bad = db::query_input_error(text)) return Answer::failure(*bad);
  return reply(query(*path, text, language));
}

// The exam browser refresh: probe, store, and let a running exam browser switch exam
// mode on (it stays on until switched off with the PIN).
void refresh_exam_browser(ExamState& exam) {
  // Probes on every refresh. seb_detected follows each probe, but manual_lock is only ever set
  // here, never cleared, so one detection leaves exam mode on.
  const bool detected = exam::detect_safe_exam_browser();
  exam.seb_detected = detected;
  if (detected) exam.manual_lock = true;
}

// The failure text is shown to the page as it stands.
Result<Unit> require_window(const std::shared_ptr<Window>& w) {
  if (!w) return Err{"Vinduet finnes ikke"};
  return Unit{};
}

// ---- bodies ------------------------------------------------------------------------

Answer cmd_speak_text(Ctx& ctx) {
  LUMORA_ARG(text, ctx.args.text("text"));
  LUMORA_ARG(rate, ctx.args.opt_f32("rate"));
  LUMORA_ARG(lang, ctx.args.opt_text("lang"));
  return reply(tts::speak_text(ctx.state, ctx.live.speech, text, rate, lang));
}

Answer cmd_lookup_word(Ctx& ctx) { return lexicon_query(ctx, "word", db::lookup_word); }

Answer cmd_stop_speech(Ctx& ctx) { return reply(tts::stop_speech(ctx.live.speech)); }

Answer cmd_hide_window(Ctx& ctx) {
  if (auto ok = require_window(ctx.window); !ok) return reply(ok);
  return reply(hide_window(*ctx.window));
}

Answer cmd_predict_words(Ctx& ctx) { return lexicon_query(ctx, "query", db::predict_words); }

Answer cmd_set_pill_mode(Ctx& ctx) {
  desktop::PillModeRequest req;
  // Every argument is read before the window check, so a bad argument is reported even when there
  // is no window.
  LUMORA_ARG(compact, ctx.args.boolean("compact"));
  LUMORA_ARG(dropdown_open, ctx.args.opt_bool("dropdownOpen"));
  LUMORA_ARG(micro, ctx.args.opt_bool("micro"));
  LUMORA_ARG(suggestion_count, ctx.args.opt_count("suggestionCount"));
  LUMORA_ARG(tooltip_open, ctx.args.opt_bool("tooltipOpen"));
  LUMORA_ARG(always_on_top_full, ctx.args.opt_bool("alwaysOnTopFull"));
  LUMORA_ARG(visible_buttons, ctx.args.opt_count("visibleButtons"));
  req.compact = compact;
  req.dropdown_open = dropdown_open;
  req.micro = micro;
  req.suggestion_count = suggestion_count;
  req.tooltip_open = tooltip_open;
  req.always_on_top_full = always_on_top_full;
  req.visible_buttons = visible_buttons;
  if (auto ok = require_window(ctx.window); !ok) return reply(ok);
  auto sized = desktop::set_pill_mode(ctx.app, ctx.window, req);
  // A failed resize answers before the window's visibility is touched.
  if (!sized) return reply(sized);
  // A layout change from the page never brings back a window hidden to the tray.
  if (MAIN_WINDOW_HIDDEN.load()) (void)ctx.window->hide();
  else remember_main_window(ctx.window);
  return reply(sized);
}

Answer cmd_set_autostart(Ctx& ctx) {
  LUMORA_ARG(enable, ctx.args.boolean("enable"));
  return reply(set_autostart(enable));
}

Answer cmd_stop_dictation(Ctx& ctx) {
  LUMORA_ARG(lang, ctx.args.opt_text("lang"));
  // The snapshot lets stopping dictation run without holding the lock.
  const auto snapshot = snapshot_of(ctx.state);
  if (!snapshot) return Answer::failure(kLockBrokenText);
  return reply(stt::stop_dictation(ctx.live.dictation, lang, *snapshot));
}

Answer cmd_search_fulltext(Ctx& ctx) { return lexicon_query(ctx, "query", db::search_fulltext); }

Answer cmd_speak_clipboard(Ctx& ctx) {
  LUMORA_ARG(rate, ctx.args.opt_f32("rate"));
  LUMORA_ARG(lang, ctx.args.opt_text("lang"));
  auto text = desktop::read_clipboard_text();
  // A clipboard that cannot be read is a failure; an empty one answers an empty string and speaks
  // nothing.
  if (!text) return Answer::failure(text.error());
  if (text.value().empty()) return value(std::string());
  std::filesystem::path piper_dir;
  const bool held = with_state(ctx.state, [&](AppState& state) {
    piper_dir = state.piper_dir;
  });
  if (!held) return Answer::failure(kLockBrokenText);
  // Rate defaults to 1.0; on success the answer is the text that was spoken.
  auto spoken = tts::speak_aloud(ctx.live.speech, text.value(), rate.value_or(1.0f), lang, piper_dir);
  if (!spoken) return Answer::failure(spoken.error());
  return value(text.value());
}

Answer cmd_get_exam_status(Ctx& ctx) {
  // The exam browser is probed while the lock is held, so each status call reflects a fresh probe.
  return answer_with_state(ctx.state, [](AppState& state) {
    refresh_exam_browser(state.exam);
    return Result<ExamStatus>(exam::build_exam_status(state.exam));
  });
}

Answer cmd_get_voice_packs(Ctx& ctx) {
  return answer_with_state(ctx.state, [&](AppState& state) {
    return tts::get_voice_packs(state.piper_dir);
  });
}

Answer cmd_start_dictation(Ctx& ctx) {
  std::filesystem::path data_dir;
  bool seb = false;
  // Only the two values needed are copied out; the refresh may switch exam mode on before seb is
  // read.
  const bool held = with_state(ctx.state, [&](AppState& state) {
    refresh_exam_browser(state.exam);
    data_dir = state.app_data_dir;
    seb = state.exam.seb_detected;
  });
  if (!held) return Answer::failure(kLockBrokenText);
  return value(stt::start_dictation(ctx.live.dictation, data_dir, seb));
}

Answer cmd_lookup_bilingual(Ctx& ctx) {
  LUMORA_ARG(query, ctx.args.text("query"));
  LUMORA_ARG(target_lang, ctx.args.text("targetLang"));
  const auto path = lexicon_path(ctx.state);
  if (!path) return Answer::failure(kLockBrokenText);
  // The same input rule as lexicon_query, here with two required arguments and no language.
  if (auto bad = db::query_input_error(query)) return Answer::failure(*bad);
  return reply(db::lookup_bilingual(*path, query, target_lang));
}

Answer cmd_toggle_exam_mode(Ctx& ctx) {
  LUMORA_ARG(enable, ctx.args.boolean("enable"));
  LUMORA_ARG(pin, ctx.args.text("pin"));
  // Arguments are read before the lock is taken; a wrong PIN is judged inside toggle_exam_mode.
  return answer_with_state(ctx.state, [&](AppState& state) {
    return exam::toggle_exam_mode(state.exam, enable, pin);
  });
}

Answer cmd_scrub_pii_preview(Ctx& ctx) {
  LUMORA_ARG(text, ctx.args.text("text"));
  return reply(db::scrub_pii_preview(text));
}

Answer cmd_get_update_status(Ctx& ctx) {
  return answer_with_state(ctx.state, [&](AppState& state) {
    return updater::get_update_status(state.app_data_dir);
  });
}

Answer cmd_open_external_url(Ctx& ctx) {
  LUMORA_ARG(url, ctx.args.text("url"));
  bool seb = false;
  const bool held = with_state(ctx.state, [&](AppState& state) {
    seb = state.exam.seb_detected;
  });
  if (!held) return Answer::failure(kLockBrokenText);
  // While the exam browser is detected the answer is false, before the address is even checked.
  if (seb) return value(false);
  const std::string trimmed(unicode::trim(url));
  if (trimmed.rfind("https://", 0) != 0 && trimmed.rfind("http://", 0) != 0) {
    return Answer::failure("Ugyldig protokoll");
  }
  // The desktop's URL handler gets the address as one argument; nothing waits for it.
  ProcessSpec desc;
  // The address is one argv entry, so no shell reads it.
  desc.argv = {"xdg-open", trimmed};
  (void)system_process_runner().start_detached(desc);
  return value(true);
}

Answer cmd_start_window_drag(Ctx& ctx) {
  if (auto ok = require_window(ctx.window); !ok) return reply(ok);
  return reply(start_window_drag(*ctx.window));
}

Answer cmd_toggle_live_typing(Ctx& ctx) {
  LUMORA_ARG(enabled, ctx.args.boolean("enabled"));
  // The tray is updated first, whatever toggle_live_typing then answers.
  update_tray_live_typing(ctx.app, enabled);
  return value(desktop::toggle_live_typing(enabled));
}

Answer cmd_update_caret_popup(Ctx& ctx) {
  LUMORA_ARG(visible, ctx.args.boolean("visible"));
  LUMORA_ARG(count, ctx.args.count("count"));
  LUMORA_ARG(words, ctx.args.opt_text_list("words"));
  LUMORA_ARG(compact, ctx.args.opt_bool("compact"));
  return reply(desktop::update_caret_popup(ctx.app, visible, count, words, compact));
}

Answer cmd_speak_selected_text(Ctx& ctx) {
  LUMORA_ARG(rate, ctx.args.opt_f32("rate"));
  LUMORA_ARG(lang, ctx.args.opt_text("lang"));
  const auto snapshot = snapshot_of(ctx.state);
  if (!snapshot) return Answer::failure(kLockBrokenText);
  if (ctx.window) {
    // A failed visibility query counts as not visible, and the window is not remembered.
    if (auto visible = ctx.window->is_visible(); visible && visible.value()) remember_main_window(ctx.window);
  }
  return reply(tts::speak_selected_text(ctx.app, ctx.live.speech, ctx.window, rate, lang, *snapshot));
}

Answer cmd_toggle_pause_speech(Ctx& ctx) { return value(tts::toggle_pause_speech(ctx.live.speech)); }

Answer cmd_save_speech_to_file(Ctx& ctx) {
  LUMORA_ARG(text, ctx.args.text("text"));
  LUMORA_ARG(rate, ctx.args.opt_f32("rate"));
  LUMORA_ARG(lang, ctx.args.opt_text("lang"));
  const auto snapshot = snapshot_of(ctx.state);
  if (!snapshot) return Answer::failure(kLockBrokenText);
  return reply(tts::save_speech_to_file(ctx.live.speech, text, rate, lang, *snapshot));
}

Answer cmd_get_autostart_status(Ctx&) { return value(get_autostart_status()); }

Answer cmd_prepare_foreign_voice(Ctx& ctx) {
  LUMORA_ARG(lang, ctx.args.text("lang"));
  std::filesystem::path piper_dir;
  bool seb = false;
  const bool held = with_state(ctx.state, [&](AppState& state) {
    piper_dir = state.piper_dir;
    seb = state.exam.seb_detected;
  });
  if (!held) return Answer::failure(kLockBrokenText);
  // Answers null at once; the outcome of preparing the voice is not reported.
  tts::prepare_foreign_voice(ctx.live.speech, piper_dir, lang, seb);
  return null_answer();
}

Answer cmd_download_neural_voice(Ctx& ctx) {
  LUMORA_ARG(lang, ctx.args.text("lang"));
  std::filesystem::path piper_dir;
  bool seb = false;
  const bool held = with_state(ctx.state, [&](AppState& state) {
    refresh_exam_browser(state.exam);
    piper_dir = state.piper_dir;
    seb = state.exam.seb_detected;
  });
  if (!held) return Answer::failure(kLockBrokenText);
  return reply(tts::download_neural_voice(piper_dir, lang, seb));
}

Answer cmd_check_for_updates_now(Ctx& ctx) {
  AppState snapshot;
  // The whole state is copied after the refresh, so the update check sees the fresh exam flags.
  const bool held = with_state(ctx.state, [&](AppState& state) {
    refresh_exam_browser(state.exam);
    snapshot = state;
  });
  if (!held) return Answer::failure(kLockBrokenText);
  return reply(updater::check_for_updates_now(snapshot));
}

Answer cmd_get_live_typing_state(Ctx&) { return value(desktop::get_live_typing_state()); }

Answer cmd_set_caret_popup_pinned(Ctx& ctx) {
  LUMORA_ARG(pinned, ctx.args.boolean("pinned"));
  LUMORA_ARG(x, ctx.args.opt_f64("x"));
  LUMORA_ARG(y, ctx.args.opt_f64("y"));
  return reply(desktop::set_caret_popup_pinned(ctx.app, pinned, x, y));
}

// Pinned is the inverse of the follows-caret flag.
Answer cmd_get_caret_popup_pinned(Ctx&) { return value(!desktop::CARET_POPUP_FOLLOWS_CARET.load()); }

Answer cmd_apply_staged_update_now(Ctx& ctx) {
  std::filesystem::path data_dir;
  const bool held = with_state(ctx.state, [&](AppState& state) {
    data_dir = state.app_data_dir;
  });
  if (!held) return Answer::failure(kLockBrokenText);
  auto launched = updater::apply_staged_update_now(data_dir);
  if (!launched) return Answer::failure(launched.error());
  // false means no installer was launched; the program keeps running.
  if (!launched.value()) return value(false);
  // The installer is on its way: give it a moment, then make room for it.
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  // This runs on the command thread, so commands queued behind it wait through the pause; the null
  // answer after it is only there for the compiler.
  ctx.app.exit_process(0);
  return null_answer();  // not reached
}

Answer cmd_get_speech_playback_state(Ctx& ctx) {
  // Read once, so active and paused come from the same reading.
  const tts::SpeechFlags now = ctx.live.speech.read();
  SpeechPlaybackState s;
  s.active = now.active;
  s.paused = now.paused;
  return value(s);
}

Answer cmd_insert_word_into_active_app(Ctx& ctx) {
  LUMORA_ARG(word, ctx.args.text("word"));
  return value(desktop::insert_word_into_active_app(word));
}

// X11 asks no permission before a client observes keys and clicks, so the answer is always yes.
Answer cmd_refresh_accessibility_permission(Ctx&) { return value(true); }

// dispatch_command already calls exit_process for this command before anything is queued.
Answer cmd_quit_app(Ctx& ctx) {
  ctx.app.exit_process(0);
  return null_answer();  // not reached
}

#undef LUMORA_ARG

// Looked up by a linear scan, first match first; the flag marks which entries run on the pool.
constexpr Command kCommands[] = {
    {"quit_app", false, cmd_quit_app},
    {"speak_text", false, cmd_speak_text},
    {"lookup_word", false, cmd_lookup_word},
    {"stop_speech", false, cmd_stop_speech},
    {"hide_window", false, cmd_hide_window},
    {"predict_words", false, cmd_predict_words},
    {"set_pill_mode", false, cmd_set_pill_mode},
    {"set_autostart", false, cmd_set_autostart},
    {"stop_dictation", true, cmd_stop_dictation},
    {"search_fulltext", false, cmd_search_fulltext},
    {"speak_clipboard", false, cmd_speak_clipboard},
    {"get_exam_status", false, cmd_get_exam_status},
    {"get_voice_packs", false, cmd_get_voice_packs},
    {"start_dictation", false, cmd_start_dictation},
    {"lookup_bilingual", false, cmd_lookup_bilingual},
    {"toggle_exam_mode", false, cmd_toggle_exam_mode},
    {"scrub_pii_preview", false, cmd_scrub_pii_preview},
    {"get_update_status", false, cmd_get_update_status},
    {"open_external_url", false, cmd_open_external_url},
    {"start_window_drag", false, cmd_start_window_drag},
    {"toggle_live_typing", false, cmd_toggle_live_typing},
    {"update_caret_popup", false, cmd_update_caret_popup},
    {"speak_selected_text", true, cmd_speak_selected_text},
    {"toggle_pause_speech", false, cmd_toggle_pause_speech},
    {"save_speech_to_file", true, cmd_save_speech_to_file},
    {"get_autostart_status", false, cmd_get_autostart_status},
    {"prepare_foreign_voice", false, cmd_prepare_foreign_voice},
    {"download_neural_voice", true, cmd_download_neural_voice},
    {"check_for_updates_now", true, cmd_check_for_updates_now},
    {"get_live_typing_state", false, cmd_get_live_typing_state},
    {"set_caret_popup_pinned", false, cmd_set_caret_popup_pinned},
    {"get_caret_popup_pinned", false, cmd_get_caret_popup_pinned},
    {"apply_staged_update_now", false, cmd_apply_staged_update_now},
    {"get_speech_playback_state", false, cmd_get_speech_playback_state},
    {"insert_word_into_active_app", true, cmd_insert_word_into_active_app},
    {"refresh_accessibility_permission", false, cmd_refresh_accessibility_permission},
};

const Command* find_command(std::string_view name) {
  for (const auto& c : kCommands) {
    // A later entry with a duplicate name would never be found.
    if (c.name.size() == name.size() && c.name == name) return &c;
  }
  return nullptr;
}

// Rethrows only to read the message; exceptions not derived from std::exception get the plain
// text.
std::string failure_text(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return std::string("Kommandoen feilet uventet: ") + ex.what();
  } catch (...) {
    return "Kommandoen feilet uventet";
  }
}

// Guarantees one answer per call, whatever path the body takes.
class OneShot {
 public:
  explicit OneShot(std::function<void(Answer)> fn) : fn_(std::move(fn)) {}
  void operator()(Answer a) {
    // exchange lets exactly one caller through, even across threads; with no callback every answer
    // is dropped.
    if (!fn_ || done_.exchange(true)) return;
    try {
      fn_(std::move(a));
    } catch (...) {
      // The host could not deliver the answer; nothing is left to tell, but no exception
      // may leave a command (an async one would end the process from a worker thread).
    }
  }

 private:
  std::function<void(Answer)> fn_;
  std::atomic<bool> done_{false};
};

Answer run_guarded(const Command& cmd, App& app, SharedState& state, SubsystemState& live,
                   const std::string& args_json, bool bytes, const std::shared_ptr<Window>& window) {
  try {
    // Bad JSON of any shape makes every key absent; it never throws.
    auto payload = bytes ? nlohmann::json() : nlohmann::json::parse(args_json, nullptr, false);
    // Unparsable text becomes null too, so each key reads as absent and the handler reports a
    // missing argument.
    if (payload.is_discarded()) payload = nlohmann::json();
    Args args(cmd.name, payload, bytes);
    Ctx ctx{app, state, live, args, window};
    return cmd.run(ctx);
  } catch (...) {
    // Exceptions from parsing, from Args or from the handler all become a failure answer here.
    return Answer::failure(failure_text(std::current_exception()));
  }
}

}  // namespace

const std::vector<CommandInfo>& command_list() {
  // Built once on first use and never freed; the names view the string literals in kCommands.
  static const auto* list = [] {
    auto* v = new std::vector<CommandInfo>();
    for (const auto& c : kCommands) v->push_back({c.name, c.async});
    return v;
  }();
  return *list;
}

bool Router::dispatch_command(Call call) {
  const Command* cmd = find_command(call.name);
  // For an unknown name the respond callback is never called; the caller must answer the call
  // itself.
  if (!cmd) return false;
  // Quitting ends the process right here, on the caller's thread, before anything is queued.
  if (cmd->run == cmd_quit_app) app_.exit_process(0);

  // Shared, so the queued job keeps the one-shot alive until it answers.
  auto respond = std::make_shared<OneShot>(std::move(call.respond));
  BlockingPool& runner = cmd->async ? pool_ : command_thread_;
  // The job owns its arguments and the window pointer, so neither depends on the caller's Call
  // outliving dispatch.
  runner.submit([this, cmd, respond, args = std::move(call.args_json), bytes = call.bytes_payload,
                 window = std::move(call.window)] {
    (*respond)(run_guarded(*cmd, app_, state_, live_, args, bytes, window));
  });
  // true means the call was accepted; its answer arrives later through respond.
  return true;
}

}  // namespace lumora
