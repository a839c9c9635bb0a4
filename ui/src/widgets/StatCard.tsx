import type { ReactNode } from 'react';

import { Card, CardContent, CardHeader, CardTitle } from './Card';

/** A count under its caption, with an optional mark after the number. */
export function StatCard({ label, value, flag }: { label: string; value: number; flag?: ReactNode }) {
  return (
    <Card>
      <CardHeader className="pb-2">
        <CardTitle className="text-sm font-medium text-muted-foreground">{label}</CardTitle>
      </CardHeader>
      <CardContent className="flex items-center gap-2 text-3xl font-semibold" data-testid={`stat-${label}`}>
        {value}
        {flag}
      </CardContent>
    </Card>
  );
}
