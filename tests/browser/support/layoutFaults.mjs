// What breaks a page's layout at a small window, found in the page itself: the page scrolling
// sideways, text running out of its box (text cut short with an ellipsis on purpose excepted) or
// a box running out of the box that holds it, a cell covered by a table's sticky column, a word
// broken between two of its letters, a date, amount, hour, badge or a summary's label or value
// broken across lines, a button narrower than its content, a placeholder cut by its field, a
// table's control that only scrolling sideways reaches, and texts of a chart drawn over each other.
// `scope` selects what is looked at: the main area, or an open dialog's panel.
export function layoutFaults(scope = "main") {
  const faults = [];
  const root = document.querySelector(scope);
  const where = (el) => {
    const text = (el.getAttribute("aria-label") ?? el.textContent ?? el.getAttribute("placeholder") ?? "").trim().replace(/\s+/g, " ");
    return `${el.tagName.toLowerCase()} "${text.slice(0, 50)}"`;
  };
  const visible = (el) => el.checkVisibility() && el.getClientRects().length > 0;
  if (root.scrollWidth > root.clientWidth + 1) faults.push(`${scope} scrolls sideways by ${root.scrollWidth - root.clientWidth} px`);

  // Text for screen readers alone, and what a field scrolls inside itself, are no box's overflow.
  const looked = (el) => !el.closest("svg, .sr-only, textarea, select") && visible(el);
  const textNodes = (el) => {
    const nodes = [];
    const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) if (node.textContent.trim() !== "" && looked(node.parentElement)) nodes.push(node);
    return nodes;
  };
  const rangeOf = (node, start, end) => {
    const range = document.createRange();
    range.setStart(node, start);
    range.setEnd(node, end);
    return range;
  };
  const lineOf = (r) => Math.round(r.top + r.height / 2);

  // Only the text itself: a badge's dot or a button's icon sits higher than its words.
  const lineTops = (el) => {
    const tops = new Set();
    for (const node of textNodes(el)) for (const r of rangeOf(node, 0, node.length).getClientRects()) if (r.width > 0) tops.add(lineOf(r));
    return tops;
  };
  const oneLine = (el) => {
    const lines = el.textContent.trim() === "" ? 0 : lineTops(el).size;
    if (lines > 1) faults.push(`${where(el)} breaks across ${lines} lines`);
  };
  const contentBox = (el) => {
    const r = el.getBoundingClientRect();
    const s = getComputedStyle(el);
    const side = (name) => parseFloat(s[`padding${name}`]) + parseFloat(s[`border${name}Width`]);
    return { left: r.left + side("Left"), right: r.right - side("Right") };
  };
  const drawsBox = (style) => style.backgroundColor !== "rgba(0, 0, 0, 0)" || parseFloat(style.borderLeftWidth) > 0 || parseFloat(style.borderRightWidth) > 0;

  for (const el of root.querySelectorAll("*")) {
    if (!looked(el)) continue;
    const style = getComputedStyle(el);
    const ownText = [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim() !== "");
    const cut = style.textOverflow === "ellipsis" || style.webkitLineClamp !== "none";
    let ink = null;
    if (ownText && style.display !== "inline" && !cut) {
      const box = el.getBoundingClientRect();
      const range = document.createRange();
      range.selectNodeContents(el);
      ink = range.getBoundingClientRect();
      if (ink.right > box.right + 1 || ink.left < box.left - 1) faults.push(`${where(el)} runs ${Math.round(Math.max(ink.right - box.right, box.left - ink.left))} px out of its box`);
    }
    // A chip or a line of text wider than the box it sits in spills out of that box (a card's
    // padding is room around its content, not room for it), unless that box scrolls.
    if ((ownText || drawsBox(style)) && style.display !== "inline" && !["absolute", "fixed"].includes(style.position) && el !== root) {
      const holder = el.parentElement;
      const holderStyle = getComputedStyle(holder);
      if (holderStyle.overflowX === "visible" && holderStyle.display !== "inline" && holderStyle.display !== "contents") {
        const shown = drawsBox(style) ? el.getBoundingClientRect() : ink;
        const room = contentBox(holder);
        if (shown && (shown.right > room.right + 1 || shown.left < room.left - 1)) {
          faults.push(`${where(el)} runs ${Math.round(Math.max(shown.right - room.right, room.left - shown.left))} px out of ${where(holder)}`);
        }
      }
    }
    if (el.matches("th, td.font-mono, td.text-right, span.rounded-md.border.text-xs, [data-testid^='stat-']")) oneLine(el);
    // A summary's row of a label and its value, set apart: each keeps to one line.
    if (style.display === "flex" && style.flexDirection === "row" && style.justifyContent === "space-between" && el.children.length >= 2) {
      const parts = [...el.children];
      const leaf = (part) => part.textContent.trim() !== "" && part.matches("span, div") && part.querySelector(":scope *:not(svg, svg *)") === null;
      if (parts.every(leaf)) parts.forEach(oneLine);
    }
    // A button of one line (the Button widget's) is as wide as its words and icon.
    if (el.tagName === "BUTTON" && style.whiteSpace === "nowrap" && el.scrollWidth > el.clientWidth + 1) faults.push(`${where(el)} is ${el.scrollWidth - el.clientWidth} px narrower than its content`);
    if (el.tagName === "INPUT" && el.placeholder && el.value === "") {
      const context = document.createElement("canvas").getContext("2d");
      context.font = style.font;
      const room = el.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      const text = context.measureText(el.placeholder).width;
      if (text > room + 1) faults.push(`the placeholder of ${where(el)} is cut (${Math.round(text)} px of text in ${Math.round(room)} px)`);
    }
  }

  // A line may end inside a word only after its hyphen or dash: "everywher" / "e." is a fault
  // whether or not the word was longer than its line.
  for (const node of textNodes(root)) {
    for (const word of node.textContent.matchAll(/\S+/g)) {
      const start = word.index;
      const rects = [...rangeOf(node, start, start + word[0].length).getClientRects()].filter((r) => r.width > 0);
      if (new Set(rects.map(lineOf)).size < 2) continue;
      for (let i = 1; i < word[0].length; i++) {
        const before = rangeOf(node, start + i - 1, start + i).getBoundingClientRect();
        const after = rangeOf(node, start + i, start + i + 1).getBoundingClientRect();
        if (lineOf(before) === lineOf(after) || after.width === 0 || before.width === 0) continue;
        if (!/[-\u2010\u2013\u2014\u00ad/]/.test(word[0][i - 1])) faults.push(`"${word[0]}" breaks inside: "${word[0].slice(0, i)}" / "${word[0].slice(i)}"`);
      }
    }
  }

  // A row's sticky cell lies over the other cells only while the table is scrolled sideways
  // under it: where it rests, no cell's content is under it.
  for (const sticky of root.querySelectorAll("th, td")) {
    if (getComputedStyle(sticky).position !== "sticky" || !visible(sticky)) continue;
    const over = sticky.getBoundingClientRect();
    for (const cell of sticky.parentElement.children) {
      if (cell === sticky || getComputedStyle(cell).position === "sticky" || !visible(cell)) continue;
      const range = document.createRange();
      range.selectNodeContents(cell);
      const under = range.getBoundingClientRect();
      if (under.width === 0) continue;
      const across = Math.min(over.right, under.right) - Math.max(over.left, under.left);
      const down = Math.min(over.bottom, under.bottom) - Math.max(over.top, under.top);
      if (across > 1 && down > 1) faults.push(`${where(cell)} lies ${Math.round(across)} px under the sticky column`);
    }
  }

  for (const control of root.querySelectorAll("table button, table a[href], table input")) {
    if (!visible(control)) continue;
    const rect = control.getBoundingClientRect();
    for (let area = control.parentElement; area && area !== root; area = area.parentElement) {
      if (!["auto", "scroll", "hidden"].includes(getComputedStyle(area).overflowX)) continue;
      const view = area.getBoundingClientRect();
      if (rect.right > view.right + 1 || rect.left < view.left - 1) faults.push(`${where(control)} is reached only by scrolling sideways`);
      break;
    }
  }

  // The succession chart's captions; the charts' own axes and labels are laid out by their kit.
  for (const svg of root.querySelectorAll('svg[data-testid="gantt"]')) {
    const texts = [...svg.querySelectorAll("text")].filter((t) => t.textContent.trim() !== "").map((t) => [t, t.getBoundingClientRect()]);
    for (let i = 0; i < texts.length; i++) {
      for (let j = i + 1; j < texts.length; j++) {
        const [a, r] = texts[i];
        const [b, s] = texts[j];
        const overlap = Math.min(r.right, s.right) - Math.max(r.left, s.left) > 1 && Math.min(r.bottom, s.bottom) - Math.max(r.top, s.top) > 1;
        if (overlap) faults.push(`chart texts "${a.textContent}" and "${b.textContent}" are drawn over each other`);
      }
    }
  }
  return faults;
}
