// Linked ahead of the program's own script, and run once the program's main
// has built the window, so that a first visit asks for nothing of its own but
// the page before the window is ready: then the manifest, by which the page
// installs to a home screen, and the service worker. After the first visit
// the page opens with no network: the worker keeps its few files, under a
// cache named by the version.
Module['postRun'] = () => {
  document.head.append(document.getElementById('after-start').content);
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('service-worker.js').catch(() => {
      // Served where a worker is refused (a file: URL): the page works online only.
    });
  }
};
