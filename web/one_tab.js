// One game per browser: the tabs of one site share one local storage, and two games writing it
// overwrite each other's progress. The tab that holds the lock "ballsort-game" (Web Locks) plays;
// another shows that the game is open elsewhere, with a button that takes the game over. The
// player who closes the playing tab finds the waiting one starting by itself.
//
// Taking over is a handshake on the BroadcastChannel "ballsort-tab": the new tab asks, the playing
// tab stops writing and answers, and only then does the new tab take the lock (a steal, so tabs
// queued behind are not let in first) and load the game, which reads the storage the old one left.
// A playing tab that does not answer in time (frozen in the background) has its lock stolen all
// the same, and stops when it hears of it. Where the browser has no Web Locks (older browsers, or
// a page not served over a secure connection), the channel alone decides: a starting tab asks
// whether a game is playing and plays when none answers in time; an answer that comes late (the
// playing tab was busy) stops the new tab's game again before it has done more than start.
//
// The game's writes ask ballsortOneTab.playsHere() first: once false, the tab stores nothing more.
"use strict";
var ballsortOneTab = (function () {
  var LOCK = "ballsort-game";
  var CHANNEL = "ballsort-tab";
  var TAKE_OVER_KEY = "ballsort.takeOver";  // session storage: "Play here" in a tab the game left
  var ANSWER_MS = 1500;     // how long a taking-over tab waits for the playing tab to stop
  var ASK_MS = 500;         // without Web Locks: how long a starting tab waits for a playing one
  var WAIT_NOTICE_MS = 400; // a reload's new page waits that long for the old page's lock first

  var id = Math.random().toString(36).slice(2) + Date.now().toString(36);
  var state = "starting";   // starting, waiting, taking, playing, moved
  var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(CHANNEL) : null;
  var locks = navigator.locks && typeof navigator.locks.request === "function" ? navigator.locks : null;
  var startGame = null;
  var answerWaiter = null;  // resolves when the playing tab says it has stopped

  function post(message) {
    message.from = id;
    if (channel) channel.postMessage(message);
  }

  function panel(title, detail) {
    document.getElementById("canvas").style.display = "none";
    document.getElementById("elsewhere-title").textContent = title;
    document.getElementById("elsewhere-detail").textContent = detail;
    document.getElementById("elsewhere").hidden = false;
  }

  function play() {
    if (state === "playing" || state === "moved") return;
    state = "playing";
    document.getElementById("elsewhere").hidden = true;
    document.getElementById("canvas").style.display = "";
    var start = startGame;
    startGame = null;
    if (start) start();
  }

  // This tab's game stops for good: nothing more is written, and the page says where it went.
  function moved() {
    if (state === "moved") return;
    state = "moved";
    panel("The game moved to another tab", "This tab no longer saves progress.");
  }

  function showWaiting() {
    if (state !== "starting" && state !== "playing") return;
    // A game already started here (a late answer) stops for good: "Play here" reloads the page.
    state = state === "playing" ? "moved" : "waiting";
    panel("The game is open in another tab", "Playing here stops the game there.");
  }

  // Held while this tab plays; released when the page closes. A steal by a tab taking over
  // rejects the request, which is how a tab that missed the handshake learns it. The lock a tab
  // waits for is given up when it takes the game over instead: else it would be granted later
  // to a tab with no game to play, and held by it for good.
  var waitingRequest = null;  // aborts the request queued behind the playing tab's
  function requestLock(options) {
    var granted = false;
    locks.request(LOCK, options, function () {
      if (state === "playing" || state === "moved") return undefined;  // released at once
      granted = true;
      play();
      return new Promise(function () {});
    }).catch(function () {
      if (granted) moved();
    });
    return function () { return granted; };
  }

  function takeOver() {
    if (state === "playing" || state === "taking") return;
    state = "taking";
    var answered = new Promise(function (resolve) {
      answerWaiter = resolve;
      setTimeout(resolve, ANSWER_MS);
    });
    post({ type: "take-over" });
    answered.then(function () {
      answerWaiter = null;
      if (state !== "taking") return;  // the lock came free meanwhile and this tab plays
      if (waitingRequest) waitingRequest.abort();
      waitingRequest = null;
      if (locks) requestLock({ steal: true });
      else play();
    });
  }

  if (channel) {
    channel.onmessage = function (event) {
      var m = event.data || {};
      if (m.from === id) return;
      if (m.type === "take-over" && state === "playing") {
        moved();
        post({ type: "stopped" });
      } else if (m.type === "stopped" && state === "taking" && answerWaiter) {
        answerWaiter();
      } else if (m.type === "who-plays" && state === "playing") {
        post({ type: "playing", to: m.from });
      } else if (m.type === "playing" && m.to === id && !locks) {
        showWaiting();  // a tab was playing when this one asked
      } else if (m.type === "who-plays" && state === "starting" && !locks && m.from < id) {
        showWaiting();  // two tabs starting at once without Web Locks: the smaller id plays
      }
    };
  }

  function start(game) {
    startGame = game;
    document.getElementById("take-over").addEventListener("click", function () {
      if (state === "moved") {
        try {
          sessionStorage.setItem(TAKE_OVER_KEY, "1");
        } catch (e) {
          // the reloaded page then offers "Play here" once more
        }
        location.reload();
      } else {
        takeOver();
      }
    });
    var wanted = false;
    try {
      wanted = sessionStorage.getItem(TAKE_OVER_KEY) === "1";
      sessionStorage.removeItem(TAKE_OVER_KEY);
    } catch (e) {
      // no session storage: nothing was asked for
    }
    if (locks) {
      if (wanted) {
        takeOver();
        return;
      }
      waitingRequest = typeof AbortController === "function" ? new AbortController() : null;
      var granted = requestLock(waitingRequest ? { signal: waitingRequest.signal } : {});
      setTimeout(function () { if (!granted()) showWaiting(); }, WAIT_NOTICE_MS);
    } else if (channel) {
      if (wanted) {
        takeOver();
        return;
      }
      post({ type: "who-plays" });
      setTimeout(function () { if (state === "starting") play(); }, ASK_MS);
    } else {
      play();  // nothing to ask: a browser this old has one tab's word only
    }
  }

  return {
    start: start,
    playsHere: function () { return state === "playing"; },
  };
})();
