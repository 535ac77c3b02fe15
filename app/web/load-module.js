// The program's module, carried in the page: deflated, then in base64, which
// under the host's gzip costs hardly more than the module gzip-compressed
// alone, where its bytes as text would cost more. It is inflated and its
// compiling begun while the parser is still in this element's microtasks: a
// stream read chunk by chunk settles there, where a Blob or a Response would
// wait for tasks behind the parser and the first frame. The program
// instantiates it through Module.instantiateWasm, and fetches nothing.
var Module = ((compiled) => ({
  instantiateWasm(imports, receive) {
    compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance));
    return {};
  },
}))(((text) => {
  const inflate = new DecompressionStream('deflate-raw');
  const writer = inflate.writable.getWriter();
  // Uint8Array.fromBase64 is newer than every other part used here.
  writer.write(Uint8Array.fromBase64 ? Uint8Array.fromBase64(text) : Uint8Array.from(atob(text), (c) => c.charCodeAt(0)));
  writer.close();
  const reader = inflate.readable.getReader();
  const chunks = [];
  const next = ({done, value}) => {
    if (!done) return chunks.push(value), reader.read().then(next);
    const module = new Uint8Array(chunks.reduce((length, chunk) => length + chunk.length, 0));
    chunks.reduce((at, chunk) => (module.set(chunk, at), at + chunk.length), 0);
    return WebAssembly.compile(module);
  };
  return reader.read().then(next);
})('@MODULE@'));
