import { useQuery } from '@tanstack/react-query';
import { CheckCircle2, Circle, Database, HardDrive, MapPin, Sprout, User } from 'lucide-react';
import { Link } from 'react-router-dom';

import { formatByteSize } from '../../lib/byteSize';
import { errorMessage } from '../../lib/errors';
import { pageHeadingId } from '../../lib/pageFocus';
import { appInfoQuery } from '../../lib/queries/settings';
import { useFarmProfile } from '../../shell/useFarmProfile';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { PathText } from '../../widgets/PathText';
import { completedPhases, groupModuleLine, roadmap } from './roadmap';

export function DashboardPage() {
  const { profile, farmName, isDefault } = useFarmProfile();
  const description = profile?.description.trim() ? profile.description : null;
  const owner = profile?.owner_name.trim() ?? '';
  const location = profile?.location.trim() ?? '';

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-6 p-6">
      <div className="flex flex-col gap-2">
        <h1 id={pageHeadingId} className="text-3xl font-semibold">Welcome to {farmName}</h1>
        <p className="text-muted-foreground">
          {description ?? "Your fennmoor's single source of truth. Everything local, nothing synced."}
        </p>
        {(owner || location) && (
          <div data-testid="farm-people-place" className="flex items-center gap-4 text-sm text-muted-foreground">
            {owner && (
              <span className="flex items-center gap-1">
                <User className="size-4" />
                {owner}
              </span>
            )}
            {location && (
              <span className="flex items-center gap-1">
                <MapPin className="size-4" />
                {location}
              </span>
            )}
          </div>
        )}
      </div>

      {isDefault && (
        <Card className="border-primary/40 bg-primary/5">
          <CardHeader>
            <CardTitle className="flex items-center gap-2">
              <Sprout className="size-5 text-primary" />
              Personalize your copy
            </CardTitle>
            <CardDescription>
              Set your farm name, description, and location so every screen and the window title match your fennmoor.
            </CardDescription>
          </CardHeader>
          <CardContent>
            <Link
              to="/settings"
              className="inline-flex h-9 items-center rounded-md bg-primary px-4 text-sm font-medium text-primary-foreground hover:bg-primary/90"
            >
              Open Settings · Farm Profile
            </Link>
          </CardContent>
        </Card>
      )}

      <div className="grid gap-6 md:grid-cols-2">
        <DatabaseCard />
        <StorageCard />
      </div>

      <Card>
        <CardHeader>
          <CardTitle>Build Roadmap</CardTitle>
          <CardDescription>Each phase ships a working app. Later phases never rework earlier ones.</CardDescription>
        </CardHeader>
        <CardContent>
          <ol data-testid="roadmap" className="divide-y">
            {roadmap.map((row) => (
              <RoadmapPhaseRow key={row.phase} phase={row.phase} title={row.title} modules={groupModuleLine(row.group)} />
            ))}
          </ol>
        </CardContent>
      </Card>
    </div>
  );
}

function DatabaseCard() {
  const info = useQuery(appInfoQuery);
  return (
    <Card>
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <Database className="size-5 text-primary" />
          Database
        </CardTitle>
        <CardDescription>SQLite · WAL mode · seven versioned migrations, applied in order</CardDescription>
      </CardHeader>
      <CardContent data-testid="database-facts" className="flex flex-col gap-2 text-sm">
        {info.data ? (
          <>
            <Fact label="App version" value={info.data.app_version} />
            <Fact label="Schema version" value={`V${info.data.schema_version}`} />
            <Fact label="Size on disk" value={formatByteSize(info.data.db_size_bytes)} />
          </>
        ) : info.isError ? (
          <p className="text-destructive">{errorMessage(info.error)}</p>
        ) : (
          <p className="text-muted-foreground">Connecting…</p>
        )}
      </CardContent>
    </Card>
  );
}

function Fact({ label, value }: { label: string; value: string }) {
  return (
    <div className="flex justify-between gap-4">
      <div className="text-muted-foreground">{label}</div>
      <div className="font-mono">{value}</div>
    </div>
  );
}

function StorageCard() {
  const { data: info } = useQuery(appInfoQuery);
  return (
    <Card>
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <HardDrive className="size-5 text-primary" />
          Storage Locations
        </CardTitle>
        <CardDescription>Local-first. No cloud.</CardDescription>
      </CardHeader>
      {info && (
        <CardContent className="flex flex-col gap-3 text-sm">
          <div>
            <div className="text-xs text-muted-foreground">Database</div>
            <PathText path={info.db_path} />
          </div>
          <div>
            <div className="text-xs text-muted-foreground">Attachments</div>
            <PathText path={info.attachments_dir} />
          </div>
        </CardContent>
      )}
    </Card>
  );
}

function RoadmapPhaseRow({ phase, title, modules }: { phase: number; title: string; modules: string }) {
  const done = completedPhases.has(phase);
  return (
    <li className="flex items-start gap-3 py-3">
      {done ? (
        <CheckCircle2 aria-label="done" className="mt-0.5 size-5 shrink-0 text-primary" />
      ) : (
        <Circle aria-label="to do" className="mt-0.5 size-5 shrink-0 text-muted-foreground" />
      )}
      <div className="min-w-0">
        <div>
          <span className="font-medium">Phase {phase}</span> <span className="text-sm text-muted-foreground">{title}</span>
        </div>
        <div className="truncate text-sm text-muted-foreground">{modules}</div>
      </div>
    </li>
  );
}
