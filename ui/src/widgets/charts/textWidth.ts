// Axis labels are measured on a canvas, which asks nothing of the page's layout: measuring them as
// elements in the document would lay the page out once per label.

let context: CanvasRenderingContext2D | null | undefined;
let family = '';

// A sans-serif letter's width at most, as a share of the font size, where no canvas can measure.
const letterWidth = 0.62;

/** The width of `text` in the page's font at `fontSize` pixels. */
export function textWidth(text: string, fontSize: number): number {
  if (context === undefined) {
    context = document.createElement('canvas').getContext?.('2d') ?? null;
    family = getComputedStyle(document.body).fontFamily || 'sans-serif';
  }
  if (!context) return text.length * fontSize * letterWidth;
  context.font = `${fontSize}px ${family}`;
  return context.measureText(text).width;
}

/** `text` as it fits in `width`: whole, or cut short and ended with an ellipsis. */
export function fitText(text: string, width: number, fontSize: number): string {
  if (textWidth(text, fontSize) <= width) return text;
  const characters = [...text];
  let [fits, fails] = [0, characters.length];
  while (fails - fits > 1) {
    const middle = (fits + fails) >> 1;
    if (textWidth(`${characters.slice(0, middle).join('')}…`, fontSize) <= width) fits = middle;
    else fails = middle;
  }
  return `${characters.slice(0, fits).join('').trimEnd()}…`;
}
