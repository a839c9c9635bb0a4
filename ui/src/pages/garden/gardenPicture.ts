import type { Bed, Planting } from '../../lib/shapes';
import { bedRect, drawingSize, plantingBlock } from './plannerGeometry';

const svgNamespace = 'http://www.w3.org/2000/svg';

function svgElement(name: string, attributes: Record<string, string | number>, text?: string): SVGElement {
  const element = document.createElementNS(svgNamespace, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
  if (text !== undefined) element.textContent = text;
  return element;
}

/**
 * The map at 40 px per foot whatever the zoom: ground, beds with their names, plantings as colour
 * blocks. Made when it is exported, outside the document: kept drawn beside the map, it would add
 * an element for every bed and planting to every load of the page.
 */
export function gardenPicture(beds: readonly Bed[], plantingsByBed: ReadonlyMap<number, readonly Planting[]>): SVGSVGElement {
  const { width, height } = drawingSize(beds);
  const picture = svgElement('svg', { width, height }) as SVGSVGElement;
  picture.append(svgElement('rect', { x: 0, y: 0, width, height, fill: '#f4f0e6' }));
  for (const bed of beds) {
    const r = bedRect(bed);
    const group = svgElement('g', {});
    group.append(
      svgElement('rect', { x: r.left, y: r.top, width: r.width, height: r.height, fill: '#d6cdb7', stroke: '#8b6f47', 'stroke-width': 2, rx: 6 }),
      svgElement('text', { x: r.left, y: r.top - 6, 'font-size': 12, fill: '#111' }, bed.name),
    );
    (plantingsByBed.get(bed.id) ?? []).forEach((planting, i) => {
      const block = plantingBlock(bed, i);
      group.append(svgElement('rect', { x: block.left, y: block.top, width: block.width, height: block.height, rx: 2, fill: planting.crop_color }));
    });
    picture.append(group);
  }
  return picture;
}
