import type { ComponentProps } from 'react';

import { mergeClassNames } from '../lib/classNames';

export function Card({ className, ...props }: ComponentProps<'div'>) {
  return (
    <div
      className={mergeClassNames('rounded-xl border bg-card text-card-foreground shadow-edge', className)}
      {...props}
    />
  );
}
Card.displayName = 'Card';

export function CardHeader({ className, ...props }: ComponentProps<'div'>) {
  return <div className={mergeClassNames('flex flex-col gap-1.5 p-6', className)} {...props} />;
}
CardHeader.displayName = 'CardHeader';

export function CardTitle({ className, ...props }: ComponentProps<'div'>) {
  return <div className={mergeClassNames('text-lg leading-none font-semibold', className)} {...props} />;
}
CardTitle.displayName = 'CardTitle';

export function CardDescription({ className, ...props }: ComponentProps<'p'>) {
  return <p className={mergeClassNames('text-sm text-muted-foreground', className)} {...props} />;
}
CardDescription.displayName = 'CardDescription';

export function CardContent({ className, ...props }: ComponentProps<'div'>) {
  return <div className={mergeClassNames('p-6 pt-0', className)} {...props} />;
}
CardContent.displayName = 'CardContent';

/**
 * A card's content that may scroll sideways and holds no control of its own: it takes a stop in
 * the tab order, named by `label`, so that the keyboard can scroll it.
 */
export function CardScrollContent({ className, label, ...props }: ComponentProps<'div'> & { label: string }) {
  return (
    <CardContent
      className={mergeClassNames('overflow-x-auto focus-visible:outline-2 focus-visible:outline-ring', className)}
      tabIndex={0}
      role="region"
      aria-label={label}
      {...props}
    />
  );
}

export function CardFooter({ className, ...props }: ComponentProps<'div'>) {
  return <div className={mergeClassNames('flex items-center p-6 pt-0', className)} {...props} />;
}
CardFooter.displayName = 'CardFooter';
