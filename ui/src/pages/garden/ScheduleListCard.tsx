import type { ScheduleItem } from '../../lib/shapes';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { lookOfKind } from './scheduleKinds';

interface Props {
  title: string;
  description: string;
  items: readonly ScheduleItem[];
  emptyText: string;
}

export function ScheduleListCard({ title, description, items, emptyText }: Props) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>{title}</CardTitle>
        <CardDescription>{description}</CardDescription>
      </CardHeader>
      <CardContent>
        {items.length === 0 ? (
          <p className="text-sm text-muted-foreground">{emptyText}</p>
        ) : (
          <ul className="divide-y">
            {items.map((item, i) => {
              const look = lookOfKind(item.kind);
              const Icon = look.icon;
              return (
                <li key={`${item.planting_id}-${item.kind}-${i}`} className="flex gap-3 py-2">
                  <Icon className="mt-0.5 size-4 shrink-0" style={{ color: look.color }} />
                  <div className="min-w-0">
                    <div className="text-sm">
                      <span className="font-medium">{item.crop_name}</span>
                      {item.crop_variety !== '' ? <span className="text-muted-foreground"> — {item.crop_variety}</span> : null}{' '}
                      <span className="text-xs text-muted-foreground">{look.label}</span>
                    </div>
                    <div className="flex gap-3 text-xs text-muted-foreground">
                      <span>{item.date}</span>
                      {item.bed_name ? <span>Bed: {item.bed_name}</span> : null}
                      {item.quantity_planted !== null ? <span>{item.quantity_planted} planted</span> : null}
                    </div>
                  </div>
                </li>
              );
            })}
          </ul>
        )}
      </CardContent>
    </Card>
  );
}
