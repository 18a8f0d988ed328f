"use strict";
// The pack's table: every level, sortable by name, verdict and tile counts,
// filtered by the text box; a level's name opens its own page.
(function () {
  const levels = JSON.parse(document.getElementById("pack-data").textContent);
  const body = document.getElementById("rows");
  const filter = document.getElementById("filter");
  const shown = document.getElementById("shown");
  const verdictRank = { good: 0, caution: 1, bad: 2, unreadable: 3 };

  function cell(row, text, className) {
    const td = document.createElement("td");
    if (text !== null && text !== undefined) td.textContent = String(text);
    if (className) td.className = className;
    row.appendChild(td);
    return td;
  }

  for (const level of levels) {
    const row = document.createElement("tr");
    row.dataset.name = level.name;
    const name = cell(row, null);
    if (level.page) {
      const link = document.createElement("a");
      link.href = level.page;
      link.textContent = level.name;
      name.appendChild(link);
    } else {
      name.textContent = level.name;
    }
    cell(row, level.verdict, "verdict-" + level.verdict);
    const game = cell(row, level.damage !== null ? "Cannot be read: " + level.damage : level.outcome);
    if (level.damage !== null) game.classList.add("damage");
    cell(row, level.good, "number");
    cell(row, level.caution, "number");
    cell(row, level.lara);
    const tools = cell(row, null);
    if (level.console) {
      window.startsetNotation(tools, "Console", level.console);
      window.startsetNotation(tools, "Location", level.location);
      window.startsetNotation(tools, "World", level.world);
    }
    level.row = row;
    body.appendChild(row);
  }

  function compare(key) {
    const byName = (a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);
    if (key === "name") return byName;
    if (key === "verdict")
      return (a, b) => verdictRank[a.verdict] - verdictRank[b.verdict] || byName(a, b);
    // Counts: a level that cannot be read has none, below every count.
    return (a, b) => {
      const x = a[key] === null ? -1 : a[key];
      const y = b[key] === null ? -1 : b[key];
      return x - y || byName(a, b);
    };
  }

  let sortedBy = "name";
  let descending = false;
  // A first click sorts names and verdicts from the top, counts from the most.
  function sort(key) {
    descending = key === sortedBy ? !descending : key === "good" || key === "caution";
    sortedBy = key;
    const ascending = compare(key);
    const order = levels.slice().sort(descending ? (a, b) => ascending(b, a) : ascending);
    for (const level of order) body.appendChild(level.row);
    for (const button of document.querySelectorAll("th button")) {
      const th = button.parentElement;
      if (button.dataset.key === key)
        th.setAttribute("aria-sort", descending ? "descending" : "ascending");
      else th.removeAttribute("aria-sort");
    }
  }

  // How many levels have each verdict, as the report's summary says it.
  const counts = { good: 0, caution: 0, bad: 0, unreadable: 0 };
  for (const level of levels) ++counts[level.verdict];
  document.getElementById("summary").textContent =
    levels.length + (levels.length === 1 ? " level: " : " levels: ") + counts.good + " good, " +
    counts.caution + " caution, " + counts.bad + " bad, " + counts.unreadable + " cannot be read.";

  function applyFilter() {
    const text = filter.value.trim().toLowerCase();
    let count = 0;
    for (const level of levels) {
      const show = text === "" || level.name.toLowerCase().includes(text) ||
                   level.verdict.includes(text);
      level.row.hidden = !show;
      if (show) ++count;
    }
    shown.textContent = count + " of " + levels.length + " levels shown.";
  }

  for (const button of document.querySelectorAll("th button"))
    button.addEventListener("click", () => sort(button.dataset.key));
  filter.addEventListener("input", applyFilter);
  applyFilter();
  document.body.dataset.ready = "1";
})();
