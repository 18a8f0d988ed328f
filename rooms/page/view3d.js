"use strict";
// The open room in 3-D, drawn with WebGL 2 from the level's own mesh,
// textures and statics, the verdicts painted on its floor. It listens to the
// page (page.js) for the room opened and the tile chosen, and points at and
// chooses tiles through it, so that the map and this view stay in step.
(function () {
  const view = JSON.parse(document.getElementById("view3d-data").textContent);
  const page = window.startsetPage;
  if (view === null || !page) return;
  const data = page.data;
  const box = document.getElementById("view3d");
  const canvas = document.getElementById("view3d-canvas");
  const gl = canvas.getContext("webgl2", {antialias: false, preserveDrawingBuffer: true});
  if (!gl) {
    page.on("opened", function () { document.getElementById("view3d-none").hidden = false; });
    return;
  }
  const TILE = 1024, CLICK = 256, NO_FLOOR = -32768, DIM = 0.45;
  const ITEM = "#f0f0f0";  // an item's marker: apart from every paint and mark

  function words(text, signed) {
    const bytes = Uint8Array.from(atob(text), function (c) { return c.charCodeAt(0); });
    return signed ? new Int16Array(bytes.buffer) : new Uint16Array(bytes.buffer);
  }
  function rgb(hex) {
    return [1, 3, 5].map(function (i) { return parseInt(hex.substr(i, 2), 16) / 255; });
  }

  // The textile pages as layers of one texture, their palette indexes made
  // colours; index 0 is see-through for textures that ask for it.
  const palette = Uint8Array.from(atob(view.palette), function (c) { return c.charCodeAt(0); });
  const textures = words(view.textures, false);
  const pageCount = Math.max(view.pages.length, 1);
  const pixels = new Uint8Array(256 * 256 * 4 * pageCount);
  view.pages.forEach(function (text, p) {
    const indexes = atob(text);
    for (let i = 0; i < 65536; ++i) {
      const c = indexes.charCodeAt(i), at = (p * 65536 + i) * 4;
      pixels[at] = palette[c * 3];
      pixels[at + 1] = palette[c * 3 + 1];
      pixels[at + 2] = palette[c * 3 + 2];
      pixels[at + 3] = c === 0 ? 0 : 255;
    }
  });
  const atlas = gl.createTexture();
  gl.bindTexture(gl.TEXTURE_2D_ARRAY, atlas);
  gl.texImage3D(gl.TEXTURE_2D_ARRAY, 0, gl.RGBA8, 256, 256, pageCount, 0, gl.RGBA,
      gl.UNSIGNED_BYTE, pixels);
  gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
  gl.texParameteri(gl.TEXTURE_2D_ARRAY, gl.TEXTURE_MAG_FILTER, gl.NEAREST);

  // One program for everything: a vertex has a position (the game's axes: x
  // east, y down, z north; turned half a turn about x for the GL's y up),
  // texture coordinates and page (page < 0: no texture), a colour
  // that multiplies the texture, and whether a see-through pixel is dropped.
  function shader(type, source) {
    const s = gl.createShader(type);
    gl.shaderSource(s, source);
    gl.compileShader(s);
    return s;
  }
  const program = gl.createProgram();
  gl.attachShader(program, shader(gl.VERTEX_SHADER, "#version 300 es\n" +
      "uniform mat4 m; in vec3 p; in vec3 t; in vec4 c; out vec3 vt; out vec4 vc;\n" +
      "void main() { gl_Position = m * vec4(p.x, -p.y, -p.z, 1.0); vt = t; vc = c; }"));
  gl.attachShader(program, shader(gl.FRAGMENT_SHADER, "#version 300 es\n" +
      "precision mediump float; precision mediump sampler2DArray;\n" +
      "uniform sampler2DArray s; in vec3 vt; in vec4 vc; out vec4 o;\n" +
      "void main() { vec4 k = vt.z < 0.0 ? vec4(1.0) : texture(s, vt);\n" +
      "  if (k.a < 0.5) discard; o = vec4(k.rgb * vc.rgb, 1.0); }"));
  gl.bindAttribLocation(program, 0, "p");
  gl.bindAttribLocation(program, 1, "t");
  gl.bindAttribLocation(program, 2, "c");
  gl.linkProgram(program);
  const matrixAt = gl.getUniformLocation(program, "m");
  const FLOATS = 10;  // x y z, u v page, r g b a

  // Triangles gathered as floats, then one buffer.
  function Batch() { this.f = []; }
  Batch.prototype.vertex = function (p, t, c) {
    this.f.push(p[0], p[1], p[2], t[0], t[1], t[2], c[0], c[1], c[2], 1);
  };
  Batch.prototype.triangle = function (ps, ts, c) {
    for (let i = 0; i < 3; ++i) this.vertex(ps[i], ts ? ts[i] : [0, 0, -1], c[i] || c);
  };
  Batch.prototype.polygon = function (ps, ts, cs) {  // a fan: 3 or 4 corners
    for (let i = 1; i + 1 < ps.length; ++i)
      this.triangle([ps[0], ps[i], ps[i + 1]], ts && [ts[0], ts[i], ts[i + 1]],
          [cs[0], cs[i], cs[i + 1]]);
  };
  Batch.prototype.upload = function () {
    const array = gl.createVertexArray(), buffer = gl.createBuffer();
    gl.bindVertexArray(array);
    gl.bindBuffer(gl.ARRAY_BUFFER, buffer);
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array(this.f), gl.STATIC_DRAW);
    [[0, 3, 0], [1, 3, 3], [2, 4, 6]].forEach(function ([at, n, from]) {
      gl.enableVertexAttribArray(at);
      gl.vertexAttribPointer(at, n, gl.FLOAT, false, FLOATS * 4, from * 4);
    });
    return {array: array, count: this.f.length / FLOATS, buffer: buffer};
  };

  // Lighting 0 is full light, 8191 darkest.
  function shade(light, dim) {
    const b = Math.min(1, 1.3 * (8191 - Math.min(light, 8191)) / 8191) * dim;
    return [b, b, b];
  }
  // A face's corners on its texture, or none when it has no texture.
  function cornersOn(texture, flags, n) {
    if (flags !== 0) return null;
    const at = texture * 10, out = [];
    for (let c = 0; c < n; ++c)
      out.push([(textures[at + 2 + 2 * c] + 0.5) / 65536, (textures[at + 3 + 2 * c] + 0.5) / 65536,
        textures[at + 1]]);
    return out;
  }
  function addFaces(batch, faces, corner, colourOf) {
    for (let f = 0; f + 6 <= faces.length; f += 6) {
      const n = faces[f + 3] === 0xFFFF ? 3 : 4, flags = faces[f + 5];
      const ps = [], cs = [];
      for (let c = 0; c < n; ++c) {
        ps.push(corner(faces[f + c]));
        cs.push(colourOf(faces[f + c], flags, faces[f + 4]));
      }
      batch.polygon(ps, cornersOn(faces[f + 4], flags, n), cs);
    }
  }

  function roomMesh(batch, index, dim) {
    const room = view.rooms[index], v = words(room.v, true);
    addFaces(batch, words(room.f, false), function (i) {
      return [room.x + v[i * 4], v[i * 4 + 1], room.z + v[i * 4 + 2]];
    }, function (i, flags) {
      return flags & 2 ? [0.5 * dim, 0.5 * dim, 0.5 * dim] : shade(v[i * 4 + 3] & 0x1FFF, dim);
    });
    for (const [x, y, z, rotation, intensity, , mesh] of room.statics) {
      if (mesh < 0) continue;
      const m = view.meshes[mesh], mv = words(m.v, true);
      const a = rotation * Math.PI / 32768, cos = Math.cos(a), sin = Math.sin(a);
      const light = shade(intensity & 0x1FFF, dim);
      addFaces(batch, words(m.f, false), function (i) {
        const px = mv[i * 3], pz = mv[i * 3 + 2];
        return [x + px * cos + pz * sin, y + mv[i * 3 + 1], z + pz * cos - px * sin];
      }, function (i, flags, colour) {
        if (flags & 1) {
          return [0, 1, 2].map(function (k) { return palette[colour * 3 + k] / 255 * light[k]; });
        }
        return flags & 2 ? [0.5 * dim, 0.5 * dim, 0.5 * dim] : light;
      });
    }
  }

  // The open room's floors: each tile's corners, for the paint and for
  // finding the tile under the pointer. A tile's four words are its floor in
  // clicks (NO_FLOOR for none) and how far its slope lowers the corners at
  // low x low z, high x low z and low x high z; the fourth lies in their plane.
  let open = null;  // {index, r, clicks, drops, centre, size, drawn: [batches], paint}
  function tileCorners(zi, xi) {
    const i = (zi * open.r.cols + xi) * 4, d = open.drops;
    if (i + 3 >= d.length || open.clicks[i] === NO_FLOOR) return null;
    const y = open.clicks[i] * CLICK;
    const x0 = open.room.x + xi * TILE, z0 = open.room.z + zi * TILE;
    return [[x0, y + d[i + 1], z0], [x0 + TILE, y + d[i + 2], z0],
      [x0 + TILE, y + d[i + 2] + d[i + 3] - d[i + 1], z0 + TILE], [x0, y + d[i + 3], z0 + TILE]];
  }
  const LIFT = 6;  // the paint just above the floor
  function lifted(p, t) {
    return [p[0], p[1] - LIFT, p[2]].map(function (v, k) { return v + (t ? t[k] : 0); });
  }
  function mix(a, b, s) { return a.map(function (v, k) { return v + (b[k] - v) * s; }); }
  function paintBatch() {
    const batch = new Batch(), r = open.r;
    for (let zi = 0; zi < r.rows; ++zi) {
      for (let xi = 0; xi < r.cols; ++xi) {
        const q = tileCorners(zi, xi);
        if (!q) continue;
        const i = zi * r.cols + xi, paint = data.paints[Number(r.p[i])];
        const verdict = data.verdicts[Number(r.v[i])], colour = rgb(paint.colour);
        batch.polygon(q.map(function (p) { return lifted(p); }), null, [colour, colour, colour, colour]);
        // The verdict over it as the map marks it: a blue corner for caution
        // (the south-west one), a cross from the corners for bad.
        const up = [0, -2, 0];
        if (verdict === "caution") {
          const c = rgb(data.marks.caution);
          batch.polygon([lifted(q[0], up), lifted(mix(q[0], q[1], 0.3), up),
            lifted(mix(q[0], q[3], 0.3), up)], null, [c, c, c]);
        } else if (verdict === "bad" && data.kinds[Number(r.k[i])] !== "wall") {
          const ink = rgb(paint.ink);
          for (const [a, b] of [[0, 2], [1, 3], [2, 0], [3, 1]]) {
            const from = mix(q[a], q[b], 0.1), to = mix(q[a], q[b], 0.3);
            // Across the diagonal: along the other one.
            const across = sub(q[(a + 1) % 4], q[(a + 3) % 4]);
            const w = [across[0] * 0.04, 0, across[2] * 0.04];
            batch.polygon([lifted(from, up), lifted(to, up), lifted(to, w.map(function (v, k) {
              return v + up[k];
            })), lifted(from, w.map(function (v, k) { return v + up[k]; }))], null, [ink, ink, ink, ink]);
          }
        }
      }
    }
    return batch.upload();
  }
  // An outline of the tile at (zi, xi) a little above its paint.
  function outlineBatch(place, colour) {
    const batch = new Batch();
    const q = place && place.room === open.index && tileCorners(place.zi, place.xi);
    if (!q) return null;
    const c = rgb(colour), w = 48, up = [0, -4, 0];
    for (let k = 0; k < 4; ++k) {
      const a = q[k], b = q[(k + 1) % 4], centre = mix(q[0], q[2], 0.5);
      const ia = mix(a, centre, w / 724), ib = mix(b, centre, w / 724);
      batch.polygon([lifted(a, up), lifted(b, up), lifted(ib, up), lifted(ia, up)], null, [c, c, c, c]);
    }
    return batch.upload();
  }
  // A marker: an upright box `size` wide, `height` high, standing at p.
  function marker(batch, p, size, height, colour) {
    const c = rgb(colour), s = size / 2;
    const x = [p[0] - s, p[0] + s], y = [p[1] - height, p[1]], z = [p[2] - s, p[2] + s];
    const corner = function (i) { return [x[i & 1], y[i >> 1 & 1], z[i >> 2 & 1]]; };
    for (const f of [[0, 1, 5, 4], [2, 6, 7, 3], [0, 4, 6, 2], [1, 3, 7, 5], [0, 2, 3, 1], [4, 5, 7, 6]])
      batch.polygon(f.map(corner), null, [c, c, c, c]);
  }

  // Lara's mark stands where she lands: her x and z, the landing's floor.
  function laraPoint() {
    if (data.lara === null) return null;
    const r = data.rooms[data.lara.room];
    const i = r && r.lara;
    if (!r || i < 0) return null;
    const entry = r.l.split(";")[i];
    if (entry === undefined || entry === "") return null;
    const parts = entry.split(",").map(function (t) { return parseInt(t, 36); });
    return [data.lara.x, parts[parts.length - 1], data.lara.z];
  }

  const labels = document.createElement("div");
  labels.className = "view3d-labels";
  canvas.parentNode.insertBefore(labels, canvas.nextSibling);
  let labelList = [];  // [element, world point]

  function openRoom(index) {
    const r = data.rooms[index], room = view.rooms[index];
    if (!room) return;
    box.hidden = false;
    open = {index: index, r: r, room: room, clicks: words(room.floors, true),
      drops: words(room.floors, false)};
    const meshes = new Batch();
    roomMesh(meshes, index, 1);
    for (const next of room.portals) roomMesh(meshes, next, DIM);
    const marks = new Batch();
    labels.replaceChildren();
    labelList = [];
    view.items.forEach(function ([type, at, x, y, z], n) {
      if (at !== index || (data.lara !== null && type === 0)) return;
      marker(marks, [x, y, z], 120, 240, ITEM);
      addLabel("item " + (n + 1) + " (type " + type + ")", [x, y - 300, z]);
    });
    const lara = laraPoint();
    if (lara && (data.lara.room === index || room.portals.includes(data.lara.room))) {
      marker(marks, lara, 160, 760, data.marks.lara);
      addLabel("Lara", [lara[0], lara[1] - 820, lara[2]]);
    }
    open.drawn = [meshes.upload(), marks.upload()];
    open.paint = paintBatch();
    open.outlines = {};
    // The room's middle and size, for the camera.
    let sum = 0, corners = 0;
    for (let zi = 0; zi < r.rows; ++zi) {
      for (let xi = 0; xi < r.cols; ++xi) {
        for (const p of tileCorners(zi, xi) || []) {
          sum += p[1];
          ++corners;
        }
      }
    }
    const y = corners ? sum / corners : 0;
    open.centre = [room.x + r.cols * TILE / 2, y, room.z + r.rows * TILE / 2];
    open.size = Math.max(r.rows, r.cols, 2) * TILE;
    const notes = [];
    if (view.facesCut) notes.push("Drawn: the first " + view.maxFaces + " faces of the level; the rest are left out.");
    if (view.tilesCut && open.drops.length < r.rows * r.cols * 4) notes.push("Verdicts on the floor: the first " + view.maxTiles + " tiles of the level; this room's others are not painted.");
    if (view.pagesCut) notes.push("Textures: the first " + view.maxPages + " textile pages; faces on later ones are grey.");
    if (view.pagesDamage) notes.push("Textures: " + view.pagesDamage + ".");
    if (room.damage) notes.push("This room's mesh: " + room.damage + ".");
    document.getElementById("view3d-note").textContent = notes.join(" ");
    resetCamera();
    outline("chosen", page.chosen());
    outline("pointed", null);
  }
  function addLabel(text, point) {
    const label = document.createElement("span");
    label.textContent = text;
    labels.appendChild(label);
    labelList.push([label, point]);
  }
  function outline(which, place) {
    if (!open) return;
    const colour = which === "chosen" ? "#000000" : "#ffffff";
    open.outlines[which] = outlineBatch(place, colour);
    open.outlines[which + "Place"] = place;
    frame();
  }

  // The camera circles a point: turned by `yaw` about the vertical, raised by
  // `pitch`, `distance` away.
  const camera = {target: [0, 0, 0], yaw: 0, pitch: 0, distance: 1};
  function resetCamera() {
    camera.target = open.centre.slice();
    camera.yaw = 0.5;
    camera.pitch = 0.9;
    camera.distance = open.size * 1.1;
    frame();
  }
  function homeOnLara() {
    const lara = laraPoint();
    if (!lara) return;
    camera.target = lara.slice();
    camera.distance = 3 * TILE;
    frame();
  }
  function eye() {
    const t = camera.target, d = camera.distance;
    return [t[0] - d * Math.cos(camera.pitch) * Math.sin(camera.yaw),
      t[1] - d * Math.sin(camera.pitch),
      t[2] - d * Math.cos(camera.pitch) * Math.cos(camera.yaw)];
  }

  // Matrices in the GL's axes (the game's turned half a turn about x, so
  // that y is up and the picture is not mirrored), column-major.
  function multiply(a, b) {
    const out = new Array(16).fill(0);
    for (let c = 0; c < 4; ++c)
      for (let r = 0; r < 4; ++r)
        for (let k = 0; k < 4; ++k) out[c * 4 + r] += a[k * 4 + r] * b[c * 4 + k];
    return out;
  }
  function sub(a, b) { return [a[0] - b[0], a[1] - b[1], a[2] - b[2]]; }
  function cross(a, b) { return [a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]]; }
  function dot(a, b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
  function unit(a) { const l = Math.hypot(a[0], a[1], a[2]) || 1; return [a[0] / l, a[1] / l, a[2] / l]; }
  function gl3(p) { return [p[0], -p[1], -p[2]]; }
  function matrix() {
    const e = gl3(eye()), t = gl3(camera.target);
    const f = unit(sub(t, e)), s = unit(cross(f, [0, 1, 0])), u = cross(s, f);
    const look = [s[0], u[0], -f[0], 0, s[1], u[1], -f[1], 0, s[2], u[2], -f[2], 0,
      -dot(s, e), -dot(u, e), dot(f, e), 1];
    const near = 50, far = 200000, aspect = canvas.width / Math.max(canvas.height, 1);
    const k = 1 / Math.tan(Math.PI / 8);
    const projection = [k / aspect, 0, 0, 0, 0, k, 0, 0, 0, 0, (far + near) / (near - far), -1,
      0, 0, 2 * far * near / (near - far), 0];
    return multiply(projection, look);
  }
  // A world point on the canvas, in CSS pixels from its top left; null behind.
  function project(p) {
    const m = matrix(), q = gl3(p);
    const v = [0, 1, 2, 3].map(function (r) {
      return m[r] * q[0] + m[4 + r] * q[1] + m[8 + r] * q[2] + m[12 + r];
    });
    if (v[3] <= 0) return null;
    return [(v[0] / v[3] + 1) / 2 * canvas.clientWidth, (1 - v[1] / v[3]) / 2 * canvas.clientHeight];
  }

  let pending = 0;
  function frame() {
    if (pending || !open) return;
    pending = requestAnimationFrame(draw);
  }
  function draw() {
    pending = 0;
    const scale = window.devicePixelRatio || 1;
    const w = Math.round(canvas.clientWidth * scale), h = Math.round(canvas.clientHeight * scale);
    if (canvas.width !== w || canvas.height !== h) {
      canvas.width = w;
      canvas.height = h;
    }
    gl.viewport(0, 0, w, h);
    gl.clearColor(0.125, 0.125, 0.157, 1);
    gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
    gl.enable(gl.DEPTH_TEST);
    // The game's faces go clockwise on the screen seen from their front;
    // the turn keeps that.
    gl.enable(gl.CULL_FACE);
    gl.frontFace(gl.CW);
    gl.useProgram(program);
    gl.uniformMatrix4fv(matrixAt, false, matrix());
    gl.bindTexture(gl.TEXTURE_2D_ARRAY, atlas);
    function run(batch) {
      if (!batch || batch.count === 0) return;
      gl.bindVertexArray(batch.array);
      gl.drawArrays(gl.TRIANGLES, 0, batch.count);
    }
    run(open.drawn[0]);
    gl.disable(gl.CULL_FACE);  // marks, paint and outlines from any side
    run(open.drawn[1]);
    gl.enable(gl.POLYGON_OFFSET_FILL);
    gl.polygonOffset(-2, -4);
    if (document.getElementById("view3d-paint").checked) run(open.paint);
    gl.polygonOffset(-4, -8);
    run(open.outlines.pointed);
    gl.polygonOffset(-6, -12);  // the chosen tile's outline over the pointed one's
    run(open.outlines.chosen);
    gl.disable(gl.POLYGON_OFFSET_FILL);
    // The labels' box is the canvas's, so that none reaches past it.
    labels.style.left = canvas.offsetLeft + "px";
    labels.style.top = canvas.offsetTop + "px";
    labels.style.width = canvas.clientWidth + "px";
    labels.style.height = canvas.clientHeight + "px";
    for (const [label, point] of labelList) {
      const at = project(point);
      label.hidden = at === null;
      if (at) label.style.transform = "translate(" + Math.round(at[0]) + "px," + Math.round(at[1]) + "px)";
    }
    if (!document.body.dataset.view3dReady) document.body.dataset.view3dReady = String(performance.now());
    document.body.dataset.view3dFrames = String(Number(document.body.dataset.view3dFrames || 0) + 1);
  }

  // The tile under a canvas point: the ray from the eye through it meets the
  // open room's floors; the nearest floor met names its tile.
  function tileUnder(cssX, cssY) {
    if (!open) return null;
    const inverse = invert(matrix());
    const nx = cssX / canvas.clientWidth * 2 - 1, ny = 1 - cssY / canvas.clientHeight * 2;
    const unproject = function (z) {
      const v = [0, 1, 2, 3].map(function (r) {
        return inverse[r] * nx + inverse[4 + r] * ny + inverse[8 + r] * z + inverse[12 + r];
      });
      return [v[0] / v[3], -v[1] / v[3], -v[2] / v[3]];  // back in the game's axes
    };
    const from = unproject(-1), direction = sub(unproject(1), from);
    let best = null;
    for (let zi = 0; zi < open.r.rows; ++zi) {
      for (let xi = 0; xi < open.r.cols; ++xi) {
        const q = tileCorners(zi, xi);
        if (!q) continue;
        for (const [a, b, c] of [[q[0], q[1], q[2]], [q[0], q[2], q[3]]]) {
          const t = hit(from, direction, a, b, c);
          if (t !== null && (best === null || t < best.t)) {
            const p = [from[0] + direction[0] * t, 0, from[2] + direction[2] * t];
            best = {t: t, zi: Math.floor((p[2] - open.room.z) / TILE), xi: Math.floor((p[0] - open.room.x) / TILE)};
          }
        }
      }
    }
    if (!best || best.zi < 0 || best.xi < 0 || best.zi >= open.r.rows || best.xi >= open.r.cols) return null;
    return {room: open.index, zi: best.zi, xi: best.xi};
  }
  // Where the ray from `o` along `d` meets triangle a b c, as a multiple of d.
  function hit(o, d, a, b, c) {
    const e1 = sub(b, a), e2 = sub(c, a), p = cross(d, e2), det = dot(e1, p);
    if (Math.abs(det) < 1e-9) return null;
    const s = sub(o, a), u = dot(s, p) / det;
    if (u < 0 || u > 1) return null;
    const q = cross(s, e1), v = dot(d, q) / det;
    if (v < 0 || u + v > 1) return null;
    const t = dot(e2, q) / det;
    return t > 0 ? t : null;
  }
  function invert(m) {
    const inv = new Array(16), a = m;
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    const det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    return inv.map(function (v) { return v / det; });
  }

  // Drag turns, a click chooses, the wheel and + and - zoom.
  let drag = null;
  canvas.addEventListener("pointerdown", function (event) {
    drag = {x: event.clientX, y: event.clientY, moved: false};
    canvas.setPointerCapture(event.pointerId);
  });
  canvas.addEventListener("pointermove", function (event) {
    const rect = canvas.getBoundingClientRect();
    if (drag && (drag.moved || Math.hypot(event.clientX - drag.x, event.clientY - drag.y) > 4)) {
      camera.yaw += (event.clientX - drag.x) * 0.01;
      camera.pitch = Math.max(0.05, Math.min(1.55, camera.pitch + (event.clientY - drag.y) * 0.01));
      drag = {x: event.clientX, y: event.clientY, moved: true};
      frame();
      return;
    }
    const place = tileUnder(event.clientX - rect.left, event.clientY - rect.top);
    if (place) page.point(place.zi, place.xi);
    else outline("pointed", null);
  });
  canvas.addEventListener("pointerup", function (event) {
    const wasDrag = drag && drag.moved;
    drag = null;
    if (wasDrag) return;
    const rect = canvas.getBoundingClientRect();
    const place = tileUnder(event.clientX - rect.left, event.clientY - rect.top);
    if (place) page.choose(place.zi, place.xi);
  });
  function zoom(by) {
    camera.distance = Math.max(600, Math.min(200 * TILE, camera.distance * by));
    frame();
  }
  canvas.addEventListener("wheel", function (event) {
    event.preventDefault();
    zoom(event.deltaY > 0 ? 1.15 : 1 / 1.15);
  }, {passive: false});
  canvas.addEventListener("keydown", function (event) {
    const step = TILE / 2, f = [Math.sin(camera.yaw), Math.cos(camera.yaw)];
    const moves = {ArrowUp: [f[0], f[1]], ArrowDown: [-f[0], -f[1]], ArrowLeft: [-f[1], f[0]],
      ArrowRight: [f[1], -f[0]]};
    if (event.key === "+" || event.key === "=") zoom(1 / 1.25);
    else if (event.key === "-") zoom(1.25);
    else if (event.key === "Home") homeOnLara();
    else if (event.key === "PageUp") { camera.target[1] -= step; frame(); }
    else if (event.key === "PageDown") { camera.target[1] += step; frame(); }
    else if (moves[event.key]) {
      camera.target[0] += moves[event.key][0] * step;
      camera.target[2] += moves[event.key][1] * step;
      frame();
    } else return;
    event.preventDefault();
  });
  document.getElementById("view3d-reset").addEventListener("click", function () { if (open) resetCamera(); });
  document.getElementById("view3d-home").addEventListener("click", homeOnLara);
  document.getElementById("view3d-to-map").addEventListener("click", function () {
    document.getElementById("map-frame").scrollIntoView({block: "nearest"});
  });
  document.getElementById("view3d-paint").addEventListener("change", frame);
  window.addEventListener("resize", frame);

  page.on("opened", openRoom);
  page.on("chosen", function (place) { outline("chosen", place); });
  page.on("pointed", function (place) { outline("pointed", place); });
  // For the page's own browser test: where a world point is drawn.
  window.startsetView = {project: project, lara: laraPoint, camera: camera, frame: frame};
})();
