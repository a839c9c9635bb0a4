// Text that takes a record's own colour (a category, a crop) is kept readable: the colour stays
// where it marks (a border, a fill), and the text's colour is moved just far enough from it to be
// read at the 4.5 : 1 that small text needs.

type Rgb = [number, number, number];

const minimumContrast = 4.5;

// The surfaces such text sits on, in sRGB: card, page, muted and accent (a row under the pointer)
// of each scheme, from the colour tokens of the style sheet.
const lightSurfaces = ['#ffffff', '#fdfcf8', '#f0eee7', '#eee8d2'];
const darkSurfaces = ['#12150e', '#0a0c08', '#1d2119', '#262b21'];

function rgbOf(hex: string): Rgb | null {
  const match = /^#?([0-9a-f]{6}|[0-9a-f]{3})$/i.exec(hex.trim());
  if (!match) return null;
  const digits = match[1].length === 3 ? [...match[1]].map((d) => d + d).join('') : match[1];
  return [0, 2, 4].map((at) => parseInt(digits.slice(at, at + 2), 16)) as Rgb;
}

const hexOf = (rgb: Rgb) => '#' + rgb.map((c) => Math.round(c).toString(16).padStart(2, '0')).join('');

function luminance([r, g, b]: Rgb): number {
  const linear = (c: number) => {
    const s = c / 255;
    return s <= 0.04045 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  };
  return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
}

/** The contrast ratio of two colours, from 1 to 21. */
export function contrastRatio(a: string, b: string): number {
  const [x, y] = [rgbOf(a), rgbOf(b)];
  if (!x || !y) return 1;
  const [light, dark] = [luminance(x), luminance(y)].sort((p, q) => q - p);
  return (light + 0.05) / (dark + 0.05);
}

/**
 * `color` as text on every one of `surfaces`: itself when it reads there, else mixed towards black
 * (light surfaces) or white (dark ones) in small steps until it does. A colour that is not a hex
 * text is given back as it is.
 */
function readableOn(color: string, surfaces: string[]): string {
  const rgb = rgbOf(color);
  if (!rgb) return color;
  const towards: Rgb = luminance(rgbOf(surfaces[0])!) > 0.5 ? [0, 0, 0] : [255, 255, 255];
  for (let step = 0; step <= 20; step++) {
    const mixed = rgb.map((c, i) => c + ((towards[i] - c) * step) / 20) as Rgb;
    const text = hexOf(mixed);
    if (surfaces.every((surface) => contrastRatio(text, surface) >= minimumContrast)) return text;
  }
  return hexOf(towards);
}

/** The text colours of `color` in the light and the dark scheme. */
export function textTones(color: string): { light: string; dark: string } {
  return { light: readableOn(color, lightSurfaces), dark: readableOn(color, darkSurfaces) };
}

/** The text colour to write on a fill of `color`: white where it reads, else black. */
export function textOnFill(color: string): string {
  return contrastRatio('#ffffff', color) >= minimumContrast ? '#ffffff' : '#000000';
}
