// Linked after the program's own script. After the first visit the page opens
// with no network: its few files are kept by the service worker, under a
// cache named by the version.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', () => {
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Served where a worker is refused (a file: URL): the page works online only.
    });
  });
}
