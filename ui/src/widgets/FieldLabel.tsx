import { Children, cloneElement, isValidElement, useId, type ReactElement, type ReactNode } from 'react';

// The control sits inside the label, so a click on the caption focuses it. It is named by the
// caption alone: a label's own text would add the control's value or placeholder to the name
// ("Amount ($) 0"). The control is the first element given (a list of suggestions may follow it).
export function FieldLabel({ label, children }: { label: ReactNode; children: ReactNode }) {
  const captionId = useId();
  let named = false;
  const controls = Children.map(children, (child) => {
    if (named || !isValidElement(child)) return child;
    named = true;
    return cloneElement(child as ReactElement<{ 'aria-labelledby'?: string }>, { 'aria-labelledby': captionId });
  });
  return (
    <label className="flex flex-col gap-1 text-sm">
      <span id={captionId} className="text-xs font-medium text-muted-foreground">
        {label}
      </span>
      {controls}
    </label>
  );
}
