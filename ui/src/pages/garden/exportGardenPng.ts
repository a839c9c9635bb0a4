// The map's picture as a PNG download. A web view may read a blob link's data only once the
// download has started, after the click has returned, so the PNG's object URL is released a minute
// later rather than at once, which could leave the download without its data.
const releaseDelayMs = 60_000;

function loadImage(url: string): Promise<HTMLImageElement> {
  return new Promise((resolve, reject) => {
    const image = new Image();
    image.onload = () => resolve(image);
    image.onerror = () => reject(new Error('the map picture did not load'));
    image.src = url;
  });
}

function encodePng(canvas: HTMLCanvasElement): Promise<Blob | null> {
  return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'));
}

/** Saves `picture` on white as "garden-plan-<year>.png"; a picture that does not load or encode gives no file. */
export async function exportGardenPng(picture: SVGSVGElement | null, year: number): Promise<void> {
  if (!picture) return;
  const markup = new XMLSerializer().serializeToString(picture);
  const svgUrl = URL.createObjectURL(new Blob([markup], { type: 'image/svg+xml;charset=utf-8' }));
  let image: HTMLImageElement;
  try {
    image = await loadImage(svgUrl);
  } catch {
    URL.revokeObjectURL(svgUrl);
    return;
  }
  const canvas = document.createElement('canvas');
  canvas.width = Number(picture.getAttribute('width')) || 800;
  canvas.height = Number(picture.getAttribute('height')) || 500;
  const context = canvas.getContext('2d');
  if (context) {
    context.fillStyle = '#fff';
    context.fillRect(0, 0, canvas.width, canvas.height);
    context.drawImage(image, 0, 0);
  }
  URL.revokeObjectURL(svgUrl);

  const png = await encodePng(canvas);
  if (!png) return;
  const pngUrl = URL.createObjectURL(png);
  const link = document.createElement('a');
  link.href = pngUrl;
  link.download = `garden-plan-${year}.png`;
  link.click();
  setTimeout(() => URL.revokeObjectURL(pngUrl), releaseDelayMs);
}
