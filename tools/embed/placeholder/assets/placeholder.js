// Stand-in page used until the real page is built: shows that the bridge is there.
const bridge = window.__LUMORA_BRIDGE__;
const text = document.getElementById("text");
if (bridge) {
  text.textContent = `Lumora – ${bridge.windowLabel === "caret-popup" ? "forslag" : "Lese- og skrivestøtte"} (siden er ikke bygd ennå)`;
  bridge.invoke("get_live_typing_state", {}).then(
    (state) => { text.textContent += state.enabled ? " · skrivestøtte på" : " · skrivestøtte av"; },
    () => {},
  );
  bridge.listen("lumora://live-typing-toggled", (on) => {
    text.textContent = text.textContent.replace(/ · skrivestøtte (på|av)$/, on ? " · skrivestøtte på" : " · skrivestøtte av");
  });
} else {
  text.textContent = "Lumora (nettlesermodus)";
}
