import { Check, Circle, Plus, RotateCcw, Sparkles, Trash2 } from 'lucide-react';
import { useState } from 'react';

import { confirmed } from '../../lib/confirmed';
import type { SeasonalTask } from '../../lib/shapes';
import { usePageWrite } from '../../lib/usePageWrite';
import { Badge } from '../../widgets/Badge';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { Input } from '../../widgets/fields';
import type { SeasonCardInfo } from './seasonCards';

interface Props extends SeasonCardInfo {
  year: number;
  tasks: SeasonalTask[];
  loading: boolean;
}

function TaskRow({ task }: { task: SeasonalTask }) {
  const toggle = usePageWrite('set_seasonal_task_complete', () => ({ id: task.id, completed: !task.completed }));
  const remove = usePageWrite('delete_seasonal_task', () => ({ id: task.id }));
  return (
    <li className="group flex items-start gap-2 border-t py-2 first:border-t-0">
      <button
        type="button"
        aria-label={`${task.completed ? 'Mark not done' : 'Mark done'}: ${task.title}`}
        className="mt-0.5 shrink-0"
        disabled={toggle.isPending}
        onClick={() => toggle.mutate(undefined)}
      >
        {task.completed ? (
          <span className="flex size-4 items-center justify-center rounded-full bg-primary text-primary-foreground">
            <Check className="size-3" />
          </span>
        ) : (
          <Circle className="size-4 text-muted-foreground" />
        )}
      </button>
      <div className="flex min-w-0 flex-1 flex-col items-start gap-1">
        <div className={task.completed ? 'text-sm text-muted-foreground line-through' : 'text-sm'}>{task.title}</div>
        {task.rolled_over_from_id !== null ? <Badge variant="muted">Rolled over</Badge> : null}
      </div>
      <button
        type="button"
        aria-label={`Delete ${task.title}`}
        className="shrink-0 text-muted-foreground opacity-0 group-hover:opacity-100 hover:text-destructive focus-visible:opacity-100"
        onClick={() => {
          if (confirmed(`Delete "${task.title}"?`)) remove.mutate(undefined);
        }}
      >
        <Trash2 className="size-4" />
      </button>
    </li>
  );
}

export function SeasonCard({ year, season, label, months, accent, tasks, loading }: Props) {
  const [title, setTitle] = useState('');
  const add = usePageWrite(
    'upsert_seasonal_task',
    () => ({ payload: { id: null, year, season, title, description: '' } }),
    { onStored: () => setTitle('') },
  );
  const seed = usePageWrite('seed_seasonal', (choice: { includeTemplates: boolean; includeRollover: boolean }) => ({
    year,
    season,
    ...choice,
  }));
  const done = tasks.filter((t) => t.completed).length;
  const blank = title.trim() === '';

  return (
    <Card className="flex flex-col" data-testid={`season-${season}`}>
      <CardHeader className="pb-3">
        <div className="flex items-center gap-2">
          <span className="size-2.5 rounded-full" style={{ backgroundColor: accent }} />
          <CardTitle>{label}</CardTitle>
          <div className="ml-auto text-xs text-muted-foreground" data-testid="done-count">
            {done}/{tasks.length}
          </div>
        </div>
        <CardDescription>{months}</CardDescription>
      </CardHeader>
      <CardContent className="flex flex-1 flex-col gap-3">
        {loading ? (
          <p className="text-sm text-muted-foreground">Loading…</p>
        ) : tasks.length === 0 ? (
          <div className="flex flex-col gap-2">
            <p className="text-sm text-muted-foreground">
              Nothing planned for {label.toLowerCase()} {year}.
            </p>
            <Button
              variant="outline"
              size="sm"
              disabled={seed.isPending}
              onClick={() => seed.mutate({ includeTemplates: true, includeRollover: true })}
            >
              <Sparkles className="size-4" />
              Templates + rollover
            </Button>
            <Button
              variant="ghost"
              size="sm"
              disabled={seed.isPending}
              onClick={() => seed.mutate({ includeTemplates: true, includeRollover: false })}
            >
              <Sparkles className="size-4" />
              Templates only
            </Button>
            <Button
              variant="ghost"
              size="sm"
              disabled={seed.isPending}
              onClick={() => seed.mutate({ includeTemplates: false, includeRollover: true })}
            >
              <RotateCcw className="size-4" />
              Rollover only
            </Button>
          </div>
        ) : (
          <ul className="flex flex-col">
            {tasks.map((t) => (
              <TaskRow key={t.id} task={t} />
            ))}
          </ul>
        )}
        <form
          className="mt-auto flex gap-2"
          onSubmit={(e) => {
            e.preventDefault();
            if (!blank && !add.isPending) add.mutate(undefined);
          }}
        >
          <Input placeholder="Add a task…" value={title} onChange={(e) => setTitle(e.target.value)} />
          <Button type="submit" variant="outline" size="icon" aria-label="Add" disabled={blank || add.isPending}>
            <Plus className="size-4" />
          </Button>
        </form>
      </CardContent>
    </Card>
  );
}
