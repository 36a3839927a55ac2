/*
 * Lets callers on any thread read and set the CLIPBOARD and PRIMARY selections, while one event
 * thread owns the X connection and does all X work. `read` and `write` queue a job under the
 * mutex, wake the thread through a pipe and block on the job's future. The thread answers each job
 * in `start_jobs`. A write takes ownership and keeps the text in `owned`, so later
 * SelectionRequests from other programs can be answered, in INCR pieces when the text is large. A
 * read converts the selection into this window's own property, one read at a time, and follows it
 * through SelectionNotify and PropertyNotify events. Deadlines checked on every loop pass drop
 * stalled transfers, and when the loop ends every waiting caller gets an error.
 */
#include "platform/linux/display/x11_clipboard.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <xcb/xcb.h>

#include "core/unicode.h"
#include "platform/linux/xcb_helpers.h"

namespace lumora::platform::x11 {

namespace {

using Clock = std::chrono::steady_clock;
// An owner that does not answer within this time counts as no clipboard to be had.
constexpr auto kReadTimeout = std::chrono::milliseconds(1000);
// An INCR transfer to a requestor that stops taking pieces is dropped after this.
constexpr auto kIncrTimeout = std::chrono::seconds(5);

// A Latin-1 byte is the code point of the same value, so each byte is appended as that code point.
std::string latin1_to_utf8(const std::string& bytes) {
  std::string out;
  for (unsigned char b : bytes) unicode::append_utf8(out, b);
  return out;
}

std::string utf8_to_latin1(const std::string& text) {
  std::string out;
  // Latin-1 has no byte for a code point above 0xFF; for example U+20AC becomes '?'.
  for (char32_t c : unicode::decode(text)) out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  return out;
}

// Invalid bytes become U+FFFD.
std::string clean_utf8(const std::string& bytes) { return unicode::encode(unicode::decode(bytes)); }

}  // namespace

struct SelectionOwner::Impl {
  xcb_connection_t* c = nullptr;
  xcb_window_t window = 0;
  // Byte size above which a text is sent as INCR, and the size of each piece; `connect` keeps it
  // at 1 or more.
  std::size_t chunk = 0;
  xcb_atom_t clipboard = 0, primary = XCB_ATOM_PRIMARY, targets = 0, utf8 = 0, text_atom = 0, incr = 0,
             transfer_property = 0;

  struct Job {
    bool write = false;
    xcb_atom_t selection = 0;
    std::string text;
    // The caller blocked in `submit` waits on this promise's future; only the event thread sets
    // it.
    std::promise<Result<std::string>> done;
  };
  std::mutex mutex;
  std::deque<std::unique_ptr<Job>> jobs;
  // Self-pipe: `poke` writes to [1] so a `poll` blocked on [0] returns and the loop sees new jobs
  // or `stopping`.
  int wake[2] = {-1, -1};
  bool stopping = false;
  std::thread thread;

  // What this program holds, by selection.
  std::map<xcb_atom_t, std::string> owned;

  // The read under way.
  struct Fetch {
    std::unique_ptr<Job> job;
    xcb_atom_t target = 0;
    bool incr = false;
    std::string data;
    Clock::time_point deadline;
  };
  // While this is set, `start_jobs` takes no further job from the queue.
  std::optional<Fetch> fetch;

  // Pieces still to send to requestors, by (window, property).
  struct Outgoing {
    xcb_atom_t type = 0;
    std::string data;
    std::size_t offset = 0;
    Clock::time_point deadline;
  };
  // Several requestors can be served at once, each by its own window and property.
  std::map<std::pair<xcb_window_t, xcb_atom_t>, Outgoing> outgoing;

  // The thread is joined before `xcb_disconnect`, so the loop never touches a closed connection.
  ~Impl() {
    {
      std::lock_guard<std::mutex> l(mutex);
      stopping = true;
    }
    poke();
    if (thread.joinable()) thread.join();
    if (c) xcb_disconnect(c);
    if (wake[0] >= 0) close(wake[0]);
    if (wake[1] >= 0) close(wake[1]);
  }

  void poke() {
    const char b = 1;
    if (wake[1] >= 0) (void)!::write(wake[1], &b, 1);
  }

  // Blocks until the event thread answers, so calling it from that thread would wait for ever. A
  // successful write answers an empty string.
  Result<std::string> submit(bool write, xcb_atom_t selection, std::string text) {
    auto job = std::make_unique<Job>();
    job->write = write;
    job->selection = selection;
    job->text = std::move(text);
    auto answer = job->done.get_future();
    {
      std::lock_guard<std::mutex> l(mutex);
      if (stopping) return Err{write ? desktop::kClipboardSetFailed : desktop::kClipboardOpenFailed};
      jobs.push_back(std::move(job));
    }
    poke();
    return answer.get();
  }

