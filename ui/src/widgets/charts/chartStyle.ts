// What every page's charts share: tooltips on the popover colours, a dashed grid in the border
// colour, and axis and legend text one step smaller than the page's, so that every month and crop
// name fits.
export const tooltipStyle = {
  backgroundColor: 'var(--color-popover)',
  color: 'var(--color-popover-foreground)',
  border: '1px solid var(--color-border)',
  borderRadius: 6,
};

export const gridDash = '3 3';
export const gridColor = 'var(--color-border)';
export const axisColor = 'var(--color-muted-foreground)';
export const primaryColor = 'var(--color-primary)';
// Behind the bars under the pointer, so that the tooltip's category stands out.
export const cursorColor = 'var(--color-muted)';

export const axisFontSize = 12;

