// What the closure compiler, shrinking the page's script (app/web), must
// leave by name beyond the browser's own names that it knows: the data
// attributes that the style sheet, the tests and the hit areas read, what its
// externs (v20220104) lack, and what the tests call.
/** @externs */

/** @record */
function LudoriaDataAttributes() {}
/** @type {string} */
LudoriaDataAttributes.prototype.mnemonic;
/** @type {string} */
LudoriaDataAttributes.prototype.for;
/** @type {string} */
LudoriaDataAttributes.prototype.status;

/**
 * @param {string} query
 * @return {!MediaQueryList}
 */
function matchMedia(query) {}

/**
 * @param {...(!Node|string)} nodes
 * @return {undefined}
 */
Element.prototype.replaceChildren = function(nodes) {};

// The page's own objects, by the names its tests reach them.
/** @suppress {duplicate} */
var LudoriaDom;
/** @suppress {duplicate} */
var LudoriaFit;
/** @record */
function LudoriaTestedMembers() {}
LudoriaTestedMembers.prototype.messageBox = function(text, caption, stop) {};
LudoriaTestedMembers.prototype.hitBox = function(box, others, want, bounds) {};
/** @type {?{width: number, height: number}} */
LudoriaTestedMembers.prototype.room;
