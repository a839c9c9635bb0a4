import { Badge } from '../../widgets/Badge';
import { cautionBadge } from '../../widgets/caution';
import { dueOf } from './dueStatus';

export function DueBadge({ days }: { days: number | null }) {
  switch (dueOf(days)) {
    case 'none':
      return <span className="text-muted-foreground">—</span>;
    case 'overdue':
      return (
        <Badge variant="outline" className="border-destructive text-destructive">
          Overdue {Math.abs(days!)}d
        </Badge>
      );
    case 'soon':
      return (
        <Badge variant="outline" className={cautionBadge}>
          {days}d
        </Badge>
      );
    case 'later':
      return <span className="text-xs text-muted-foreground">In {days}d</span>;
  }
}
