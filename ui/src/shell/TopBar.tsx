import { useFarmProfile } from './useFarmProfile';

export function TopBar() {
  const { farmName } = useFarmProfile();
  const today = new Date().toLocaleDateString(undefined, { weekday: 'short', month: 'short', day: 'numeric' });
  return (
    <header className="flex h-14 shrink-0 items-center gap-4 border-b bg-background px-6">
      <div className="w-full max-w-md" />
      <div className="ml-auto truncate text-xs text-muted-foreground">
        {farmName} · {today}
      </div>
    </header>
  );
}