  // Each pass drains the queued events, then starts jobs, checks deadlines, flushes the requests
  // made and only then waits.
  void loop() {
    const int xfd = xcb_get_file_descriptor(c);
    for (;;) {
      while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
        handle(ev);
        std::free(ev);
      }
      if (xcb_connection_has_error(c)) break;
      start_jobs();
      expire();
      xcb_flush(c);
      {
        std::lock_guard<std::mutex> l(mutex);
        if (stopping) break;
      }
      // With nothing pending the wait is unbounded. A pending read or INCR send wakes it every 50
      // ms, so `expire` can enforce the deadlines.
      int timeout = -1;
      if (fetch || !outgoing.empty()) timeout = 50;
      pollfd fds[2] = {{xfd, POLLIN, 0}, {wake[0], POLLIN, 0}};
      if (poll(fds, 2, timeout) > 0 && (fds[1].revents & POLLIN)) {
        char buf[64];
        (void)!::read(wake[0], buf, sizeof buf);
      }
    }
    // The display is gone: every waiting caller gets its error.
    std::lock_guard<std::mutex> l(mutex);
    // Later `submit` calls now fail at once instead of queuing jobs no thread would run.
    stopping = true;
    if (fetch) fetch->job->done.set_value(Err{desktop::kClipboardOpenFailed});
    fetch.reset();
    for (auto& j : jobs) j->done.set_value(Err{j->write ? desktop::kClipboardSetFailed : desktop::kClipboardOpenFailed});
    jobs.clear();
  }

