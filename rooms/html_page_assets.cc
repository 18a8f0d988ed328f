/*
 * Holds the fixed text that renderHtmlPage joins into a page, including the script that makes it
 * work. On loading, the script parses the JSON, then draws the plan and the legend. Clicking a
 * room or pressing Enter on it calls drawRoom, which rebuilds the map and resets the chosen and
 * active tiles; pointing at or focusing a tile fills the panel, and choosing one also writes its
 * command. The handlers share shell, openRoom, chosen and active. Style, body and script are tied
 * together by ids and class names, so a rename must be made in all of them.
 */
#include "rooms/html_page_assets.h"

namespace startset {

// Nothing may be fetched: the policy lets only the page's own style and
// script run, so a stray reference fails loudly instead of going out.
const char* const kPageHead = R"page(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'">
<meta name="viewport" content="width=device-width, initial-scale=1">
)page";

// The plan's viewBox counts in tiles, so without non-scaling-stroke a 1px line at scale 24 would
// be 24 pixels wide. Rule order matters: .room.open has the same specificity as .room.dry and
// .room.water, which stay set on an open room, and wins only by coming later. The browser's focus
// ring is switched off for rooms and tiles, so the blue stroke is their only focus mark. Outlines,
// labels and Lara's dot ignore the pointer, which then reaches the room or tile beneath. The
// classes good, caution and bad must match the script's VERDICTS, which it assigns as class names.
const char* const kPageStyle =
    R"page(body { font: 14px/1.4 sans-serif; margin: 0 16px 16px; color: #111; background: #fafafa; }
