// Runs before the page's bundle: a stored colour scheme applies before the first paint, and in
// a plain browser the service worker is registered so the page can be installed and used offline.
// A file of its own rather than an inline script: the content security policy then needs no hash for it.
(function () {
  try {
    var meta = document.querySelector('meta[name="color-scheme"]');
    var stored = window.localStorage.getItem('color-scheme');
    var forced = stored === 'light' || stored === 'dark';
    if (meta) meta.setAttribute('content', forced ? stored : 'light dark');
    if (forced) document.documentElement.setAttribute('data-scheme', stored);
  } catch (e) {
    // Storage may be blocked; the system's scheme then applies.
  }
  // Inside the desktop program the page is served by the host itself: no service worker there.
  var desktop = window.__LUMORA_BRIDGE__ != null;
  if ('serviceWorker' in navigator && !desktop && window.location.protocol.indexOf('http') === 0) {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('./sw.js').catch(function () {
        // Without a service worker the page still works, only not offline.
      });
    });
  }
})();