  void start_jobs() {
    for (;;) {
      if (fetch) return;  // one read at a time; writes wait behind it
      std::unique_ptr<Job> job;
      {
        std::lock_guard<std::mutex> l(mutex);
        if (jobs.empty()) return;
        job = std::move(jobs.front());
        jobs.pop_front();
      }
      if (job->write) {
        job->done.set_value(take_ownership(job->selection, job->text));
        continue;
      }
      // The server says who owns it now: another program may have taken it before its
      // SelectionClear reached this thread.
      Reply<xcb_get_selection_owner_reply_t> o{
          xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, job->selection), nullptr)};
      // No reply to the owner query fails the read.
      if (!o) {
        job->done.set_value(Err{desktop::kClipboardOpenFailed});
        continue;
      }
      // While the server still names this window, the text is answered from memory. If it names
      // another owner, the stale entry is dropped.
      if (auto it = owned.find(job->selection); it != owned.end()) {
        if (o->owner == window) {
          job->done.set_value(it->second);
          continue;
        }
        owned.erase(it);
      }
      // An unowned selection reads as empty text, not as an error.
      if (o->owner == XCB_WINDOW_NONE) {
        job->done.set_value(std::string());
        continue;
      }
      Fetch f;
      f.target = utf8;
      f.deadline = Clock::now() + kReadTimeout;
      // Clears anything an earlier transfer left in the property before the new answer is written
      // there.
      xcb_delete_property(c, window, transfer_property);
      xcb_convert_selection(c, window, job->selection, utf8, transfer_property, XCB_CURRENT_TIME);
      f.job = std::move(job);
      fetch = std::move(f);
    }
  }

  // SetSelectionOwner has no reply, so the owner is queried afterwards to learn whether the take
  // succeeded.
  Result<std::string> take_ownership(xcb_atom_t selection, const std::string& text) {
    xcb_set_selection_owner(c, window, selection, XCB_CURRENT_TIME);
    Reply<xcb_get_selection_owner_reply_t> o{xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr)};
    if (!o || o->owner != window) {
      owned.erase(selection);
      return Err{desktop::kClipboardSetFailed};
    }
    owned[selection] = text;
    return std::string();
  }

  // Text that arrived as UTF8_STRING is unchecked, so every successful result is passed through
  // `clean_utf8`.
  void finish_fetch(Result<std::string> r) {
    if (!fetch) return;
    if (r) r = clean_utf8(r.value());
    fetch->job->done.set_value(std::move(r));
    fetch.reset();
  }

  // An expired read fails its caller. An expired outgoing transfer is simply forgotten, and its
  // requestor gets no more pieces.
  void expire() {
    const auto now = Clock::now();
    if (fetch && now > fetch->deadline) finish_fetch(Err{desktop::kClipboardOpenFailed});
    for (auto it = outgoing.begin(); it != outgoing.end();) {
      if (now > it->second.deadline) it = outgoing.erase(it);
      else ++it;
    }
  }

  // Reads our transfer property and deletes it (which also asks an INCR owner for more).
  std::optional<std::pair<xcb_atom_t, std::string>> take_property() {
    Reply<xcb_get_property_reply_t> r{xcb_get_property_reply(
        c, xcb_get_property(c, 1, window, transfer_property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1FFFFFFF), nullptr)};
    if (!r) return std::nullopt;
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(r.get()));
    // A negative length is taken as an empty value.
    const int len = xcb_get_property_value_length(r.get());
    return std::make_pair(r->type, std::string(bytes, bytes + (len > 0 ? len : 0)));
  }

  // STRING is Latin-1 and is converted; any other type is kept as bytes, and `finish_fetch` cleans
  // them.
  std::string as_text(xcb_atom_t type, const std::string& bytes) const {
    return type == XCB_ATOM_STRING ? latin1_to_utf8(bytes) : bytes;
  }

  void on_selection_notify(const xcb_selection_notify_event_t* e) {
    // Events for other requestors, or arriving with no read pending, are ignored.
    if (!fetch || e->requestor != window) return;
    if (e->property == XCB_ATOM_NONE) {
      // No UTF-8 from this owner: ask for Latin-1 once, else there is no text.
      if (fetch->target == utf8) {
        fetch->target = XCB_ATOM_STRING;
        xcb_convert_selection(c, window, fetch->job->selection, XCB_ATOM_STRING, transfer_property, XCB_CURRENT_TIME);
        return;
      }
      finish_fetch(std::string());
      return;
    }
    auto prop = take_property();
    if (!prop) return finish_fetch(Err{desktop::kClipboardOpenFailed});
    // An INCR property holds only a size. The deletion in `take_property` asks the owner for the
    // first piece, which arrives as a new value of the property.
    if (prop->first == incr) {
      fetch->incr = true;
      fetch->deadline = Clock::now() + kReadTimeout;
      return;
    }
    finish_fetch(as_text(prop->first, prop->second));
  }

  void on_property_notify(const xcb_property_notify_event_t* e) {
    if (e->window == window) {
      // During an INCR read, only new values of the transfer property count.
      if (!fetch || !fetch->incr || e->atom != transfer_property || e->state != XCB_PROPERTY_NEW_VALUE) return;
      auto prop = take_property();
      if (!prop) return finish_fetch(Err{desktop::kClipboardOpenFailed});
      // The empty piece ends the read, and the type asked for (UTF8_STRING or STRING) decides the
      // decoding.
      if (prop->second.empty()) return finish_fetch(as_text(fetch->target, fetch->data));
      fetch->data += prop->second;
      fetch->deadline = Clock::now() + kReadTimeout;
      return;
    }
    if (e->state != XCB_PROPERTY_DELETE) return;
    auto it = outgoing.find({e->window, e->atom});
    if (it == outgoing.end()) return;
    Outgoing& o = it->second;
    // Each deletion by the requestor asks for the next piece. With chunk 262144 and a text of
    // 600000 bytes, the pieces are 262144, 262144, 75712 and then 0.
    const std::size_t n = std::min(chunk, o.data.size() - o.offset);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, e->window, e->atom, o.type, 8, static_cast<std::uint32_t>(n),
                        o.data.data() + o.offset);
    o.offset += n;
    // The deadline restarts with every piece, so only a requestor that stops taking pieces times
    // out.
    o.deadline = Clock::now() + kIncrTimeout;
    // The piece of length 0 ends the transfer.
    if (n == 0) outgoing.erase(it);
  }

  // Every request gets a SelectionNotify; a property of NONE in it tells the requestor it was
  // refused.
  void on_selection_request(const xcb_selection_request_event_t* e) {
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = e->time;
    notify.requestor = e->requestor;
    notify.selection = e->selection;
    notify.target = e->target;
    // A request without a property gets its answer stored under the target's atom.
    const xcb_atom_t property = e->property == XCB_ATOM_NONE ? e->target : e->property;
    notify.property = XCB_ATOM_NONE;
    auto it = owned.find(e->selection);
    // Answers only while the text is held and the request names this window as owner.
    if (it != owned.end() && e->owner == window) {
      if (e->target == targets) {
        const xcb_atom_t list[] = {targets, utf8, XCB_ATOM_STRING, text_atom};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, e->requestor, property, XCB_ATOM_ATOM, 32, 4, list);
        notify.property = property;
      } else if (e->target == utf8 || e->target == text_atom || e->target == XCB_ATOM_STRING) {
        const bool latin1 = e->target == XCB_ATOM_STRING;
        std::string data = latin1 ? utf8_to_latin1(it->second) : it->second;
        const xcb_atom_t type = latin1 ? xcb_atom_t{XCB_ATOM_STRING} : utf8;
        // A text larger than one chunk is announced by an INCR property holding its total size.
        // The pieces are sent as the requestor deletes the property.
        if (data.size() > chunk) {
          const std::uint32_t size = static_cast<std::uint32_t>(data.size());
          // Told when the requestor deletes the property, the sign for the next piece.
          const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
          xcb_change_window_attributes(c, e->requestor, XCB_CW_EVENT_MASK, &mask);
          xcb_change_property(c, XCB_PROP_MODE_REPLACE, e->requestor, property, incr, 32, 1, &size);
          // Replaces any earlier transfer to the same window and property.
          outgoing[{e->requestor, property}] = Outgoing{type, std::move(data), 0, Clock::now() + kIncrTimeout};
        } else {
          xcb_change_property(c, XCB_PROP_MODE_REPLACE, e->requestor, property, type, 8,
                              static_cast<std::uint32_t>(data.size()), data.data());
        }
        notify.property = property;
      }
    }
    xcb_send_event(c, 0, e->requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&notify));
  }

  void handle(xcb_generic_event_t* ev) {
    // Clears the high bit, which marks events delivered by SendEvent, so those are handled too.
    switch (ev->response_type & 0x7F) {
      case XCB_SELECTION_REQUEST:
        on_selection_request(reinterpret_cast<xcb_selection_request_event_t*>(ev));
        break;
      case XCB_SELECTION_NOTIFY:
        on_selection_notify(reinterpret_cast<xcb_selection_notify_event_t*>(ev));
        break;
      case XCB_PROPERTY_NOTIFY:
        on_property_notify(reinterpret_cast<xcb_property_notify_event_t*>(ev));
        break;
      case XCB_SELECTION_CLEAR: {
        // Another program owns it now: from here on it answers.
        const auto* e = reinterpret_cast<xcb_selection_clear_event_t*>(ev);
        // Only a clear of this window's ownership drops the text.
        if (e->owner == window) owned.erase(e->selection);
        break;
      }
      default:
        break;  // errors of requests to requestors that went away need nothing
    }
  }
};

