// What every page's charts share: tooltips on the popover colours and a dashed grid.
export const tooltipStyle = {
  backgroundColor: 'var(--color-popover)',
  color: 'var(--color-popover-foreground)',
  border: '1px solid var(--color-border)',
  borderRadius: 6,
};

export const gridDash = '3 3';
export const gridColor = 'var(--color-border)';
export const primaryColor = 'var(--color-primary)';

// Axis and legend text one step smaller than the page's, so that every month and crop name fits.
export const axisTick = { fontSize: 12 };
export const legendStyle = { fontSize: 12 };
