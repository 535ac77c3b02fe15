// A test program's output, written into the page for the runner to read.
Module['print'] = Module['printErr'] = (text) => {
  document.getElementById('output').append(text + '\n');
};