// Each failure after the display is opened returns empty, and the dropped Impl then disconnects.
std::unique_ptr<SelectionOwner> SelectionOwner::connect(const char* display_name, std::size_t incr_chunk) {
  int screen_number = 0;
  xcb_connection_t* c = connect_display(display_name, &screen_number);
  if (!c) return nullptr;
  auto impl = std::make_unique<Impl>();
  impl->c = c;
  // Chunk 0 would send INCR for any non-empty text and then end it at once with a zero-length
  // first piece.
  impl->chunk = incr_chunk > 0 ? incr_chunk : 1;
  xcb_screen_t* screen = screen_of(c, screen_number);
  if (!screen) return nullptr;
  impl->window = xcb_generate_id(c);
  const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  // An unmapped 1×1 input-only window off screen. It is the selection owner and the target of read
  // transfers, and it receives property changes for INCR reads.
  xcb_create_window(c, XCB_COPY_FROM_PARENT, impl->window, screen->root, -10, -10, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
  impl->clipboard = intern(c, "CLIPBOARD");
  impl->targets = intern(c, "TARGETS");
  impl->utf8 = intern(c, "UTF8_STRING");
  impl->text_atom = intern(c, "TEXT");
  impl->incr = intern(c, "INCR");
  impl->transfer_property = intern(c, "LUMORA_SELECTION");
  xcb_flush(c);
  if (pipe(impl->wake) != 0) return nullptr;
  Impl* raw = impl.get();
  // A raw pointer is enough because the Impl destructor joins the thread before the Impl goes
  // away.
  impl->thread = std::thread([raw] { raw->loop(); });
  return std::unique_ptr<SelectionOwner>(new SelectionOwner(std::move(impl)));
}

SelectionOwner::SelectionOwner(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SelectionOwner::~SelectionOwner() = default;

Result<std::string> SelectionOwner::read() { return impl_->submit(false, impl_->clipboard, {}); }
// The empty success string of a write is dropped; only its error is passed on.
Status SelectionOwner::write(const std::string& text) {
  auto r = impl_->submit(true, impl_->clipboard, text);
  if (!r) return Err{r.error()};
  return ok_status();
}
Result<std::string> SelectionOwner::read_primary() { return impl_->submit(false, impl_->primary, {}); }
Status SelectionOwner::write_primary(const std::string& text) {
  auto r = impl_->submit(true, impl_->primary, text);
  if (!r) return Err{r.error()};
  return ok_status();
}

}  // namespace lumora::platform::x11
