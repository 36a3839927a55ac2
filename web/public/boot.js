// Runs before the page's bundle so a stored colour scheme applies before the first paint.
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
})();