h1 { font-size: 20px; margin: 12px 0 4px; }
h2 { font-size: 16px; margin: 8px 0 4px; }
header p { margin: 4px 0; }
main { display: flex; flex-wrap: wrap; gap: 16px; align-items: flex-start; }
section, aside { background: #fff; border: 1px solid #ccc; padding: 8px; }
aside { position: sticky; top: 8px; width: 360px; }
svg { display: block; }
.room > rect { stroke: #000; stroke-width: 1px; vector-effect: non-scaling-stroke; cursor: pointer; }
.room.dry > rect { fill: #b4d2b4; }
.room.water > rect { fill: #3c78dc; }
.room.open > rect { fill: #ffe08a; }
.room:focus { outline: none; }
.room:focus > rect { stroke: #0047ff; stroke-width: 4px; }
.tile { cursor: pointer; }
.tile > .kind { stroke: #fff; stroke-width: 1px; }
.tile:focus { outline: none; }
.tile:focus > .kind { stroke: #0047ff; stroke-width: 4px; }
.tile.chosen > .kind { stroke: #000; stroke-width: 3px; stroke-dasharray: 4 2; }
.tile.chosen:focus > .kind { stroke: #0047ff; stroke-dasharray: none; }
.verdict { stroke: #000; stroke-width: 1px; }
.number { font-size: 11px; fill: #333; }
.lara { fill: #ff8c00; stroke: #000; pointer-events: none; }
#plan .lara, .outline { vector-effect: non-scaling-stroke; }
.outline { fill: none; stroke: #000; stroke-width: 1px; pointer-events: none; }
.outline-label { pointer-events: none; }
select:focus-visible, input:focus-visible { outline: 3px solid #0047ff; }
dl { display: grid; grid-template-columns: max-content 1fr; gap: 2px 8px; margin: 0 0 8px; }
dt { font-weight: bold; }
dd { margin: 0; }
#info-reasons { margin: 0; padding-left: 18px; }
#command { width: 100%; box-sizing: border-box; font: 13px monospace; }
.legend { display: flex; flex-wrap: wrap; gap: 4px 12px; margin-top: 6px; font-size: 12px; }
.swatch { display: inline-block; width: 12px; height: 12px; border: 1px solid #000; vertical-align: -2px; margin-right: 4px; }
.good { color: #126b25; } .caution { color: #8a6500; } .bad { color: #b01818; }
)page";

// Starts inside the header element that renderHtmlPage opened for the heading, and closes it after
// the shell control. The ids are what the script looks up; a missing one gives null, and the
// script throws on using it. The option values sh and cmd are also the keys into the data's
// commands, so a new shell needs both an option and an entry there. Both svg elements start empty,
// and the script takes the SVG namespace for new shapes from the plan. The room section stays
// hidden until drawRoom shows it. The command field is readonly, so its text can be selected and
// copied but not edited.
const char* const kPageBody = R"page(<p id="summary"></p>
<p><label for="shell">Commands for</label>
<select id="shell"><option value="sh">sh</option><option value="cmd">cmd.exe</option></select></p>
</header>
<main>
<section id="plan-section">
<h2>Plan, seen from above</h2>
<p>Click a room, or Tab to it and press Enter, for its map. Where rooms lie on top of each other, click again for the one below.</p>
<svg id="plan" role="group" aria-label="Rooms"></svg>
</section>
<section id="room-section" hidden>
<h2 id="room-heading"></h2>
<p>Point at a tile or move to it with Tab and the arrow keys; click it or press Enter for its command.</p>
<svg id="map" role="group"></svg>
<div class="legend" id="legend"></div>
</section>
<aside id="info" aria-live="polite">
<h2>Tile</h2>
<dl>
<dt>Tile</dt><dd id="info-tile">none yet</dd>
<dt>Kind</dt><dd id="info-kind"></dd>
<dt>Verdict</dt><dd id="info-verdict"></dd>
<dt>Why</dt><dd><ul id="info-reasons"></ul></dd>
<dt>Landing</dt><dd id="info-landing"></dd>
</dl>
<p><label for="command">Command for the chosen tile</label><br>
<input id="command" type="text" readonly placeholder="click a tile or press Enter on it"></p>
</aside>
</main>
)page";

const char* const kPageScript = R"page("use strict";
(function () {
  const data = JSON.parse(document.getElementById("page-data").textContent);
  const plan = document.getElementById("plan");
  const map = document.getElementById("map");
  const svgSpace = plan.namespaceURI;
  const KINDS = ["wall", "floor", "door", "pit", "outside"];
  const VERDICTS = ["good", "caution", "bad"];
  const VERDICT_COLOURS = ["#1fa33a", "#f2b800", "#d42020"];
  const PAINTS = ["#808080", "#008080", "#000000", "#8b0000", "#ffffff", "#e00000", "#ff69b4", "#ffd700"];
  const PAINT_NAMES = ["wall", "floor", "doorway", "opening below", "outside", "kill", "trigger", "damaged"];
  const TILE = 28, LEFT = 32, TOP = 8;
  const shellControl = document.getElementById("shell");
  const command = document.getElementById("command");
  let shell = data.native;
  let openRoom = -1;
  let chosen = null;  // {room, zi, xi}
  let active = null;  // the map's tile in the tab order

  function make(name, attributes, parent) {
    const element = document.createElementNS(svgSpace, name);
    for (const key in attributes) element.setAttribute(key, attributes[key]);
    if (parent) parent.appendChild(element);
    return element;
  }
  function setText(id, text) { document.getElementById(id).textContent = text; }

  function commandFor(place) {
    const pieces = data.commands[shell];
    return pieces[0] + (place.room + 1) + " " + (place.zi + 1) + " " + (place.xi + 1) + pieces[1];
  }

  // Numbers in the data are in base 36.
  function number(text) { return parseInt(text, 36); }

  // The room's tiles split once, when it is first opened.
  function tilesOf(r) {
    if (!r.reasons) {
      r.reasons = r.r.split(";");
      r.landings = r.l.split(";");
    }
    return r;
  }

  // The tile's reasons: the texts of its list with its numbers put in.
  function reasonTexts(r, i) {
    const parts = tilesOf(r).reasons[i].split(",");
    let next = 1;
    return data.lists[number(parts[0])].map(function (text) {
      return text.split("\u0001").map(function (piece, k) {
        return k === 0 ? piece : String(number(parts[next++])) + piece;
      }).join("");
    });
  }

  function landingText(room, zi, xi) {
    const r = data.rooms[room];
    const entry = tilesOf(r).landings[zi * r.cols + xi];
    if (entry === "") return "none: the game finds no floor for her";
    const parts = entry.split(",").map(number);
    if (parts.length === 1)
      return "room " + r.n + ", row " + (zi + 1) + ", col " + (xi + 1) + ", floor at y " + parts[0];
    return "room " + (parts[0] + 1) + ", row " + (parts[1] + 1) + ", col " + (parts[2] + 1) +
        ", floor at y " + parts[3];
  }

  function showTile(room, zi, xi) {
    const r = data.rooms[room];
    const i = zi * r.cols + xi;
    const verdict = VERDICTS[Number(r.v[i])];
    const kind = KINDS[Number(r.k[i])], paint = PAINT_NAMES[Number(r.p[i])];
    setText("info-tile", "room " + r.n + ", row " + (zi + 1) + ", col " + (xi + 1) +
        (r.lara === i ? " (Lara's start is here now)" : ""));
    setText("info-kind", kind + (Number(r.p[i]) > 4 ? " (" + paint + ")" : ""));
    const verdictField = document.getElementById("info-verdict");
    verdictField.textContent = verdict;
    verdictField.className = verdict;
    const reasons = document.getElementById("info-reasons");
    reasons.replaceChildren();
    for (const text of reasonTexts(r, i)) {
      const item = document.createElement("li");
      item.textContent = text;
      reasons.appendChild(item);
    }
    setText("info-landing", landingText(room, zi, xi));
  }

  function showCommand() {
    if (chosen === null) return;
    command.value = commandFor(chosen);
  }

  function choose(tile) {
    for (const old of map.querySelectorAll(".chosen")) old.classList.remove("chosen");
    tile.classList.add("chosen");
    chosen = {room: openRoom, zi: Number(tile.dataset.zi), xi: Number(tile.dataset.xi)};
    showTile(chosen.room, chosen.zi, chosen.xi);
    showCommand();
    // The panel stays in view beside the map: scrolling to the field would
    // slide another tile under a still pointer and show that one instead.
    command.focus({preventScroll: true});
    command.select();
  }

  function activate(tile, focus) {
    if (active) active.setAttribute("tabindex", "-1");
    active = tile;
    tile.setAttribute("tabindex", "0");
    if (focus) tile.focus();
  }

  function tileAt(zi, xi) {
    return map.querySelector(".tile[data-zi='" + zi + "'][data-xi='" + xi + "']");
  }

  function drawRoom(room) {
    const r = data.rooms[room];
    openRoom = room;
    chosen = null;
    active = null;
    for (const element of plan.querySelectorAll(".room")) {
      element.classList.toggle("open", Number(element.dataset.room) === room);
    }
    document.getElementById("room-section").hidden = false;
    setText("room-heading", "Room " + r.n + ": " + r.rows + " rows \u00d7 " + r.cols + " cols, " +
        r.start + " tiles to start on" + (r.water ? ", water" : ""));
    map.replaceChildren();
    const width = LEFT + r.cols * TILE + 8, height = TOP + r.rows * TILE + 24;
    map.setAttribute("width", width);
    map.setAttribute("height", height);
    map.setAttribute("aria-label", "Tiles of room " + r.n);
    const bottom = TOP + r.rows * TILE;
    const tiles = document.createDocumentFragment();
    for (let zi = 0; zi < r.rows; ++zi) {
      for (let xi = 0; xi < r.cols; ++xi) {
        const i = zi * r.cols + xi;
        const x = LEFT + xi * TILE, y = bottom - (zi + 1) * TILE;  // north (row numbers) up
        const tile = make("g", {"class": "tile", "tabindex": "-1", "role": "button",
            "data-zi": zi, "data-xi": xi, "data-verdict": VERDICTS[Number(r.v[i])],
            "aria-label": "row " + (zi + 1) + ", col " + (xi + 1) + ", " + KINDS[Number(r.k[i])] +
                ", " + VERDICTS[Number(r.v[i])]}, tiles);
        make("rect", {"class": "kind", "x": x, "y": y, "width": TILE, "height": TILE,
            "fill": PAINTS[Number(r.p[i])]}, tile);
        if (r.k[i] !== "4")
          make("rect", {"class": "verdict", "x": x + 9, "y": y + 9, "width": TILE - 18,
              "height": TILE - 18, "fill": VERDICT_COLOURS[Number(r.v[i])]}, tile);
        if (r.lara === i) make("circle", {"class": "lara", "cx": x + TILE / 2, "cy": y + TILE / 2,
            "r": 6}, tile);
      }
    }
    map.appendChild(tiles);
    for (let zi = 0; zi < r.rows; ++zi) {
      const label = make("text", {"class": "number", "x": LEFT - 6, "y": bottom - zi * TILE - TILE / 2 + 4,
          "text-anchor": "end"}, map);
      label.textContent = zi + 1;
    }
    for (let xi = 0; xi < r.cols; ++xi) {
      const label = make("text", {"class": "number", "x": LEFT + xi * TILE + TILE / 2, "y": bottom + 16,
          "text-anchor": "middle"}, map);
      label.textContent = xi + 1;
    }
    const first = map.querySelector(".tile");
    if (first) activate(first, false);
  }

  map.addEventListener("mouseover", function (event) {
    const tile = event.target.closest(".tile");
    if (tile) showTile(openRoom, Number(tile.dataset.zi), Number(tile.dataset.xi));
  });
  map.addEventListener("focusin", function (event) {
    const tile = event.target.closest(".tile");
    if (!tile) return;
    activate(tile, false);
    showTile(openRoom, Number(tile.dataset.zi), Number(tile.dataset.xi));
  });
  map.addEventListener("click", function (event) {
    const tile = event.target.closest(".tile");
    if (tile) choose(tile);
  });
  map.addEventListener("keydown", function (event) {
    const tile = event.target.closest(".tile");
    if (!tile) return;
    if (event.key === "Enter" || event.key === " ") {
      event.preventDefault();
      choose(tile);
      return;
    }
    const moves = {ArrowUp: [1, 0], ArrowDown: [-1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1]};
    const move = moves[event.key];
    if (!move) return;
    event.preventDefault();
    const next = tileAt(Number(tile.dataset.zi) + move[0], Number(tile.dataset.xi) + move[1]);
    if (next) activate(next, true);
  });

  shellControl.value = shell;
  shellControl.addEventListener("change", function () {
    shell = shellControl.value;
    showCommand();
  });

  function drawPlan() {
    const rooms = data.rooms;
    let minX = 0, maxX = 1, minZ = 0, maxZ = 1;
    rooms.forEach(function (r, i) {
      if (i === 0) { minX = r.x; maxX = r.x + r.cols; minZ = r.z; maxZ = r.z + r.rows; }
      minX = Math.min(minX, r.x); maxX = Math.max(maxX, r.x + r.cols);
      minZ = Math.min(minZ, r.z); maxZ = Math.max(maxZ, r.z + r.rows);
    });
    const extent = Math.max(maxX - minX, maxZ - minZ, 1);
    const scale = Math.max(2, Math.min(24, Math.floor(720 / extent)));
    plan.setAttribute("width", (maxX - minX) * scale + 2);
    plan.setAttribute("height", (maxZ - minZ) * scale + 2);
    plan.setAttribute("viewBox", (minX - 1 / scale) + " " + (-maxZ - 1 / scale) + " " +
        (maxX - minX + 2 / scale) + " " + (maxZ - minZ + 2 / scale));
    // Lower rooms first, so that higher ones lie on top; z grows north, up.
    const order = rooms.map(function (r, i) { return i; });
    order.sort(function (a, b) { return rooms[b].yBottom - rooms[a].yBottom || a - b; });
    for (const i of order) {
      const r = rooms[i];
      const room = make("g", {"class": "room " + (r.water ? "water" : "dry"), "role": "button",
          "tabindex": "0", "data-room": i, "aria-label": r.title}, plan);
      make("rect", {"x": r.x, "y": -(r.z + r.rows), "width": Math.max(r.cols, 0.5),
          "height": Math.max(r.rows, 0.5)}, room);
      const title = make("title", {}, room);
      title.textContent = r.title;
    }
    // A room that a higher one covers keeps its outline and number on top.
    for (const i of order) {
      const r = rooms[i];
      make("rect", {"class": "outline", "x": r.x, "y": -(r.z + r.rows),
          "width": Math.max(r.cols, 0.5), "height": Math.max(r.rows, 0.5)}, plan);
    }
    for (const i of order) {
      const r = rooms[i];
      const label = make("text", {"class": "outline-label", "x": r.x + 0.2,
          "y": -(r.z + r.rows) + 12 / scale, "font-size": 11 / scale}, plan);
      label.textContent = r.n;
    }
    if (data.lara !== null) {
      const dot = make("circle", {"class": "lara", "cx": data.lara.x / data.tileSize, "cy": -data.lara.z / data.tileSize,
          "r": 6 / scale}, plan);
      const title = make("title", {}, dot);
      title.textContent = data.lara.text;
    }
  }

  // Enter on a room opens it and goes on to its tiles.
  // Where rooms lie on top of each other, clicking the open one again opens
  // the next one below it.
  plan.addEventListener("click", function (event) {
    const stack = [];
    for (const element of document.elementsFromPoint(event.clientX, event.clientY)) {
      const room = element.closest(".room");
      if (room && !stack.includes(room)) stack.push(room);
    }
    if (stack.length === 0) return;
    const open = stack.findIndex(function (room) { return Number(room.dataset.room) === openRoom; });
    drawRoom(Number(stack[open < 0 ? 0 : (open + 1) % stack.length].dataset.room));
  });
  plan.addEventListener("keydown", function (event) {
    const room = event.target.closest(".room");
    if (room && (event.key === "Enter" || event.key === " ")) {
      event.preventDefault();
      drawRoom(Number(room.dataset.room));
      if (active) active.focus();
    }
  });

  function drawLegend() {
    const legend = document.getElementById("legend");
    function entry(colour, text, round) {
      const item = document.createElement("span");
      const swatch = document.createElement("span");
      swatch.className = "swatch";
      swatch.style.background = colour;
      if (round) swatch.style.borderRadius = "3px";
      item.appendChild(swatch);
      item.appendChild(document.createTextNode(text));
      legend.appendChild(item);
    }
    PAINTS.forEach(function (colour, i) { entry(colour, PAINT_NAMES[i], false); });
    VERDICTS.forEach(function (name, i) { entry(VERDICT_COLOURS[i], name + " (centre)", true); });
    entry("#ff8c00", "Lara's start now", true);
  }

  setText("summary", data.rooms.length + " rooms. " +
      (data.lara === null ? "The level has no start item." : data.lara.text + "."));
  drawPlan();
  drawLegend();
  document.body.dataset.ready = String(performance.now());
})();
)page";

}  // namespace startset
