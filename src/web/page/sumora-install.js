// Makes the page an installable app where browsers allow it: its service
// worker (sumora-worker.js) keeps the page's files for offline use. Only on
// http and https (a secure context: https, or http on this machine); opened
// from file:// the page stays as it is, with no worker and no manifest.
'use strict';

(() => {
  if (!/^https?:$/.test(location.protocol) || !window.isSecureContext ||
      !('serviceWorker' in navigator)) {
    return;
  }
  const manifest = document.createElement('link');
  manifest.rel = 'manifest';
  manifest.href = 'sumora.webmanifest';
  document.head.append(manifest);

  // A new build's worker takes over once this page has loaded all its files
  // from the build it started with; the next load is the new build.
  const takeOver = (worker) => worker?.postMessage('take-over');
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('sumora-worker.js').then((registration) => {
      takeOver(registration.waiting);
      registration.addEventListener('updatefound', () => {
        const worker = registration.installing;
        worker?.addEventListener('statechange', () => {
          if (worker.state === 'installed' && navigator.serviceWorker.controller) {
            takeOver(worker);
          }
        });
      });
    }, () => {});  // a browser that refuses the worker keeps the page online
  });
})();
