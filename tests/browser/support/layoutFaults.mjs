// What breaks a page's layout at a small window, found in the page itself: the page scrolling
// sideways, text running out of its box (text cut short with an ellipsis on purpose excepted),
// a date, amount, hour or badge broken across lines, a button narrower than its content, a
// placeholder cut by its field, a table's control that only scrolling sideways reaches, and texts
// of a chart drawn over each other.
export function layoutFaults() {
  const faults = [];
  const main = document.querySelector("main");
  const where = (el) => {
    const text = (el.getAttribute("aria-label") ?? el.textContent ?? el.getAttribute("placeholder") ?? "").trim().replace(/\s+/g, " ");
    return `${el.tagName.toLowerCase()} "${text.slice(0, 50)}"`;
  };
  const visible = (el) => el.checkVisibility() && el.getClientRects().length > 0;
  if (main.scrollWidth > main.clientWidth + 1) faults.push(`the page scrolls sideways by ${main.scrollWidth - main.clientWidth} px`);

  // Only the text itself: a badge's dot or a button's icon sits higher than its words.
  const lineTops = (el) => {
    const tops = new Set();
    const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (node.textContent.trim() === "") continue;
      const range = document.createRange();
      range.selectNodeContents(node);
      for (const r of range.getClientRects()) if (r.width > 0) tops.add(Math.round(r.top + r.height / 2));
    }
    return tops;
  };

  for (const el of main.querySelectorAll("*")) {
    // Text for screen readers alone, and what a field scrolls inside itself, are no box's overflow.
    if (el.closest("svg, .sr-only, textarea, select") || !visible(el)) continue;
    const style = getComputedStyle(el);
    const ownText = [...el.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim() !== "");
    if (ownText && style.display !== "inline" && style.textOverflow !== "ellipsis" && style.webkitLineClamp === "none") {
      const box = el.getBoundingClientRect();
      const range = document.createRange();
      range.selectNodeContents(el);
      const text = range.getBoundingClientRect();
      if (text.right > box.right + 1 || text.left < box.left - 1) faults.push(`${where(el)} runs ${Math.round(Math.max(text.right - box.right, box.left - text.left))} px out of its box`);
    }
    const oneLine = el.matches("th, td.font-mono, td.text-right, span.rounded-md.border.text-xs");
    if (oneLine && el.textContent.trim() !== "") {
      const lines = lineTops(el).size;
      if (lines > 1) faults.push(`${where(el)} breaks across ${lines} lines`);
    }
    // A button of one line (the Button widget's) is as wide as its words and icon.
    if (el.tagName === "BUTTON" && style.whiteSpace === "nowrap" && el.scrollWidth > el.clientWidth + 1) faults.push(`${where(el)} is ${el.scrollWidth - el.clientWidth} px narrower than its content`);
    if (el.tagName === "INPUT" && el.placeholder && el.value === "") {
      const context = document.createElement("canvas").getContext("2d");
      context.font = style.font;
      const room = el.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
      if (context.measureText(el.placeholder).width > room + 1) faults.push(`the placeholder of ${where(el)} is cut`);
    }
  }

  for (const control of main.querySelectorAll("table button, table a[href], table input")) {
    if (!visible(control)) continue;
    const rect = control.getBoundingClientRect();
    for (let area = control.parentElement; area && area !== main; area = area.parentElement) {
      if (!["auto", "scroll", "hidden"].includes(getComputedStyle(area).overflowX)) continue;
      const view = area.getBoundingClientRect();
      if (rect.right > view.right + 1 || rect.left < view.left - 1) faults.push(`${where(control)} is reached only by scrolling sideways`);
      break;
    }
  }

  // The succession chart's captions; the charts' own axes and labels are laid out by their kit.
  for (const svg of main.querySelectorAll('svg[data-testid="gantt"]')) {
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
