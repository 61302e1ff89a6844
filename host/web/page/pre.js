// The page's side of Tumbletop, run inside the program's module before it starts: the record's
// folder kept in the browser's IndexedDB, the one status line that tells the player what went
// wrong or that the game has stopped, the sound woken by the first gesture, and the test probe.
// Depends on: the page's <canvas id="canvas"> and <p id="status">, Emscripten's module runtime
// (FS, IDBFS, JSEvents, AL, ExitStatus, addRunDependency).

var tumbletopPage = {
  recordFolder: "/record",
  recordKept: false,     // the folder is written through to IndexedDB
  recordSyncing: false,  // a write-through is under way
  recordAgain: false,    // a save came during it: write through once more afterwards
  lastError: "",         // the last runtime error line the program printed
  over: false,           // stopped or failed: nothing more is shown or run
  loadingLine: "Loading Tumbletop\u2026",

  setState: function (state) {
    document.body.dataset.state = state;
  },
  say: function (text) {
    var line = document.getElementById("status");
    if (line) line.textContent = text;
  },
  // Stopped or failed: the frames have ended with the exception that ended them; the page's
  // events no longer reach the program, and its sound falls silent.
  end: function (state, text) {
    if (tumbletopPage.over) return;
    tumbletopPage.over = true;
    Module["tumbletopOver"] = true;
    tumbletopPage.say(text);
    tumbletopPage.setState(state);
    if (typeof JSEvents != "undefined") JSEvents.removeAllEventListeners();
    tumbletopPage.eachAudioContext(function (audio) { audio.suspend(); });
  },
  eachAudioContext: function (call) {
    if (typeof AL == "undefined" || !AL.contexts) return;
    for (var id in AL.contexts) {
      var context = AL.contexts[id];
      if (context && context.audioCtx) call(context.audioCtx);
    }
  },
  audioState: function () {
    if (typeof AL == "undefined" || !AL.currentCtx || !AL.currentCtx.audioCtx) return "none";
    return AL.currentCtx.audioCtx.state;
  },

  // The record's folder: filled from IndexedDB before the program starts. Without storage (a
  // private window, storage refused) it stays a folder in memory and the player is told once.
  mountRecord: function () {
    FS.mkdir(tumbletopPage.recordFolder);
    var storage = null;
    try {
      storage = window.indexedDB || null;
    } catch (e) {
      storage = null;
    }
    if (!storage) {
      tumbletopPage.storageRefused();
      return;
    }
    FS.mount(IDBFS, {}, tumbletopPage.recordFolder);
    addRunDependency("tumbletop-record");
    FS.syncfs(true, function (error) {
      if (error) {
        FS.unmount(tumbletopPage.recordFolder);
        tumbletopPage.storageRefused();
      } else {
        tumbletopPage.recordKept = true;
      }
      removeRunDependency("tumbletop-record");
    });
  },
  storageRefused: function () {
    tumbletopPage.recordKept = false;
    tumbletopPage.say("This browser keeps no storage for this page: scores will not be kept after it is closed.");
  },
  // After every save: the folder is written through to IndexedDB, one write at a time.
  recordSaved: function () {
    if (!tumbletopPage.recordKept) return;
    if (tumbletopPage.recordSyncing) {
      tumbletopPage.recordAgain = true;
      return;
    }
    tumbletopPage.recordSyncing = true;
    FS.syncfs(false, function (error) {
      tumbletopPage.recordSyncing = false;
      if (error) {
        tumbletopPage.storageRefused();
        return;
      }
      document.body.dataset.recordSaves = String(Number(document.body.dataset.recordSaves || 0) + 1);
      if (tumbletopPage.recordAgain) {
        tumbletopPage.recordAgain = false;
        tumbletopPage.recordSaved();
      }
    });
  },

  // Browsers start sound only after a gesture on the page; the first key, click or tap wakes it.
  wakeSound: function () {
    tumbletopPage.eachAudioContext(function (audio) {
      if (audio.state == "suspended" && !tumbletopPage.over) audio.resume();
    });
  },
};

// After the data package's own step, which unpacks the game's files.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(tumbletopPage.mountRecord);
// A runtime error waits for a debugger on standard input; a page has none, so it reads the end
// of input at once and the program ends instead of asking through a dialog.
Module["stdin"] = function () {
  return null;
};
Module["print"] = function (text) {
  if (text.indexOf("Vesper Runtime Error : ") == 0) tumbletopPage.lastError = text;
  console.log(text);
};
Module["printErr"] = function (text) {
  console.warn(text);
};
// The program's end: status 0 is the game's own quit, anything else a failure.
Module["quit"] = function (status, toThrow) {
  if (status == 0) {
    tumbletopPage.end("stopped", "Tumbletop has stopped \u2014 reload to play again");
  } else {
    var message = tumbletopPage.lastError || "Tumbletop failed (status " + status + ")";
    tumbletopPage.end("error", message + " \u2014 reload to play again");
  }
  throw toThrow;
};
Module["onAbort"] = function (what) {
  tumbletopPage.end("error", "Tumbletop failed: " + what + " \u2014 reload to try again");
};
Module["tumbletopRecordSaved"] = tumbletopPage.recordSaved;
// Until the first frame the line says the game is on its way (the data is most of the wait).
tumbletopPage.say(tumbletopPage.loadingLine);
Module["tumbletopFirstFrame"] = function () {
  window.tumbletopFirstFrameMs = performance.now();
  var line = document.getElementById("status");
  if (line && line.textContent == tumbletopPage.loadingLine) tumbletopPage.say("");
  tumbletopPage.setState("running");
};
Module["tumbletopNoWebGL"] = function () {
  tumbletopPage.end("error", "Tumbletop needs WebGL, which this browser does not offer.");
};

// The game's end travels as an exception out of the frame that ended it; it is no error. Any
// other exception that escapes is one, and the line says so instead of leaving a blank canvas
// (a data package that fails to download ends up here too).
window.addEventListener("error", function (event) {
  if (event.error instanceof ExitStatus) {
    event.preventDefault();
    return;
  }
  var message = String(event.message || event.error);
  if (message.indexOf("tumbletop.data") >= 0 || message.indexOf("NetworkError") >= 0) {
    tumbletopPage.end("error", "The game's data (tumbletop.data) could not be downloaded \u2014 reload to try again.");
  } else {
    tumbletopPage.end("error", "Tumbletop failed: " + message + " \u2014 reload to try again");
  }
});
["keydown", "mousedown", "pointerup", "touchend", "click"].forEach(function (kind) {
  window.addEventListener(kind, tumbletopPage.wakeSound, true);
});

// The test probe: the game's state (from the program) and the sound output's.
window.tumbletopProbe = function () {
  var state = JSON.parse(UTF8ToString(Module["_tumbletop_probe"]()));
  state.audioContext = tumbletopPage.audioState();
  return state;
};
