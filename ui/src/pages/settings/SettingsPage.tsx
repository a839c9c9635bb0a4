import { useQuery } from '@tanstack/react-query';
import { Settings } from 'lucide-react';
import { useState } from 'react';

import { mergeClassNames } from '../../lib/classNames';
import { appInfoQuery } from '../../lib/queries/settings';
import { themeOptions, useThemeStore } from '../../shell/theme';
import { Button } from '../../widgets/Button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../../widgets/Card';
import { FieldLabel } from '../../widgets/FieldLabel';
import { Input } from '../../widgets/fields';
import { PageTitle } from '../../widgets/PageTitle';
import { BackupCard } from './BackupCard';
import { DataExportCard } from './DataExportCard';
import { FarmProfileCard } from './FarmProfileCard';
import { StorageLocationsCard } from './StorageLocationsCard';

export function SettingsPage() {
  return (
    <div className="mx-auto flex max-w-4xl flex-col gap-6 p-6">
      <PageTitle icon={Settings} title="Settings" />
      <FarmProfileCard />
      <AppearanceCard />
      <BackupCard />
      <StorageLocationsCard />
      <DataExportCard />
      <DangerZoneCard />
    </div>
  );
}

function AppearanceCard() {
  const { mode, setMode } = useThemeStore();
  return (
    <Card>
      <CardHeader>
        <CardTitle>Appearance</CardTitle>
        <CardDescription>Theme is saved locally and restored on next launch.</CardDescription>
      </CardHeader>
      <CardContent>
        <div role="group" aria-label="Theme" className="inline-flex gap-1 rounded-lg bg-muted p-1">
          {themeOptions.map(({ value, label, icon: Icon }) => (
            <button
              key={value}
              type="button"
              aria-pressed={mode === value}
              className={mergeClassNames(
                'inline-flex items-center gap-1.5 rounded-md px-3 py-1.5 text-sm font-medium',
                mode === value ? 'bg-primary text-primary-foreground' : 'text-muted-foreground hover:text-foreground',
              )}
              onClick={() => setMode(value)}
            >
              <Icon className="size-4" />
              {label}
            </button>
          ))}
        </div>
      </CardContent>
    </Card>
  );
}

function DangerZoneCard() {
  const { data: info } = useQuery(appInfoQuery);
  const [resetText, setResetText] = useState('');
  return (
    <Card className="border-destructive/40">
      <CardHeader>
        <CardTitle className="text-destructive">Danger zone</CardTitle>
        <CardDescription>
          Resetting the database is not implemented in the UI — it requires quitting the app, deleting{' '}
          <code className="font-mono text-xs">{info?.db_path ?? 'fennmoor.db'}</code>, and relaunching. Back up first.
        </CardDescription>
      </CardHeader>
      <CardContent className="flex flex-col gap-3">
        <FieldLabel label="Type RESET to enable">
          <Input className="max-w-xs" placeholder="RESET" value={resetText} onChange={(e) => setResetText(e.target.value)} />
        </FieldLabel>
        <div>
          <Button
            size="sm"
            variant="outline"
            className="border-destructive text-destructive"
            disabled={resetText !== 'RESET'}
            onClick={() => {
              window.alert(
                'Reset from the UI is intentionally disabled in Phase 7 polish. Back up, quit the app, delete the database file, and relaunch for a fresh DB.',
              );
              setResetText('');
            }}
          >
            I understand
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}
