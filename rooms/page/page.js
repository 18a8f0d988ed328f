"use strict";
(function () {
  const data = JSON.parse(document.getElementById("page-data").textContent);
  const plan = document.getElementById("plan");
  const map = document.getElementById("map");
  const svgSpace = plan.namespaceURI;
  // Names and colours come with the data, in the order of the digits it holds.
  const KINDS = data.kinds, VERDICTS = data.verdicts, PAINTS = data.paints, MARKS = data.marks;
  const LEFT = 40, TOP = 8;
  // Bounds for rooms of any size, as in the pictures: at most MAX_SIDE tiles a
  // side and MAX_TILES in all are drawn, each MIN_TILE to MAX_TILE pixels and
  // the grid at most MAX_GRID pixels a side where tiles of MIN_TILE allow it.
  const MIN_TILE = 24, MAX_TILE = 48, MAX_GRID = 2400, MAX_SIDE = 100, MAX_TILES = 8000;
  let TILE = MIN_TILE;
  const shellControl = document.getElementById("shell");
  const command = document.getElementById("command");
  let shell = data.native;
  let openRoom = -1;
  let chosen = null;  // {room, zi, xi}
  let active = null;  // the map's tile in the tab order
  let drawn = {rows: 0, cols: 0};  // of the open room
  let from = {zi: 0, xi: 0};  // the open room's first tile drawn, when it is larger than a map

  // What the 3-D view (view3d.js) is told, and what it may do: point at and
  // choose a tile as the map does.
  const hooks = {
    listeners: {},
    on: function (what, listener) { (hooks.listeners[what] = hooks.listeners[what] || []).push(listener); },
    tell: function (what, value) { for (const listener of hooks.listeners[what] || []) listener(value); },
  };
  window.startsetPage = {
    data: data,
    on: hooks.on,
    openRoom: function () { return openRoom; },
    chosen: function () { return chosen; },
    point: function (zi, xi) {
      showTile(openRoom, zi, xi);
      hooks.tell("pointed", {room: openRoom, zi: zi, xi: xi});
    },
    // A tile the map leaves out of a very large room is chosen without it.
    choose: function (zi, xi) {
      const tile = tileAt(zi, xi);
      if (tile) {
        choose(tile);
        return;
      }
      for (const old of map.querySelectorAll(".chosen")) old.classList.remove("chosen");
      chosen = {room: openRoom, zi: zi, xi: xi};
      hooks.tell("chosen", chosen);
      showTile(chosen.room, zi, xi);
      showCommand();
    },
  };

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
      r.labels = r.t.split(";");
      r.heights = r.h.split(";");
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

  // A tile with no landing, and why one has no notations as the data shows
  // it: no landing, no console point for the column or row she lands in, no
  // console text for her height.
  const NO_FLOOR = "none: the game finds no floor for her";
  const OUT_OF_REACH = "none: the console reaches no point of her tile, at the edge of 32 bits";
  const INEXACT_HEIGHT = "none: the console's float cannot hold her floor's y exactly";

  function landingText(room, zi, xi) {
    const r = data.rooms[room];
    const entry = tilesOf(r).landings[zi * r.cols + xi];
    if (entry === "") return NO_FLOOR;
    const parts = entry.split(",").map(number);
    if (parts.length === 1)
      return "room " + r.n + ", row " + (zi + 1) + ", col " + (xi + 1) + ", floor at y " + parts[0];
    return "room " + (parts[0] + 1) + ", row " + (parts[1] + 1) + ", col " + (parts[2] + 1) +
        ", floor at y " + parts[3];
  }

  // The landing's tile in the notations of other tools, each with a button
  // that copies it: the console line, the location entry and world units;
  // or the text that says why there are none.
  function notationsOf(room, zi, xi) {
    const r = tilesOf(data.rooms[room]);
    const entry = r.landings[zi * r.cols + xi];
    if (entry === "") return NO_FLOOR;
    const parts = entry.split(",").map(number);
    const y = parts[parts.length - 1];
    const to = parts.length === 1 ? {room: room, zi: zi, xi: xi}
                                  : {room: parts[0], zi: parts[1], xi: parts[2]};
    const landsIn = data.rooms[to.room];
    if (!landsIn.consoleX) {
      landsIn.consoleX = landsIn.cx.split(";");
      landsIn.consoleZ = landsIn.cz.split(";");
    }
    if (!r.consoleY) {
      r.consoleY = {};
      for (const pair of r.cy.split(";")) {
        const at = pair.indexOf("=");
        if (at > 0) r.consoleY[number(pair.slice(0, at))] = pair.slice(at + 1);
      }
    }
    const cx = landsIn.consoleX[to.xi], cz = landsIn.consoleZ[to.zi];
    if (!cx || !cz) return OUT_OF_REACH;
    if (!(y in r.consoleY)) return INEXACT_HEIGHT;
    const [xText, x] = cx.split(","), [zText, z] = cz.split(",");
    const px = number(x), pz = number(z);
    return [
      ["Console", "tp " + xText + " " + r.consoleY[y] + " " + zText],
      ["Location", '{"X":' + px + ',"Y":' + y + ',"Z":' + pz + ',"Room":' + to.room + "}"],
      ["World", "x " + px + ", y " + y + ", z " + pz + ", room " + landsIn.n +
          " (index " + to.room + ")"],
    ];
  }

  function showNotations(room, zi, xi) {
    const field = document.getElementById("info-notations");
    field.replaceChildren();
    const notations = notationsOf(room, zi, xi);
    if (typeof notations === "string") {
      field.textContent = notations;
      return;
    }
    for (const [label, text] of notations) window.startsetNotation(field, label, text);
  }

  function showTile(room, zi, xi) {
    const r = data.rooms[room];
    const i = zi * r.cols + xi;
    const verdict = VERDICTS[Number(r.v[i])];
    const kind = KINDS[Number(r.k[i])], paint = PAINTS[Number(r.p[i])];
    setText("info-tile", "room " + r.n + ", row " + (zi + 1) + ", col " + (xi + 1) +
        (r.lara === i ? " (Lara's start is here now)" : ""));
    setText("info-kind", kind + (paint.refines ? " (" + paint.name + ")" : ""));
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
    showNotations(room, zi, xi);
  }

  function showCommand() {
    if (chosen === null) return;
    command.value = commandFor(chosen);
    fitCommand();
  }

  // The field grows to show the whole command, wrapped, however long the path.
  function fitCommand() {
    command.style.height = "auto";
    command.style.height = command.scrollHeight + command.offsetHeight - command.clientHeight + "px";
  }

  function mark(tile) {
    for (const old of map.querySelectorAll(".chosen")) old.classList.remove("chosen");
    tile.classList.add("chosen");
    chosen = {room: openRoom, zi: Number(tile.dataset.zi), xi: Number(tile.dataset.xi)};
    hooks.tell("chosen", chosen);
  }

  function choose(tile) {
    mark(tile);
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

  // The verdict over the tile's colour, as the pictures draw it: a bad tile
  // crossed from its corners, a caution tile with a blue corner; nothing on
  // a good tile or a wall, whose grey already says that nothing stands there.
  function verdictMark(tile, verdict, kind, paint, x, y) {
    if (verdict === "good" || kind === "wall") return;
    if (verdict === "caution") {
      const s = Math.floor(TILE * 3 / 10);
      make("path", {"class": "caution", "d": "M" + (x + 1) + " " + (y + TILE - 1) + "h" + s +
          "l-" + s + " -" + s + "z", "fill": MARKS.caution, "stroke": "#000000",
          "stroke-width": 1}, tile);
      return;
    }
    const near = Math.floor(TILE / 10), far = Math.floor(TILE * 3 / 10);
    let d = "";
    for (const [cx, cy, sx, sy] of [[x, y, 1, 1], [x + TILE, y, -1, 1], [x, y + TILE, 1, -1],
        [x + TILE, y + TILE, -1, -1]])
      d += "M" + (cx + sx * near) + " " + (cy + sy * near) + "L" + (cx + sx * far) + " " +
          (cy + sy * far);
    make("path", {"class": "bad", "d": d, "stroke": paint.ink,
        "stroke-width": 3, "fill": "none"}, tile);
  }

  // The height of the window that shows the page: a narrow window's panel
  // lies over the bottom of it.
  function shownHeight() {
    const views = document.getElementById("views").getBoundingClientRect();
    const info = document.getElementById("info");
    const covers = info.getBoundingClientRect().left < views.right;
    return innerHeight - (covers ? parseFloat(getComputedStyle(info).height) : 0);
  }

  // The tile size that fills the map's width and lets the whole map be seen
  // at once, within the bounds.
  function tileSize(rows, cols) {
    const width = document.getElementById("map-frame").clientWidth - LEFT - 8;
    const height = shownHeight() - 16 - TOP - 24;
    const fit = Math.floor(Math.min(width / Math.max(cols, 1), height / Math.max(rows, 1),
        MAX_GRID / Math.max(rows, cols, 1)));
    return Math.max(MIN_TILE, Math.min(MAX_TILE, fit));
  }

  function roomHeading(r, drawnRows, drawnCols) {
    let heading = "Room " + r.n + ": " + r.rows + " rows \u00d7 " + r.cols + " cols, " + r.start +
        " tiles to start on";
    if (r.water) heading += ", water";
    if (r.baseOf > 0) heading += ", alternate of room " + r.baseOf;
    if (r.flipsTo > 0) heading += ", flips to room " + r.flipsTo;
    if (r.closed) heading += ", closed: no way out";
    if (drawnRows < r.rows || drawnCols < r.cols)
      heading += "; drawn: rows " + (from.zi + 1) + "-" + (from.zi + drawnRows) + ", cols " +
          (from.xi + 1) + "-" + (from.xi + drawnCols);
    return heading;
  }

  // The part of a room larger than a map that is drawn from `origin` on, kept
  // within the room.
  function windowFrom(r, rows, cols, origin) {
    return {zi: Math.max(0, Math.min(origin.zi, r.rows - rows)),
            xi: Math.max(0, Math.min(origin.xi, r.cols - cols))};
  }

  // Draws the room's map, from its first tile or, in a room larger than a
  // map, from `origin`.
  function drawRoom(room, origin) {
    const r = data.rooms[room];
    openRoom = room;
    chosen = null;
    active = null;
    for (const element of plan.querySelectorAll(".room")) {
      element.classList.toggle("open", Number(element.dataset.room) === room);
    }
    document.getElementById("room-section").hidden = false;
    document.querySelector("main").classList.add("mapped");
    const cols = Math.min(r.cols, MAX_SIDE);
    const rows = Math.min(r.rows, MAX_SIDE, Math.floor(MAX_TILES / Math.max(cols, 1)));
    from = windowFrom(r, rows, cols, origin || {zi: 0, xi: 0});
    showMapPages(r, rows, cols);
    setText("room-heading", roomHeading(r, rows, cols));
    drawn = {rows: rows, cols: cols};
    TILE = tileSize(rows, cols);
    map.replaceChildren();
    const width = LEFT + cols * TILE + 8, height = TOP + rows * TILE + 24;
    map.setAttribute("width", width);
    map.setAttribute("height", height);
    map.setAttribute("aria-label", "Tiles of room " + r.n);
    const bottom = TOP + rows * TILE;
    const tiles = document.createDocumentFragment();
    const shown = new Set();  // the paints and verdicts the legend lists
    tilesOf(r);
    for (let zi = from.zi; zi < from.zi + rows; ++zi) {
      for (let xi = from.xi; xi < from.xi + cols; ++xi) {
        const i = zi * r.cols + xi;
        // North (row numbers) up.
        const x = LEFT + (xi - from.xi) * TILE, y = bottom - (zi - from.zi + 1) * TILE;
        const tile = make("g", {"class": PAINTS[Number(r.p[i])].dark ? "tile dark" : "tile",
            "tabindex": "-1", "role": "button",
            "data-zi": zi, "data-xi": xi, "data-verdict": VERDICTS[Number(r.v[i])],
            "aria-label": "row " + (zi + 1) + ", col " + (xi + 1) + ", " + KINDS[Number(r.k[i])] +
                ", " + VERDICTS[Number(r.v[i])]}, tiles);
        make("rect", {"class": "kind", "x": x, "y": y, "width": TILE, "height": TILE,
            "fill": PAINTS[Number(r.p[i])].colour}, tile);
        // As in the room picture: the label in the upper part, the floor in
        // clicks in the lower one, the centre left to the colour.
        const paint = PAINTS[Number(r.p[i])], ink = paint.ink;
        if (r.labels[i] !== "") {
          make("text", {"class": "label", "x": x + TILE / 2, "y": y + 12, "fill": ink,
              "text-anchor": "middle"}, tile).textContent = r.labels[i];
        }
        if (r.heights[i] !== "") {
          make("text", {"class": "height", "x": x + TILE / 2, "y": y + TILE - 3, "fill": ink,
              "text-anchor": "middle"}, tile).textContent = String(number(r.heights[i]));
        }
        shown.add("paint" + r.p[i]);
        shown.add(VERDICTS[Number(r.v[i])]);
        verdictMark(tile, VERDICTS[Number(r.v[i])], KINDS[Number(r.k[i])], paint, x, y);
        if (r.lara === i) make("circle", {"class": "lara", "cx": x + TILE / 2, "cy": y + TILE / 2,
            "r": 6, "fill": MARKS.lara}, tile);
      }
    }
    map.appendChild(tiles);
    for (let zi = 0; zi < rows; ++zi) {
      const label = make("text", {"class": "number", "x": LEFT - 6, "y": bottom - zi * TILE - TILE / 2 + 4,
          "text-anchor": "end"}, map);
      label.textContent = from.zi + zi + 1;
    }
    for (let xi = 0; xi < cols; ++xi) {
      const label = make("text", {"class": "number", "x": LEFT + xi * TILE + TILE / 2, "y": bottom + 16,
          "text-anchor": "middle"}, map);
      label.textContent = from.xi + xi + 1;
    }
    const laraZi = Math.floor(r.lara / r.cols), laraXi = r.lara % r.cols;
    if (r.lara >= 0 && laraZi >= from.zi && laraZi < from.zi + rows && laraXi >= from.xi &&
        laraXi < from.xi + cols)
      shown.add("lara");
    drawLegend(shown);
    const first = map.querySelector(".tile");
    if (first) activate(first, false);
    hooks.tell("opened", room);
  }

  map.addEventListener("mouseover", function (event) {
    const tile = event.target.closest(".tile");
    if (!tile) return;
    showTile(openRoom, Number(tile.dataset.zi), Number(tile.dataset.xi));
    hooks.tell("pointed", {room: openRoom, zi: Number(tile.dataset.zi), xi: Number(tile.dataset.xi)});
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
    const zi = Number(tile.dataset.zi) + move[0], xi = Number(tile.dataset.xi) + move[1];
    const next = tileAt(zi, xi);
    const r = data.rooms[openRoom];
    if (next) activate(next, true);
    else if (zi >= 0 && zi < r.rows && xi >= 0 && xi < r.cols)
      redrawFrom({zi: from.zi + move[0] * drawn.rows, xi: from.xi + move[1] * drawn.cols}, [zi, xi], true);
  });

  // A room larger than a map is shown a map at a time; these go on to the next.
  const mapPages = document.getElementById("map-pages");
  function showMapPages(r, rows, cols) {
    mapPages.hidden = rows >= r.rows && cols >= r.cols;
    for (const button of mapPages.querySelectorAll("button")) {
      const next = windowFrom(r, rows, cols, {zi: from.zi + Number(button.dataset.rows) * rows,
                                              xi: from.xi + Number(button.dataset.cols) * cols});
      button.disabled = next.zi === from.zi && next.xi === from.xi;
    }
  }
  mapPages.addEventListener("click", function (event) {
    const button = event.target.closest("button");
    if (!button) return;
    const place = active ? [active.dataset.zi, active.dataset.xi] : null;
    redrawFrom({zi: from.zi + Number(button.dataset.rows) * drawn.rows,
                xi: from.xi + Number(button.dataset.cols) * drawn.cols}, place, false);
    document.getElementById("map-frame").scrollLeft = 0;  // the new part from its west edge
  });

  // Draws the open room again from `origin`, the same tile chosen, and the
  // tile at `place` in the tab order when it is drawn, else the first.
  function redrawFrom(origin, place, focus) {
    const keep = chosen;
    drawRoom(openRoom, origin);
    chosen = keep;
    const kept = keep ? tileAt(keep.zi, keep.xi) : null;
    if (kept) kept.classList.add("chosen");
    const at = place ? tileAt(place[0], place[1]) : null;
    if (at || focus) activate(at || map.querySelector(".tile"), focus);
  }

  // A window resized or zoomed draws the open map again in the tile size that
  // fits it now, with the same tile chosen and the same one in the tab order.
  let redraw = 0;
  window.addEventListener("resize", function () {
    cancelAnimationFrame(redraw);
    redraw = requestAnimationFrame(function () {
      if (chosen !== null) fitCommand();
      if (openRoom < 0 || tileSize(drawn.rows, drawn.cols) === TILE) return;
      const place = active ? [active.dataset.zi, active.dataset.xi] : null;
      redrawFrom(from, place, map.contains(document.activeElement));
    });
  });

  shellControl.value = shell;
  shellControl.addEventListener("change", function () {
    shell = shellControl.value;
    showCommand();
  });

  // The plan as the pictures lay it out, in their pixels: lower rooms first,
  // an alternate only an outline so that its base room keeps its colour.
  function drawPlan() {
    const layout = data.plan;
    plan.setAttribute("width", layout.width);
    plan.setAttribute("height", layout.height);
    plan.setAttribute("viewBox", "0 0 " + layout.width + " " + layout.height);
    for (const [i, x, y, w, h] of layout.boxes) {
      const r = data.rooms[i];
      const room = make("g", {"class": "room " + (r.water ? "water" : "dry"), "role": "button",
          "tabindex": "0", "data-room": i, "aria-label": r.title}, plan);
      // A room of no width still takes clicks.
      make("rect", {"x": x, "y": y, "width": Math.max(w, 2), "height": Math.max(h, 2),
          "pointer-events": "all",
          "fill": r.alternate ? "none" : r.water ? MARKS.waterRoom : MARKS.dryRoom}, room);
      const title = make("title", {}, room);
      title.textContent = r.title;
    }
    // A room that a higher one covers keeps its outline and number on top:
    // Lara's room orange, a closed room red, an alternate dashed.
    for (const [i, x, y, w, h, inset] of layout.boxes) {
      const r = data.rooms[i];
      const lara = data.lara !== null && data.lara.room === i;
      const outline = make("rect", {"class": "outline", "data-room": i, "x": x + inset,
          "y": y + inset, "width": Math.max(w - 2 * inset, 0),
          "height": Math.max(h - 2 * inset, 0)}, plan);
      if (lara) outline.classList.add("lara-room");
      else if (r.closed) outline.classList.add("closed");
      else if (r.alternate) outline.classList.add("alternate");
      if (lara || r.closed) outline.style.stroke = lara ? MARKS.lara : MARKS.closed;
    }
    for (const [x, y, text] of layout.labels) {
      const label = make("text", {"class": "outline-label", "x": x, "y": y, "font-size": 11},
          plan);
      label.textContent = text;
    }
    // Where empty distance is left out, a dashed line says how much.
    for (const [acrossX, at, skipped] of layout.breaks) {
      const line = make("line", {"class": "break",
          "x1": acrossX ? at : layout.margin, "y1": acrossX ? layout.top : at,
          "x2": acrossX ? at : layout.width - layout.margin,
          "y2": acrossX ? layout.height - layout.margin : at}, plan);
      const title = make("title", {}, line);
      title.textContent = (acrossX ? "x" : "z") + " skips " + skipped + " units";
    }
    if (data.lara !== null && layout.lara !== null) {
      const dot = make("circle", {"class": "lara", "cx": layout.lara[0], "cy": layout.lara[1],
          "r": 6, "fill": MARKS.lara}, plan);
      const title = make("title", {}, dot);
      title.textContent = data.lara.text;
    }
  }

  // The room just opened comes into view beside the panel, scrolled no more
  // than it needs: its whole section when that fits the window, else its map,
  // else the map's top. A narrow window's panel covers the view's bottom.
  function revealMap() {
    const section = document.getElementById("room-section").getBoundingClientRect();
    const top = 8, bottom = shownHeight() - 8;
    const map = document.getElementById("map-frame").getBoundingClientRect();
    const box = section.height <= bottom - top ? section : map;
    let by = 0;
    if (box.top < top || box.height > bottom - top) by = box.top - top;
    else if (box.bottom > bottom) by = box.bottom - bottom;
    if (by !== 0) window.scrollBy({top: by, behavior: "instant"});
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
    revealMap();
  });
  plan.addEventListener("keydown", function (event) {
    const room = event.target.closest(".room");
    if (room && (event.key === "Enter" || event.key === " ")) {
      event.preventDefault();
      drawRoom(Number(room.dataset.room));
      revealMap();
      if (active) active.focus();
    }
  });

  // A room opened by its number, as Enter on it in the plan opens it: a
  // keyboard reaches any room in a few keys, a room the plan leaves out too.
  const roomNumber = document.getElementById("room-number");
  roomNumber.addEventListener("keydown", function (event) {
    if (event.key !== "Enter") return;
    event.preventDefault();
    const text = roomNumber.value.trim(), count = data.rooms.length;
    const n = /^[0-9]{1,6}$/.test(text) ? Number(text) : 0;
    if (n < 1 || n > count) {
      setText("room-number-note", count === 0 ? "The level has no rooms." :
          "No room " + text + ": the level has rooms 1 to " + count + ".");
      return;
    }
    setText("room-number-note", "");
    drawRoom(n - 1);
    revealMap();
    if (active) active.focus();
  });

  // The legend of the open room: only the paints and marks it shows.
  function drawLegend(shown) {
    const legend = document.getElementById("legend");
    legend.replaceChildren();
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
    PAINTS.forEach(function (paint, i) {
      if (shown.has("paint" + i)) entry(paint.colour, paint.name, false);
    });
    if (shown.has("caution")) entry(MARKS.caution, "caution (blue corner)", false);
    if (shown.has("bad")) entry("#ffffff", "bad (crossed)", false);
    if (shown.has("lara")) entry(MARKS.lara, "Lara's start now", true);
    const note = document.createElement("span");
    note.textContent = "Numbers low in a tile: floor in clicks (up is negative).";
    legend.appendChild(note);
  }

  setText("summary", data.rooms.length + " rooms" +
      (data.plan.laidOut < data.rooms.length ? ", the first " + data.plan.laidOut + " drawn" : "") +
      ". " +
      (data.lara === null ? "The level has no start item." : data.lara.text + "."));
  drawPlan();
  document.body.dataset.ready = String(performance.now());
})();
