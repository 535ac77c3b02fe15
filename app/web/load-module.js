// The program's module, carried in the page: deflated, then in base64, which
// under the host's gzip costs hardly more than the module gzip-compressed
// alone, where its bytes as text would cost more. It is compiled as soon as
// this element is parsed, while the program's script is still arriving; the
// program instantiates it through Module.instantiateWasm, and fetches nothing.
var Module = ((compiled) => ({
  instantiateWasm(imports, receive) {
    compiled.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => receive(instance));
    return {};
  },
}))(((text) => {
  const deflated = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) deflated[i] = text.charCodeAt(i);
  return new Response(new Blob([deflated]).stream().pipeThrough(new DecompressionStream('deflate-raw')))
    .arrayBuffer().then((bytes) => WebAssembly.compile(bytes));
})(atob('@MODULE@')));
