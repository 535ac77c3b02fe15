// A test program's output, written into the page for the runner to read.
Module['print'] = Module['printErr'] = (text) => {
  document.getElementById('output').append(text + '\n');
};
// Its end, with its status: the runtime exits when main returns (EXIT_RUNTIME),
// and tells onExit, as every Emscripten does.
Module['onExit'] = (status) => LudoriaDom.end(status);
