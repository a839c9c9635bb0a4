import { GlobalSearch } from '../pages/search/GlobalSearch';
import { useFarmProfile } from './useFarmProfile';

// Made once: building a locale date formatter costs milliseconds, and the bar renders often.
const dayFormat = new Intl.DateTimeFormat(undefined, { weekday: 'short', month: 'short', day: 'numeric' });

export function TopBar() {
  const { farmName } = useFarmProfile();
  const today = dayFormat.format(new Date());
  return (
    <header className="flex h-14 shrink-0 items-center gap-4 border-b bg-background px-6">
      <GlobalSearch />
      <div className="ml-auto truncate text-xs text-muted-foreground">
        {farmName} · {today}
      </div>
    </header>
  );
}
