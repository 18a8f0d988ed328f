"use strict";
(function () {
  const data = JSON.parse(document.getElementById("page-data").textContent);
  const plan = document.getElementById("plan");
  const map = document.getElementById("map");
  const svgSpace = plan.namespaceURI;
  // Names and colours come with the data, in the order of the digits it holds.
  const KINDS = data.kinds, VERDICTS = data.verdicts, PAINTS = data.paints, MARKS = data.marks;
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

  // The verdict over the tile's colour, as the pictures draw it: a bad tile
  // crossed from its corners, a caution tile with a yellow corner; nothing on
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
    make("path", {"class": "bad", "d": d, "stroke": paint.dark ? "#ffffff" : "#000000",
        "stroke-width": 3, "fill": "none"}, tile);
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
            "fill": PAINTS[Number(r.p[i])].colour}, tile);
        verdictMark(tile, VERDICTS[Number(r.v[i])], KINDS[Number(r.k[i])],
            PAINTS[Number(r.p[i])], x, y);
        if (r.lara === i) make("circle", {"class": "lara", "cx": x + TILE / 2, "cy": y + TILE / 2,
            "r": 6, "fill": MARKS.lara}, tile);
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
      // An alternate is only an outline, as in the pictures, so that its base
      // room keeps its colour; it still takes clicks.
      make("rect", {"x": r.x, "y": -(r.z + r.rows), "width": Math.max(r.cols, 0.5),
          "height": Math.max(r.rows, 0.5), "pointer-events": "all",
          "fill": r.alternate ? "none" : r.water ? MARKS.waterRoom : MARKS.dryRoom}, room);
      const title = make("title", {}, room);
      title.textContent = r.title;
    }
    // A room that a higher one covers keeps its outline and number on top.
    for (const i of order) {
      const r = rooms[i];
      const lara = data.lara !== null && data.lara.room === i;
      const outline = make("rect", {"class": "outline", "x": r.x, "y": -(r.z + r.rows),
          "width": Math.max(r.cols, 0.5), "height": Math.max(r.rows, 0.5)}, plan);
      // The pictures' outlines: Lara's room orange, a closed room red, an alternate dashed.
      if (lara || r.closed) {
        outline.style.stroke = lara ? MARKS.lara : MARKS.closed;
        outline.style.strokeWidth = "3px";
      } else if (r.alternate) {
        outline.style.strokeDasharray = "4 3";
      }
    }
    for (const i of order) {
      const r = rooms[i];
      const label = make("text", {"class": "outline-label", "x": r.x + 0.2,
          "y": -(r.z + r.rows) + 12 / scale, "font-size": 11 / scale}, plan);
      label.textContent = r.n + (r.alternate ? "'" : "");
    }
    if (data.lara !== null) {
      const dot = make("circle", {"class": "lara", "cx": data.lara.x / data.tileSize, "cy": -data.lara.z / data.tileSize,
          "r": 6 / scale, "fill": MARKS.lara}, plan);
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
    PAINTS.forEach(function (paint) { entry(paint.colour, paint.name, false); });
    entry(MARKS.caution, "caution (yellow corner)", false);
    entry("#ffffff", "bad (crossed)", false);
    entry(MARKS.lara, "Lara's start now", true);
  }

  setText("summary", data.rooms.length + " rooms. " +
      (data.lara === null ? "The level has no start item." : data.lara.text + "."));
  drawPlan();
  drawLegend();
  document.body.dataset.ready = String(performance.now());
})();
