#include "platform/linux/host/bridge_script.h"

#include "core/json_writer.h"

namespace lumora::host {

// The two worlds share only the document: calls, answers and events pass as DOM events
// whose detail is JSON text.
std::string bridge_page_script(std::string_view window_label) {
  return R"JS((() => {
  "use strict";
  if (window.top !== window || location.protocol !== "lumora:") return;
  const doc = document;
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const pending = new Map();
  const listeners = new Map();
  let nextId = 1;
  doc.addEventListener("lumora-bridge-reply", (e) => {
    let id, ok, json;
    try { [id, ok, json] = parse(e.detail); } catch { return; }
    const p = pending.get(id);
    if (!p) return;
    pending.delete(id);
    let value;
    try { value = parse(json); } catch (err) { p.reject(String(err)); return; }
    if (ok) p.resolve(value); else p.reject(value);
  });
  doc.addEventListener("lumora-bridge-event", (e) => {
    let name, json, payload;
    try { [name, json] = parse(e.detail); payload = parse(json); } catch { return; }
    const set = listeners.get(name);
    if (!set) return;
    for (const cb of Array.from(set)) {
      try { cb(payload); } catch (err) { setTimeout(() => { throw err; }); }
    }
  });
  const bridge = Object.freeze({
    invoke(name, args) {
      return new Promise((resolve, reject) => {
        let text;
        try { text = stringify(args === undefined ? {} : args); } catch (err) { reject(String(err)); return; }
        if (text === undefined) text = "{}";
        const id = nextId++;
        pending.set(id, { resolve, reject });
        doc.dispatchEvent(new CustomEvent("lumora-bridge-call", { detail: stringify([id, String(name), text]) }));
      });
    },
    listen(event, cb) {
      const name = String(event);
      if (typeof cb !== "function") return () => {};
      let set = listeners.get(name);
      if (!set) { set = new Set(); listeners.set(name, set); }
      set.add(cb);
      return () => { set.delete(cb); };
    },
    windowLabel: )JS" +
         json_quote(window_label) + R"JS(,
  });
  Object.defineProperty(window, "__LUMORA_BRIDGE__", { value: bridge, writable: false, enumerable: false, configurable: false });
})();
)JS";
}

const char* bridge_relay_script() {
  return R"JS((() => {
  "use strict";
  if (window.top !== window || location.protocol !== "lumora:") return;
  const handler = window.webkit.messageHandlers.lumora;
  const doc = document;
  const send = (type, detail) => doc.dispatchEvent(new CustomEvent(type, { detail }));
  doc.addEventListener("lumora-bridge-call", (e) => {
    const detail = e.detail;
    if (typeof detail !== "string") return;
    let id;
    try { id = JSON.parse(detail)[0]; } catch { return; }
    handler.postMessage(detail).then(
      (answer) => send("lumora-bridge-reply", answer),
      (err) => send("lumora-bridge-reply", JSON.stringify([id, false, JSON.stringify(String(err && err.message || err))])));
  });
  window.__lumoraEmit = (detail) => send("lumora-bridge-event", detail);
})();
)JS";
}

}  // namespace lumora::host
