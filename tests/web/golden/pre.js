// The golden walk page's side, run inside the program's module before it starts: it keeps the
// frames the program hands over for the browser test and says when the walk is done. A runtime
// error ends the program instead of waiting on standard input (which would ask through a dialog).
// Depends on: the program's calls to Module.goldenFrame and Module.goldenDone.
Module["goldenFrames"] = {};
Module["goldenFrame"] = function (screen, renderer, canvas) {
  Module["goldenFrames"][screen] = {renderer: renderer, canvas: canvas};
};
Module["goldenDone"] = function (problem) {
  document.body.dataset.golden = problem ? "failed: " + problem : "done";
};
Module["stdin"] = function () {
  return null;
};
window.goldenFrameBase64 = function (screen, which) {
  var bytes = Module["goldenFrames"][screen][which], text = "";
  for (var i = 0; i < bytes.length; i += 0x8000) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  }
  return btoa(text);
};
