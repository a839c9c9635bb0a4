import type { ComponentProps } from 'react';

import { mergeClassNames } from '../lib/classNames';

const field =
  'w-full rounded-md border border-input bg-transparent px-3 text-sm shadow-edge placeholder:text-muted-foreground ' +
  'focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none disabled:cursor-not-allowed disabled:opacity-50';

export function Input({ className, type = 'text', ...props }: ComponentProps<'input'>) {
  // WebKit fills an empty date field's parts with today's date; the mark lets the style sheet
  // draw them as the empty field they are.
  const emptyDate = type === 'date' && props.value === '';
  return (
    <input
      type={type}
      className={mergeClassNames(field, 'h-9 py-1', className)}
      data-empty-date={emptyDate ? '' : undefined}
      {...props}
    />
  );
}
Input.displayName = 'Input';

export function Textarea({ className, ...props }: ComponentProps<'textarea'>) {
  return <textarea className={mergeClassNames(field, 'min-h-[120px] resize-y py-2', className)} {...props} />;
}
Textarea.displayName = 'Textarea';

export function Select({ className, ...props }: ComponentProps<'select'>) {
  return <select className={mergeClassNames(field, 'h-9 py-1', className)} {...props} />;
}
Select.displayName = 'Select';
