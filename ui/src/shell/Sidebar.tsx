import { Sprout, type LucideIcon } from 'lucide-react';
import { Link, useLocation } from 'react-router-dom';

import { mergeClassNames } from '../lib/classNames';
import { isActivePath, navGroups, settingsPage, type NavModule } from './navigation';
import { useFarmProfile } from './useFarmProfile';

const row = 'flex items-center gap-2.5 rounded-md px-3 py-2 text-sm';

function NavLink({ to, icon: Icon, label }: { to: string; icon: LucideIcon; label: string }) {
  const active = isActivePath(useLocation().pathname, to);
  return (
    <Link
      to={to}
      aria-current={active ? 'page' : undefined}
      className={mergeClassNames(
        row,
        active
          ? 'bg-sidebar-primary text-sidebar-primary-foreground'
          : 'hover:bg-sidebar-accent hover:text-sidebar-accent-foreground',
      )}
    >
      <Icon className="size-4 shrink-0" />
      <span className="truncate">{label}</span>
    </Link>
  );
}

function ModuleRow({ module }: { module: NavModule }) {
  if (module.available) return <NavLink to={module.path} icon={module.icon} label={module.label} />;
  const Icon = module.icon;
  return (
    <span
      className={mergeClassNames(row, 'cursor-not-allowed opacity-60')}
      title={`${module.label} — ships in Phase ${module.phase}`}
    >
      <Icon className="size-4 shrink-0" />
      <span className="truncate">{module.label}</span>
      <span className="ml-auto rounded border px-1.5 text-[10px] leading-4">P{module.phase}</span>
    </span>
  );
}

export function Sidebar() {
  const { farmName, description } = useFarmProfile();
  return (
    <aside aria-label="Sidebar" className="flex h-full w-64 shrink-0 flex-col border-r border-sidebar-border bg-sidebar text-sidebar-foreground">
      <div className="flex items-center gap-3 border-b border-sidebar-border p-5">
        <div className="flex size-9 shrink-0 items-center justify-center rounded-lg bg-sidebar-primary text-sidebar-primary-foreground">
          <Sprout className="size-5" />
        </div>
        <div className="min-w-0">
          <div className="truncate text-sm font-semibold">
            {farmName}
          </div>
          <div className="truncate text-xs text-muted-foreground">{description}</div>
        </div>
      </div>
      <nav className="flex flex-1 flex-col gap-4 overflow-y-auto p-3">
        {navGroups.map((group) => (
          <div key={group.title}>
            <div className="px-3 pb-1 text-sm font-medium tracking-wide text-muted-foreground uppercase">
              {group.title}
            </div>
            {group.modules.map((module) => (
              <ModuleRow key={module.id} module={module} />
            ))}
          </div>
        ))}
      </nav>
      <div className="border-t border-sidebar-border p-3">
        <NavLink to={settingsPage.path} icon={settingsPage.icon} label={settingsPage.label} />
        <div className="px-3 pt-2 text-xs text-muted-foreground">Fennmoor App · v1.0</div>
      </div>
    </aside>
  );
}
