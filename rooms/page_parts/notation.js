"use strict";
// One notation of a tile as the level's page and the pack's page show it: a
// label, the text as code and a button that copies the text, then says so.
window.startsetNotation = (function () {
  // For a page opened from disk where the clipboard's interface is refused.
  function copyBySelection(text) {
    const area = document.createElement("textarea");
    area.value = text;
    document.body.appendChild(area);
    area.select();
    let copied = false;
    try { copied = document.execCommand("copy"); } catch (e) { copied = false; }
    area.remove();
    return copied;
  }

  function copy(text, button) {
    const done = () => { button.textContent = "Copied"; };
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).then(done, () => copyBySelection(text) && done());
    } else if (copyBySelection(text)) {
      done();
    }
  }

  // Adds the line to `parent`.
  return function (parent, label, text) {
    const line = document.createElement("div");
    line.className = "notation";
    line.append(label + " ");
    const code = document.createElement("code");
    code.textContent = text;
    line.appendChild(code);
    const button = document.createElement("button");
    button.type = "button";
    button.textContent = "Copy";
    button.setAttribute("aria-label", "Copy " + label.toLowerCase() + " " + text);
    button.addEventListener("click", () => copy(text, button));
    line.appendChild(button);
    parent.appendChild(line);
  };
})();
